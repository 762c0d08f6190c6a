// The script work title's screen: the local script start, the server
// scenario start, the review timing with the normal start, and the
// debugging buttons.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/ScriptWorkTitle.h"
#include "game/tools/ScriptWorkTitlePaths.h"
#include "game/tools/StaffLabels.h"
#include "game/tools/ToolScenes.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = script_work_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::Caption;
using widgets::NameOf;
using widgets::Selector;
using widgets::SmallField;

// Takes the children by value so that the heading can be put in front of them, which makes
// "Heading" the first child of each panel. Its width leaves 30 on either side: a panel 900 wide
// gets a heading of 840.
ui::Node Panel(const char* name, engine::Vector2 pos, engine::Vector2 size, const char* heading,
               std::vector<ui::Node> children) {
    children.insert(children.begin(),
                    Label("Heading", At({30, -20}, {size.x - 60, 50}), StaffLabel(heading), 34, kAccent));
    return Box(name, At(pos, size), kPanel, std::move(children));
}

// Describes the canvas as data only; nothing is wired here. The panel names "Local", "Server",
// "Review" and "Debug" are the middle parts of the paths in ScriptWorkTitlePaths.h, so a panel
// renamed here must be renamed there too, or BuildScriptWorkTitle looks its widgets up under the
// old path.
ui::Node Tree() {
    auto button = [](const char* path, engine::Vector2 pos, float w, const std::string& label) {
        return TextButton(NameOf(path), At(pos, {w, 70}), label, kButton, 28);
    };
    std::vector<ui::Node> debug = {
        button(own::kLoginBonusButton, {30, -90}, 300, StaffLabel("LoginBonusDebug")),
        Label(NameOf(own::kLoginBonusMark), At({350, -90}, {400, 70}), StaffLabel("LoginBonusOn"), 28, kAccent),
        button(own::kDeleteCacheButton, {30, -180}, 420, StaffLabel("DeleteCache"))};
    // The gauge buttons are 220 wide and start 240 apart, at x 30, 270 and 510. A fourth value
    // would start at 750 and end at 970, past the 900 of the panel.
    float x = 30;
    for (int value : own::kGaugeValues) {
        debug.push_back(
            button(own::GaugeButton(value).c_str(), {x, -270}, 220, StaffLabel("Gauge") + " " + std::to_string(value)));
        x += 240;
    }
    // Hides the login bonus mark until its button is pressed. The index counts on the mark being
    // second in the list above, and on this running before Panel puts the heading in front, which
    // moves the mark to index 2.
    debug[1].active = false;
    // Two columns, at x 40 and x 980, each 900 wide with a gap of 40. The rows keep the same gap:
    // Local starts at -100 and is 300 high, so Review starts at -440; Server is 460 high, so Debug
    // starts at -600.
    return ScreenCanvas(own::kCanvas,
                        {Label(NameOf(own::kAccessText), At({40, -20}, {1840, 60}), "", 30, kDimText),
                         Box(NameOf(own::kLocalLayer), At({40, -90}, {10, 10}), kPanel),
                         Panel("Local", {40, -100}, {900, 300}, "LocalScript",
                               {Selector(own::kDropdownName, At({30, -100}, {840, 60})),
                                button(own::kDecideButton, {30, -190}, 300, StaffLabel("Play"))}),
                         Panel("Server", {980, -100}, {900, 460}, "ServerScenario",
                               {Caption("ScenarioCaption", At({30, -80}, {840, 30}), StaffLabel("ScenarioID")),
                                SmallField(NameOf(own::kScenarioIdField), At({30, -115}, {840, 56}), ""),
                                Caption("LanguageCaption", At({30, -185}, {400, 30}), StaffLabel("Language")),
                                Selector(NameOf(own::kLanguageSelector), At({30, -220}, {400, 56})),
                                Caption("RouteCaption", At({470, -185}, {400, 30}), StaffLabel("Route")),
                                Selector(NameOf(own::kRouteSelector), At({470, -220}, {400, 56})),
                                button(own::kApiDecideButton, {30, -320}, 300, StaffLabel("Play"))}),
                         Panel("Review", {40, -440}, {900, 360}, "ReviewTiming",
                               {Caption("ActivationCaption", At({30, -80}, {840, 30}), StaffLabel("LaunchCount")),
                                SmallField(NameOf(own::kActivationField), At({30, -115}, {400, 56}), ""),
                                Caption("NextDisplayCaption", At({30, -185}, {840, 30}), StaffLabel("ReviewDays")),
                                SmallField(NameOf(own::kNextDisplayField), At({30, -220}, {400, 56}), ""),
                                button(own::kNormalStartButton, {470, -220}, 400, StaffLabel("NormalStart"))}),
                         Panel("Debug", {980, -600}, {900, 380}, "Debugging", std::move(debug))});
}

}  // namespace

