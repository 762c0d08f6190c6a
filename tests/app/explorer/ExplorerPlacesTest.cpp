// What the explorer reads off small screens: rows that share a name found
// again by their place, a shade over the screen's controls named as the
// pop-up, and only the controls a tap reaches offered to press.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/explorer/ExplorerPlaces.h"
#include "tests/app/explorer/ExplorerReport.h"
#include "tests/app/explorer/ExplorerRules.h"

namespace {

namespace eui = engine::ui;
using namespace screens::nodes;
using screens::palette::kButton;
using screens::palette::kPanel;
using screens::palette::kText;

// Two rows of one name, each with a button; with `shaded`, a shade over the
// whole screen holding a window with its close button.
eui::Binder Screen(bool shaded) {
    // The registration outlives a single test, so it is made only once. The scene's builder is
    // empty: loading it gives a bare scene, and the canvas is built into it below.
    if (!engine::SceneManager::IsRegistered("Places")) engine::SceneManager::Register("Places", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Places");
    std::vector<eui::Node> children = {
        Box("Row", At({100, -100}, {600, 200}), kPanel, {TextButton("Go", At({0, 0}, {300, 120}), "Go")}),
        Box("Row", At({100, -400}, {600, 200}), kPanel, {TextButton("Go", At({0, 0}, {300, 120}), "Go")})};
    if (shaded)
        children.push_back(Box("Shade", At({0, 0}, {1920, 1080}), kPanel,
                               {Box("Window", At({660, -340}, {600, 400}), kPanel,
                                    {TextButton("CloseButton", At({150, -250}, {300, 120}), "Close")})}));
    eui::Binder bind(eui::Build(ScreenCanvas("Canvas", std::move(children)), *engine::SceneManager::GetActiveScene()));
    // One frame runs before the screen is handed back, so callers read it as the running program
    // would show it.
    velq::testing::TestDriver().Step();
    return bind;
}

// Turns objects into paths so that expectations compare readable names, order included, rather
// than pointers.
std::vector<std::string> Paths(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> out;
    for (const engine::GameObject* go : objects) out.push_back(explorer::PathOf(go));
    return out;
}

// Both rows hold a button named Go, which needs no number because it is alone under its own Row.
// Only the level where the name is shared gets one.
TEST(ExplorerPlacesTest, ARowSharingItsNameWithASiblingIsNamedAndFoundByItsPlace) {
    const eui::Binder bind = Screen(false);
    const std::vector<std::string> controls = Paths(explorer::TappableControls(nullptr));
    ASSERT_EQ(controls, (std::vector<std::string>{"Canvas/Row#0/Go", "Canvas/Row#1/Go"}));
    // The round trip is what a replayed road depends on: the path must lead to the object that
    // gives the same path again.
    for (const std::string& path : controls) EXPECT_EQ(explorer::PathOf(explorer::Resolve(path)), path);
    // Only two rows exist, so the count runs out and nothing is found, rather than the last row
    // being taken instead.
    EXPECT_EQ(explorer::Resolve("Canvas/Row#2/Go"), nullptr);
    // The hidden row keeps its number. If hidden siblings were skipped, Row#0 would slide to the
    // second row and a press would go to the wrong button.
    bind.Object("Row")->SetActive(false);
    EXPECT_EQ(explorer::Resolve("Canvas/Row#0/Go"), nullptr);  // hidden: not there for a player
}

// The same screen is read without and with the shade, then with the shade hidden again, so the
// pop-up's name is shown to depend on the shade alone.
TEST(ExplorerPlacesTest, AShadeOverTheScreensControlsIsThePopUpAndOnlyItsControlsAreOffered) {
    Screen(false);
    EXPECT_EQ(explorer::WhereNow().Key(), "Places");
    const eui::Binder bind = Screen(true);
    const explorer::Where where = explorer::WhereNow();
    // The Window lies over the middle of the screen, but its parent, the Shade, is named because
    // the search goes from the outside in.
    EXPECT_EQ(where.Key(), "Places > Shade");
    // Both Go buttons are still shown and enabled here. They drop out only because a tap at their
    // centres now lands on the Shade.
    EXPECT_EQ(Paths(explorer::TappableControls(nullptr)), std::vector<std::string>{"Canvas/Shade/Window/CloseButton"});
    EXPECT_EQ(Paths(explorer::TappableControls(where.layer)),
              std::vector<std::string>{"Canvas/Shade/Window/CloseButton"});
    bind.Object("Shade")->SetActive(false);
    EXPECT_EQ(explorer::WhereNow().Key(), "Places");
}

// An open drop-down puts a blocker over the screen, with the list beside it rather than inside it.
// Were the blocker taken as the layer, the controls below it would not include the list's items.
TEST(ExplorerPlacesTest, AnOpenDropDownIsItsListNotTheBlockerBesideIt) {
    const eui::Binder bind = Screen(false);
    engine::GameObject* box = engine::GameObject::Create("Choice", bind.Object("Row")->transform());
    box->transform()->sizeDelta = {300, 60};
    auto* dropdown = box->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"One", "Two"});
    // A frame runs after the options are added and another after the list is shown, so each change
    // has taken effect before the next step relies on it.
    velq::testing::TestDriver().Step();
    dropdown->Show();
    velq::testing::TestDriver().Step();
    const explorer::Where where = explorer::WhereNow();
    EXPECT_EQ(where.Key(), "Places > Dropdown List");
    EXPECT_EQ(Paths(explorer::TappableControls(where.layer)),
              (std::vector<std::string>{"Canvas/Dropdown List/Item 0: One", "Canvas/Dropdown List/Item 1: Two"}));
    dropdown->Hide();
    // The closed list needs a frame as well before the screen is read again.
    velq::testing::TestDriver().Step();
    EXPECT_EQ(explorer::WhereNow().Key(), "Places");
}

