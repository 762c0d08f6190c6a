// The mission notice: a window over the mission hub with the points the next
// scenario needs, the points the player has and where more come from.
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/album/StoryRoadPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/RaisedWhileShown.h"

namespace {

namespace eui = engine::ui;
namespace paths = road_paths;
using namespace screens::palette;
using namespace screens::nodes;
using album::RoadLabel;
using engine::TextAnchor;

// An unset value reads "-", which keeps unknown points apart from a real 0.
std::string Points(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

// The value starts as "-" until ShowPoints writes it. Each counter is 420 wide, so the two at x 60
// and x 520 cover 60 to 480 and 520 to 940 of the 1000 wide panel, with 40 between them and 60 at
// either side.
eui::Node Counter(const char* name, float x, const std::string& caption) {
    return Box(name, At({x, -190}, {420, 170}), kRow,
               {Label("Caption", At({10, -10}, {400, 50}), caption, 30, kDimText, TextAnchor::MiddleCenter),
                Label("Value", At({10, -60}, {400, 100}), "-", 64, kText, TextAnchor::MiddleCenter)});
}

void Build(engine::Scene& scene) {
    // Over the kept bars and the hub's own notices, under the common dialog.
    eui::Node tree{
        .name = paths::kMissionCanvas,
        .parts = {eui::CanvasPart{
            .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = RaisedWhileShown::kOverBars + 1}},
        .children = {Modal(
            "Shade", {1000, 640},
            {Label("Title", At({40, -30}, {920, 80}), RoadLabel("MissionTitle"), 52, kAccent, TextAnchor::MiddleCenter),
             Label("Message", At({40, -110}, {920, 70}), RoadLabel("MissionMessage"), 32, kText,
                   TextAnchor::MiddleCenter),
             Counter("Required", 60, RoadLabel("MissionRequired")),
             Counter("Current", 520, RoadLabel("MissionCurrent")),
             Label("Hint", At({40, -380}, {920, 90}), RoadLabel("MissionHint"), 28, kDimText, TextAnchor::MiddleCenter),
             TextButton("OkButton", At({330, -500}, {340, 100}), RoadLabel("Ok"), kAccent, 40, kDarkText)})}};
    // The paths looked up below name nodes of this tree, so a renamed label or button has to
    // change in road_paths as well.
    const eui::Binder bind(eui::Build(tree, scene));
    auto* notice = bind.root()->AddComponent<MissionOccurrence>();
    notice->requiredText = bind.Get<engine::Text>(paths::kMissionRequired);
    notice->currentText = bind.Get<engine::Text>(paths::kMissionCurrent);
    auto* ok = bind.Get<engine::Button>(paths::kMissionOk);
    // One control: the arrows have nowhere to go from it.
    ok->navigation.mode = engine::Navigation::Mode::None;
    notice->okButton = ok;
    // The listener holds an engine::Ref and tests it on the click, so a press that comes when the
    // notice is gone does nothing.
    engine::Ref<MissionOccurrence> self = notice;
    ok->onClick.AddListener([self] {
        if (self) self->Close();
    });
    FirstSelection::On(bind.root(), {ok});
}

}  // namespace

void MissionOccurrence::Start() { ShowPoints(); }

// Either source may be missing: no scenario start, no current status, or a status without points.
// Each case falls through to nullopt and so to "-". The two numbers are only shown here; nothing
// compares them.
void MissionOccurrence::ShowPoints() {
    const auto& start = VELQMainSystem::scenarioStart;
    if (requiredText) requiredText->text = Points(start ? start->route1RequiredMissionPoint : std::nullopt);
    const auto* status = VELQMainSystem::GetCurrentScenarioStatus();
    if (currentText) currentText->text = Points(status ? status->currentMissionPoint : std::nullopt);
}

// Keeps the selection inside the notice: when nothing is selected, or something outside this
// object's own tree is, it goes back to the OK button. Otherwise the arrows could walk through the
// hub underneath.
void MissionOccurrence::Update() {
    engine::EventSystem* events = engine::EventSystem::current.get();
    // Once closing has begun the selection must be left alone, or the next frame would take back
    // what Close has just released while the scene is still unloading.
    if (closing_ || !events || !okButton) return;
    engine::GameObject* selected = events->currentSelectedGameObject();
    if (!selected || !selected->transform()->IsChildOf(transform()))
        events->SetSelectedGameObject(okButton->gameObject());
}

// Runs once. The unload is asynchronous, so the button can be pressed again before the scene is
// gone, and a second press must not ask for a second unload.
void MissionOccurrence::Close() {
    if (closing_) return;
    closing_ = true;
    // The hub under the notice takes the selection back.
    if (engine::EventSystem* events = engine::EventSystem::current.get()) events->SetSelectedGameObject(nullptr);
    // Only the notice's own scene is unloaded; the hub stays loaded beneath it.
    engine::SceneManager::UnloadSceneAsync(road_paths::kMissionScene);
}

namespace album {
void RegisterMissionOccurrenceScene() { engine::SceneManager::Register(road_paths::kMissionScene, Build); }
}  // namespace album
