// The menu "Menu": a header and a column of entries; the settings, the data
// transfer and the title are scene changes, the rest the menu's own work.
#include <utility>

#include "engine/core/SceneManager.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/flow/ChangeScene.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/MenuPaths.h"
#include "game/ui/MenuScript.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = ::ui::menu_paths;

namespace ui {
namespace {

// The label file every text of this screen is looked up in. The lookup happens whenever the tree
// is built, so a rebuilt menu reads its labels again.
constexpr const char* kLabels = "Menu";

std::string L(const char* key) { return screens::LabelFrom(kLabels, key); }

// A node is named by the last part of its path, which keeps the tree in step with the paths the
// binder looks up: "Entries/ConfigButton" gives "ConfigButton". A path without a slash comes back
// whole, because npos + 1 wraps round to 0.
std::string Leaf(const char* path) {
    const std::string p = path;
    return p.substr(p.rfind('/') + 1);
}

// The entries that open a screen of their own.
constexpr std::pair<const char*, const char*> kScreens[] = {
    {paths::kHelp, "Help"}, {paths::kFaq, "FAQ"}, {paths::kLinks, "OsusumeGame"}, {paths::kBirthday, "BirthDayRegist"}};

// The title and six rows of two fit between the kept header and footer.
constexpr float kTitleH = 76, kRowH = 92, kRowStep = 104;
// The entries start at 76 + 8 = 84 below the top bar and take the rest of the space down to the
// bottom one. Six rows need 5 * 104 + 92 = 612 of it.
constexpr float kEntriesTop = kTitleH + 8, kEntriesH = screens::bars::kBottom - screens::bars::kTop - kEntriesTop;

// Even indices go to the left column and odd ones to the right; index / 2 is the row, and y falls
// from row to row. Index 5 gives x 1000 and y -208, the third row on the right. The columns span
// 180 to 920 and 1000 to 1740, so both sides keep a margin of 180.
engine::ui::Node Entry(const char* path, const char* label, int index) {
    const float x = index % 2 == 0 ? 180 : 1000, y = -static_cast<float>(index / 2) * kRowStep;
    return TextButton(Leaf(path), At({x, y}, {740, kRowH}), L(label), kRow, 40);
}

// The index sets an entry's place, not its position in the list. Index 10 is not used, so the
// language entry with 11 stands alone in the sixth row, on the right at y -520.
engine::ui::Node Tree() {
    return ScreenCanvas(
        paths::kCanvas,
        {Box("Header", At({0, 0}, {1920, 150}), kPanel),
         Label(paths::kTitle, At({0, screens::bars::Below(0)}, {1920, kTitleH}), L("MenuTitle"), 52, kText,
               TextAnchor::MiddleCenter),
         {.name = "Entries",
          .place = At({0, screens::bars::Below(kEntriesTop)}, {1920, kEntriesH}),
          .children = {Entry(paths::kConfig, "MenuConfig", 0), Entry(paths::kTransfer, "MenuTransfer", 1),
                       Entry(paths::kInquire, "MenuInquire", 2), Entry(paths::kInquiryPage, "MenuInquiryPage", 3),
                       Entry(paths::kHelp, "MenuHelp", 4), Entry(paths::kFaq, "MenuFaq", 5),
                       Entry(paths::kLinks, "MenuLinks", 6), Entry(paths::kBirthday, "MenuBirthday", 7),
                       Entry(paths::kClearCache, "MenuClearCache", 8), Entry(paths::kTitleScreen, "MenuTitleScreen", 9),
                       Entry(paths::kLanguage, "MenuLanguage", 11)}}});
}

// Calls a member function of a component on a click. The Ref is tested at click time, so a click
// after the component is gone does nothing; a path without a button gets no listener.
template <class T, class F>
void OnClick(const engine::ui::Binder& bind, const char* path, Ref<T> self, F handler) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
}

// The scene name is copied into the listener, which outlives this call.
void ChangeOnClick(const engine::ui::Binder& bind, const char* path, Ref<ChangeSceneAsync> change, std::string scene) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([change, scene] {
            if (change) change->LoadSceneAsync(scene);
        });
}

// The entries that sound when the focus moves. A new entry needs a line here as well as in Tree
// and a click handler in BuildMenu; without the line it still opens but makes no move sound.
constexpr const char* kEntries[] = {paths::kConfig,     paths::kTransfer,    paths::kInquire, paths::kInquiryPage,
                                    paths::kHelp,       paths::kFaq,         paths::kLinks,   paths::kBirthday,
                                    paths::kClearCache, paths::kTitleScreen, paths::kLanguage};

void BuildMenu(Scene& scene) {
    const engine::ui::Binder bind(engine::ui::Build(Tree(), scene));
    // The components serving the whole screen sit on a root object beside the canvas, not on the
    // widgets.
    GameObject* host = scene.CreateRoot("Menu");
    // A pad or key player starts on the first entry and hears each move.
    host->AddComponent<SetFocusButton>()->startfocus = bind.Get<Button>(paths::kConfig);
    for (const char* entry : kEntries)
        if (GameObject* go = bind.Object(entry)) go->AddComponent<OnMovePlaySysSEButtonEvent>();
    // The screens that need nothing of the server open directly.
    Ref<SceneChangeTab> direct = host->AddComponent<SceneChangeTab>();
    Ref<MenuScript> menu = host->AddComponent<MenuScript>();
    Ref<WebPage> page = host->AddComponent<WebPage>();
    Ref<ChangeSceneAsync> change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    OnClick(bind, paths::kInquire, menu, &MenuScript::Inquire);
    OnClick(bind, paths::kClearCache, menu, &MenuScript::ClearCache);
    OnClick(bind, paths::kInquiryPage, page, &WebPage::StartWebView);
    // The settings screen's return button leads back here.
    Ref<ReturnButtonScript> memory = scene.CreateRoot("ReturnMemory")->AddComponent<ReturnButtonScript>();
    // The settings entry gets two listeners: this one stores the way back, the one ChangeOnClick
    // adds below loads the scene.
    if (auto* b = bind.Get<Button>(paths::kConfig))
        b->onClick.AddListener([memory] {
            if (memory) memory->SetReturnScene();
        });
    ChangeOnClick(bind, paths::kConfig, change, screens::kConfigScene);
    ChangeOnClick(bind, paths::kTransfer, change, screens::kDataTransferScene);
    ChangeOnClick(bind, paths::kTitleScreen, change, "Top");
    // Each listener owns a copy of its target, and all of them share the one SceneChangeTab.
    for (const auto& [path, target] : kScreens)
        if (auto* b = bind.Get<Button>(path))
            b->onClick.AddListener([direct, next = std::string(target)] {
                if (direct) direct->ChangeScene(next);
            });
    // The language screen: the header's back button leads back to the menu.
    if (auto* b = bind.Get<Button>(paths::kLanguage))
        b->onClick.AddListener([change] {
            // Both calls below go to the same component, so one test covers them.
            if (!change) return;
            change->LoadSceneAsync(screens::kLanguageSelectScene);
            change->SetReturnScene();
        });
}

}  // namespace

void RegisterMenuScene() {
    // A repeated call leaves the first registration in place.
    if (!SceneManager::IsRegistered(MenuScript::kSceneName)) SceneManager::Register(MenuScript::kSceneName, BuildMenu);
}

}  // namespace ui