// A picture that follows a tap by its own handler, as a banner does.
class Clicked : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    // Left empty because only the handler's presence is read; none of these checks sends a click.
    void OnPointerClick(engine::PointerEventData&) override {}
};

// Follows one object through three states: an image alone, an image with a handler, and an image
// whose handler is switched off. Only the middle one is offered.
TEST(ExplorerPlacesTest, APictureTakingTapsByItsHandlerIsOfferedBesideTheControls) {
    const eui::Binder bind = Screen(false);
    // Placed under the canvas beside the rows, as its last child, which is why it comes last in
    // the tree order expected below.
    engine::GameObject* picture = engine::GameObject::Create("Banner", bind.Object("Row")->transform()->parent());
    picture->transform()->sizeDelta = {400, 200};
    picture->AddComponent<engine::Image>();
    velq::testing::TestDriver().Step();
    // An image can catch a ray cast, but without a click handler a tap on it does nothing.
    EXPECT_FALSE(explorer::IsPicture(picture));
    auto* handler = picture->AddComponent<Clicked>();
    EXPECT_TRUE(explorer::IsPicture(picture));
    EXPECT_FALSE(explorer::IsPicture(explorer::Resolve("Canvas/Row#0/Go")));  // a control, not a picture
    EXPECT_EQ(Paths(explorer::TappableControls(nullptr)),
              (std::vector<std::string>{"Canvas/Row#0/Go", "Canvas/Row#1/Go", "Canvas/Banner"}));
    // Disabling the handler is enough. The image still lies there, yet only the two Go buttons
    // remain in the list.
    handler->set_enabled(false);
    EXPECT_FALSE(explorer::IsPicture(picture));
    EXPECT_EQ(Paths(explorer::TappableControls(nullptr)).size(), 2u);
}

TEST(ExplorerPlacesTest, AStandInScreenIsFoundByItsText) {
    Screen(false);
    EXPECT_TRUE(explorer::PlaceholderTexts().empty());
    eui::Build(ScreenCanvas("Stand-in", {Label("Message", At({0, 0}, {1700, 200}),
                                               std::string("Gacha\n") + explorer::kPlaceholderText, 40, kText,
                                               engine::TextAnchor::MiddleCenter)}),
               *engine::SceneManager::GetActiveScene());
    EXPECT_EQ(explorer::PlaceholderTexts(), std::vector<std::string>{"Stand-in/Message"});
}

// MyPage is given twice and reached, and StoryList is exempt, so three names remain, in name
// order. EventMission shares "eventm" with EventMain, six letters, more than with any other
// reached name.
TEST(ExplorerReportTest, MissingScenesAreTheRegisteredOnesNeitherReachedNorExemptEachWithTheMostAlikeReached) {
    const auto missing = explorer::MissingScenes({"MyPage", "EventMission", "StoryList", "Title", "MyPage", "Map"},
                                                 {"StoryList"}, {"MyPage", "EventMain", "Top", "TitleMenu"});
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].scene, "EventMission");
    EXPECT_EQ(missing[0].nearest, "EventMain");
    EXPECT_EQ(missing[1].scene, "Map");
    EXPECT_EQ(missing[1].nearest, "EventMain");  // "ma" in both, ignoring case
    EXPECT_EQ(missing[2].scene, "Title");
    EXPECT_EQ(missing[2].nearest, "TitleMenu");
    // Equally alike: the first by name; nothing alike or nothing reached: none.
    EXPECT_EQ(explorer::MissingScenes({"Xa"}, {}, {"Cb", "Ba", "Aa"}).front().nearest, "Aa");
    // Q and Z share no letter, so the likeness stays 0 and no scene is suggested.
    EXPECT_TRUE(explorer::MissingScenes({"Q"}, {}, {"Z"}).front().nearest.empty());
    EXPECT_TRUE(explorer::MissingScenes({"A"}, {}, {}).front().nearest.empty());
}

// A match must start at the path's beginning or right after a slash, which rules out XMenuCanvas.
// Without a star it must also reach the path's end, which rules out ClearCacheButtonLabel; the
// starred rule lets Button_German through.
TEST(ExplorerRulesTest, ASkippedControlIsKnownByTheEndOfItsPathOrByItsBeginning) {
    struct Case {
        const char* path;
        bool skipped;
    };
    for (const Case& c :
         {Case{"MenuCanvas/Entries/ClearCacheButton", true}, Case{"Other/MenuCanvas/Entries/ClearCacheButton", true},
          Case{"MenuCanvas/Entries/ClearCacheButtonLabel", false}, Case{"XMenuCanvas/Entries/ClearCacheButton", false},
          Case{"LanguageSelectCanvas/Button_German", true}, Case{"LanguageSelectCanvas/Back", false}})
        EXPECT_EQ(!explorer::SkipReason(c.path).empty(), c.skipped) << c.path;
}

}  // namespace