// Builds the canvas first, then adds the title component, fills its references by path and last
// connects the events, since both later steps need the built objects.
void BuildScriptWorkTitle(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    // The component sits on a root object of its own, named after the scene, and not on the
    // canvas.
    auto* title = scene.CreateRoot(ScriptWorkTitle::kSceneName)->AddComponent<ScriptWorkTitle>();
    title->LocalLayer = bind.Object(widgets::Inside(own::kLocalLayer));
    title->accessText = bind.Get<engine::Text>(widgets::Inside(own::kAccessText));
    // Gets an empty option list, unlike the language and route selectors, whose options are fixed
    // here.
    title->dropdown = widgets::WireSelector(bind.Object(widgets::Inside(own::kDropdown)), {});
    // The order sets each option's index: ja 0, fr 1, en 2, de 3. LanguageCode takes a language
    // index, so check it before reordering these.
    title->LanguageSelectDropdown =
        widgets::WireSelector(bind.Object(widgets::Inside(own::kLanguageSelector)), {"ja", "fr", "en", "de"});
    title->RouteSelectDropdown = widgets::WireSelector(bind.Object(widgets::Inside(own::kRouteSelector)),
                                                       {StaffLabel("Route1"), StaffLabel("Route2")});
    title->inputField = bind.Get<engine::InputField>(widgets::Inside(own::kScenarioIdField));
    title->reviewDebug_Activation_InputField = bind.Get<engine::InputField>(widgets::Inside(own::kActivationField));
    title->reviewDebug_NextDisplay_InputField = bind.Get<engine::InputField>(widgets::Inside(own::kNextDisplayField));

    // The handlers capture this reference by value and test it before use, so an event that comes
    // when the title is gone does nothing.
    engine::Ref<ScriptWorkTitle> self = title;
    // The value sent with the event is dropped, as SetLanguage takes no argument; SetRoute below
    // is connected in the same way.
    if (title->LanguageSelectDropdown)
        title->LanguageSelectDropdown->onValueChanged.AddListener([self](int) {
            if (self) self->SetLanguage();
        });
    if (title->RouteSelectDropdown)
        title->RouteSelectDropdown->onValueChanged.AddListener([self](int) {
            if (self) self->SetRoute();
        });
    widgets::OnPress(bind, own::kDecideButton, [self] {
        if (self) self->Decide();
    });
    widgets::OnPress(bind, own::kApiDecideButton, [self] {
        if (self) self->API_Decide();
    });
    widgets::OnPress(bind, own::kNormalStartButton, [self] {
        if (self) self->StartNormalMode();
    });
    // The mark is looked up once, here, and the handler keeps the reference, so a press needs no
    // search by path.
    engine::Ref<engine::GameObject> mark = bind.Object(widgets::Inside(own::kLoginBonusMark));
    widgets::OnPress(bind, own::kLoginBonusButton, [self, mark] {
        if (self) self->LoginBonusDebug(mark.get());
    });
    widgets::OnPress(bind, own::kDeleteCacheButton, [self] {
        if (self) self->DeleteDownloadAssets();
    });
    // Walks the same kGaugeValues as Tree, so a new value gets both its button and its handler.
    // The value is captured by copy, which gives each button its own: "Gauge5" calls
    // GaugeDebug(5).
    for (int value : own::kGaugeValues)
        widgets::OnPress(bind, own::GaugeButton(value), [self, value] {
            if (self) self->GaugeDebug(value);
        });
}

}  // namespace tools
