// The extras menu: a column of four room buttons and a way back. The rooms
// are plain loads; the way back pops the home road's back stack, and
// without one (the pad title's road) returns to the title.
#include "engine/core/SceneManager.h"
#include "game/album/Extra.h"
#include "game/album/ExtraPaths.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/FocusAndCursor.h"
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
    for (size_t i = 0; i < paths::kEntries.size(); ++i)
        menu.children.push_back(TextButton(paths::kEntries[i].button,
                                           At({0, -static_cast<float>(i) * (kEntryH + kEntryGap)}, {kEntryW, kEntryH}),
                                           L(paths::kEntries[i].label), kRow, 44));
    return ScreenCanvas(paths::kCanvas,
                        {Label("Title", At({100, -170}, {1720, 90}), L("ExtraTitle"), 52, kAccent), std::move(menu),
                         TextButton(paths::kBack, At({1500, -170}, {320, 100}), L("ExtraBack"), kButton, 36)});
}

void OpenRoom(int i) {
    SoundService::Get().PlaySysSEStart("sysse_ok");
    EXTRA::SetReturnFocus(i);
    engine::SceneManager::LoadSceneAsync(paths::kEntries[static_cast<size_t>(i)].scene);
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
    if (EXTRA::returnfocus < 0 || EXTRA::returnfocus >= static_cast<int>(paths::kEntries.size()))
        host->AddComponent<SetFocusButton>()->startfocus = extra->returnFocusButtons.front().get();
    bind.Get<engine::Button>(paths::kBack)->onClick.AddListener([change] {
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
