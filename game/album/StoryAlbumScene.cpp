// The story album: the category bar over the character bar, the list of
// rows, the level controls at the left, the unread toggle at the right and
// the route question over everything.
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/StoryAlbum.h"
#include "game/album/StoryAlbumPaths.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/TabManager.h"

namespace {

namespace eui = engine::ui;
namespace paths = story_album_paths;
using namespace screens::palette;
using namespace screens::nodes;
using namespace screens::bars;
using engine::Color;
using engine::TextAnchor;

// Used for the row's own rectangle and for its preferred height, so that the layout gives each row
// the height it was drawn for.
constexpr float kRowH = 110;

std::string L(const std::string& key) { return screens::LabelFrom(album_widgets::kLabels, key); }

// The names "Button", "Text" and "Mark" are a contract with BuildRow, which finds the parts by
// these paths.
eui::Node RowNode() {
    eui::Node mark = Box("Mark", {eui::Anchor::Right, {-30, 0}, {120, 56}}, Color(0.92f, 0.25f, 0.30f),
                         {Label("Text", {eui::Anchor::Fill}, "NEW", 30, kText, TextAnchor::MiddleCenter)});
    // The badge lies over the button, so it must not catch a press meant for the row.
    mark.image->raycast = false;
    // Hidden by default; AddSideStoryRow switches it on for unread stories.
    mark.active = false;
    return {.name = paths::kRowName,
            .place = {eui::Anchor::TopWide, {0, 0}, {-32, kRowH}},
            .parts = {eui::LayoutElementPart{.preferredHeight = kRowH}},
            .children = {{.name = "Button",
                          .place = {eui::Anchor::Fill},
                          .image = eui::ImageSpec{.color = kRow},
                          .parts = {eui::ButtonPart{}},
                          .children = {Label("Text", {eui::Anchor::Fill, {0, 0}, {-80, 0}}, "", 36, kText), mark}}}};
}

// Builds one row for the registered template. The holder component keeps the button, label and
// mark, so users of a row need not know its inner paths.
engine::GameObject* BuildRow(engine::RectTransform* parent) {
    engine::BuildScope scope;
    engine::GameObject* row = eui::Build(RowNode(), parent);
    const eui::Binder bind(row);
    auto* holder = row->AddComponent<CommonReferenceScript>();
    holder->button = bind.Get<engine::Button>("Button");
    holder->text = bind.Get<engine::Text>("Button/Text");
    holder->markIcon = bind.Get<engine::Image>("Button/Mark");
    return row;
}

// The two answers sit side by side: 60 + 400 ends at 460, and the second starts at 540, which
// leaves 60 to the right edge of the 1000 wide window.
eui::Node RoutePopup() {
    eui::Node popup =
        Modal("POPUP_SelectRoute", {1000, 520},
              {Label("Title", At({40, -40}, {920, 120}), L("SelectRoute"), 40, kText, TextAnchor::MiddleCenter),
               TextButton("HappyRoute", At({60, -260}, {400, 150}), L("HappyRoute"), Color(0.86f, 0.45f, 0.55f)),
               TextButton("NormalRoute", At({540, -260}, {400, 150}), L("NormalRoute"))});
    // Closed until a replay has to ask for the route.
    popup.active = false;
    return popup;
}

// The captions decide how many tabs are built, and they must agree with kCategories and
// kCharacterTabs, which Build hands to AddTabs.
eui::Node Tree() {
    const std::vector<std::string> categories = {L("Tab_Main"), L("Tab_Gacha"), L("Tab_Event"), L("Tab_Trade"),
                                                 L("Tab_Tech")};
    std::vector<std::string> characters;
    // Tab index and character number differ by one: indices 0 to 5 carry characters 1 to 6, and
    // the added "all" tab takes index 6.
    for (int i = 0; i < paths::kCharacterTabs - 1; ++i) characters.push_back(album_widgets::CharacterTabCaption(i + 1));
    characters.push_back(L("Tab_All"));
    eui::Node noHave = Label("NoHaveText", At({360, -620}, {1200, 100}), "", 36, kDimText, TextAnchor::MiddleCenter);
    noHave.active = false;
    eui::Node unread = TextButton("UnReadButton", At({1640, Below(180)}, {240, 100}), L("UnreadOnly"), kPanel, 30);
    unread.active = false;
    eui::Node back = TextButton("ReturnHierarchyButton", At({40, Below(300)}, {240, 100}), L("Back"), kPanel, 32);
    back.active = false;
    // The bars start at 0 and 90 and are 80 high, so the second ends at 170 and the list at 180
    // clears it by 10. The route question is the last child, which puts it over the rest.
    return ScreenCanvas(
        paths::kCanvas,
        {album_widgets::TabStrip("TAB1", At({210, Below(0)}, {1500, 80}), categories, 288),
         album_widgets::TabStrip("TAB2", At({210, Below(90)}, {1500, 80}), characters, 204, 12),
         album_widgets::ListView("Scroll", At({310, Below(180)}, {1300, kBottom - kTop - 180})), noHave,
         TextButton("ReturnStageButton", At({40, Below(180)}, {240, 100}), L("ReturnStages"), kPanel, 32), back, unread,
         RoutePopup()});
}

// Builds the widgets first, then the components, then fills the manager's fields and listeners by
// path. A widget renamed in Tree needs the same change in the shared paths.
void Build(engine::Scene& scene) {
    engine::BuildScope scope;
    const album_widgets::ScreenBinder bind(eui::Build(Tree(), scene));
    TabManager* tab1 = album_widgets::AddTabs(bind.Object(paths::kTab1), paths::kCategories);
    TabManager* tab2 = album_widgets::AddTabs(bind.Object(paths::kTab2), paths::kCharacterTabs);
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* album = scene.CreateRoot("ScenarioAlbunManager")->AddComponent<ScenarioAlbunManager>();
    album->TAB1 = tab1;
    album->TAB2 = tab2;
    album->scenarioScrollRect = bind.Get<engine::ScrollRect>(paths::kScroll);
    album->scenarioContent = bind.Object(paths::kContent);
    // The manager gets the template's name, not an object; RegisterScenarioAlbumScene registers
    // BuildRow under this same constant.
    album->scenario_frame_prefab = paths::kRowTemplate;
    album->returnStageButton = bind.Get<engine::Button>(paths::kReturnStage);
    album->returnHierarchyButton = bind.Object(paths::kReturnHierarchy);
    album->changeSceneAsync = change;
    album->POPUP_SelectRoute = bind.Object(paths::kPopup);
    album->happyRouteButton = bind.Get<engine::Button>(paths::kHappy);
    album->normalRouteButton = bind.Get<engine::Button>(paths::kNormal);
    album->unReadButton = bind.Object(paths::kUnRead);
    album->noHaveText = bind.Get<engine::Text>(paths::kNoHave);
    engine::Ref<ScenarioAlbunManager> self = album;
    // Adds a guarded press: a path without a button is skipped, and the reference is tested at the
    // press in case the manager has been destroyed.
    auto on = [&](const char* path, std::function<void(ScenarioAlbunManager&)> op) {
        if (auto* b = bind.Get<engine::Button>(path))
            b->onClick.AddListener([self, op] {
                if (self) op(*self);
            });
    };
    on(paths::kReturnHierarchy, [](ScenarioAlbunManager& a) { a.ReturnHierarchy(); });
    on(paths::kUnRead, [](ScenarioAlbunManager& a) { a.PushUnRead(); });
    // Route numbers are 2 for happy and 1 for normal, the same as on the story hub's choice
    // screens.
    on(paths::kHappy, [](ScenarioAlbunManager& a) { a.SelectRouteDecide(2); });
    on(paths::kNormal, [](ScenarioAlbunManager& a) { a.SelectRouteDecide(1); });
    // Back to the main story's stages, as the category tab does.
    on(paths::kReturnStage, [](ScenarioAlbunManager& a) {
        // Acts in category 0 only, and only with a level above to return to. On the stage list
        // itself the hierarchy has one level, so the press does nothing.
        if (a.TAB1->tabNo == 0 && a.hierarchyList_tmp.size() >= 2) a.ReturnHierarchy();
    });
    FirstSelection::On(album->gameObject(), {bind.Object(paths::kCanvas)});
    // The question gets a first selection of its own, so a pad or key player lands on its answers
    // and not on the list behind it.
    FirstSelection::On(album->POPUP_SelectRoute.get(), {album->happyRouteButton.get(), album->normalRouteButton.get()});
}

}  // namespace

namespace album {

// Both registrations are needed before the album is opened, since its rows are made from the
// template by name.
void RegisterScenarioAlbumScene() {
    engine::Resources::RegisterTemplate(paths::kRowTemplate, BuildRow);
    engine::SceneManager::Register(paths::kScene, Build);
}

}  // namespace album
