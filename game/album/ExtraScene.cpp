// The extras menu: a column of four room buttons and a way back. The rooms
// are plain loads; the way back pops the home road's back stack, and
// without one (the pad title's road) returns to the title.
#include "engine/core/SceneManager.h"
#include "game/album/Extra.h"
#include "game/album/ExtraPaths.h"
#include "game/album/RoomArt.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/PadInput.h"
#include "game/flow/ChangeSceneAsync.h"

namespace {

namespace eui = engine::ui;
namespace paths = extra_paths;
using namespace screens::palette;
using namespace screens::nodes;

std::string L(const std::string& key) { return screens::LabelFrom(paths::kLabels, key); }

constexpr float kEntryW = 760, kEntryH = 120, kEntryGap = 24;

eui::Node Tree() {
    eui::Node menu{.name = "Menu", .place = At({580, -290}, {kEntryW, 4 * (kEntryH + kEntryGap)})};
    for (size_t i = 0; i < paths::kEntries.size(); ++i) {
        eui::Node entry = TextButton(paths::kEntries[i].button,
                                     At({0, -static_cast<float>(i) * (kEntryH + kEntryGap)}, {kEntryW, kEntryH}),
                                     L(paths::kEntries[i].label), kRow, 44);
        // The pad cursor's mark, left of the entry.
        eui::Node mark = Box(paths::kCursor, At({-70, -(kEntryH - 40) / 2}, {40, 40}), kAccent);
        mark.image->raycast = false;
        mark.active = false;
        entry.children.push_back(std::move(mark));
        menu.children.push_back(std::move(entry));
    }
    eui::Node explanation = Box(paths::kExplanation, At({1420, -290}, {400, 400}), engine::Color::white());
    explanation.image->raycast = false;
    return ScreenCanvas(
        paths::kCanvas,
        {Label("Title", At({100, -170}, {1720, 90}), L("ExtraTitle"), 52, kAccent), std::move(menu),
         std::move(explanation), TextButton(paths::kBack, At({1500, -170}, {320, 100}), L("ExtraBack"), kButton, 36)});
}

void OpenRoom(int i) {
    SoundService::Get().PlaySysSEStart("sysse_ok");
    EXTRA::SetReturnFocus(i);
    engine::SceneManager::LoadSceneAsync(paths::kEntries[static_cast<size_t>(i)].scene);
}

// The pad walks the column with the cursor list (wrapping at both ends) and
// the selection follows it; right goes to the way back, cancel presses it.
void WireCursor(const eui::Binder& bind, EXTRA& extra, engine::Button* back, int first) {
    auto* cursor = bind.Object("Menu")->AddComponent<ChangeCur>();
    cursor->firstfocus = first;
    for (size_t i = 0; i < paths::kEntries.size(); ++i) {
        const std::string entry = std::string(paths::kMenu) + paths::kEntries[i].button;
        cursor->_curobject.push_back(bind.Object(entry + "/" + paths::kCursor));
        ShowAtlasPicture(bind.Object(entry + "/" + paths::kCursor), "dot");
        engine::Button* button = extra.returnFocusButtons[i].get();
        button->navigation.mode = engine::Navigation::Mode::Explicit;
        button->navigation.selectOnRight = back;
    }
    back->navigation.mode = engine::Navigation::Mode::Explicit;
    back->navigation.selectOnLeft = extra.returnFocusButtons.front().get();
    // Each entry shows its room's picture beside the column while it is selected.
    auto* picture = bind.Get<engine::Image>(paths::kExplanation);
    for (size_t i = 0; i < paths::kEntries.size(); ++i) {
        auto* explain = extra.returnFocusButtons[i]->gameObject()->AddComponent<ChangeExplanatoryTextButtonEvent>();
        explain->targetImage = picture;
        explain->sprite = album::art::RoomCard(static_cast<int>(i), 400);
    }
    picture->sprite = album::art::RoomCard(first, 400);
    // The way back lights while it holds the selection.
    auto* light = back->gameObject()->AddComponent<TargetImageSprigeChangeButtonEvent>();
    light->targetImage = back->gameObject()->GetComponent<engine::Image>();
    // Pictures of the button's own size: the light takes its picture's size.
    const engine::Rect r = back->transform()->rect();
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    light->sprite_ON = album::art::Flat(w, h, kAccent);
    light->sprite_OFF = album::art::Flat(w, h, kButton);
    extra.cursor = cursor;
    extra.back = back;
    extra.input = extra.gameObject()->AddComponent<InputFunction>();
    extra.input->cancelKey = engine::KeyCode::Escape;
}

void Build(engine::Scene& scene) {
    engine::BuildScope scope;
    const eui::Binder bind(eui::Build(Tree(), scene));
    engine::GameObject* host = scene.CreateRoot("EXTRA");
    auto* extra = host->AddComponent<EXTRA>();
    engine::Ref<ChangeSceneAsync> change = host->AddComponent<ChangeSceneAsync>();
    for (size_t i = 0; i < paths::kEntries.size(); ++i) {
        auto* button = bind.Get<engine::Button>(std::string(paths::kMenu) + paths::kEntries[i].button);
        extra->returnFocusButtons.push_back(button);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([index] { OpenRoom(index); });
    }
    // Back from a room the menu's own memory picks the button; otherwise the first one.
    const bool remembered = EXTRA::returnfocus >= 0 && EXTRA::returnfocus < static_cast<int>(paths::kEntries.size());
    if (!remembered) host->AddComponent<SetFocusButton>()->startfocus = extra->returnFocusButtons.front().get();
    auto* back = bind.Get<engine::Button>(paths::kBack);
    WireCursor(bind, *extra, back, remembered ? EXTRA::returnfocus : 0);
    back->onClick.AddListener([change] {
        SoundService::Get().PlaySysSEStart("sysse_cancel");
        if (ChangeSceneAsync::CheckExistReturnScene()) {
            if (change) change->LoadReturnSceneAsync();
        } else if (VELQMainSystem::userToken.empty()) {
            engine::SceneManager::LoadSceneAsync("Title");
        } else if (change) {
            change->LoadSceneAsync("MyPage");
        }
    });
}

}  // namespace

namespace album {

eui::Node ExtrasBackButton(eui::Place place) {
    return TextButton(paths::kRoomBack, place, L("ExtraMenu"), kButton, 28);
}

void WireExtrasBack(engine::GameObject* canvas) {
    engine::RectTransform* node = canvas ? canvas->transform()->Find(paths::kRoomBack) : nullptr;
    auto* button = node ? node->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener([] {
        SoundService::Get().PlaySysSEStart("sysse_cancel");
        engine::SceneManager::LoadSceneAsync(paths::kScene);
    });
}

void RegisterExtraScene() { engine::SceneManager::Register(paths::kScene, Build); }

}  // namespace album
