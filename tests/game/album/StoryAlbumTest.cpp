// The story album against the local server: rows per category and
// character tab, levels and their scroll memory, the unread filter and the
// badges, and replays that come back to the same level and tabs.
#include "game/album/StoryAlbum.h"
#include "game/album/StoryAlbumPaths.h"
#include "game/core/widgets/TabManager.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"
#include "tests/game/album/AlbumTestSupport.h"
#include "tests/game/album/StoryAlbumWorld.h"

namespace {

namespace ap = story_album_paths;
using flow_test::ActiveName;
using flow_test::Paths;
using nlohmann::json;
using velq::testing::Reply;

// Wraps the awaited server call in a routine, so that SetUp, which is no coroutine itself, can
// start it on the scheduler and step frames until it is done.
engine::Routine FetchCharacters() { co_await flow::Call("character/get", MyWebRequest::OK_RETRY); }

// Runs the album against the local server with the player data of StoryAlbumWorld. Tests move
// through it with Tabs() and PressRow(), then compare the labels from Rows() with the expected
// list. Rows are found by their label, so the labels within one list must differ.
class StoryAlbumTest : public album_test::AlbumTest {
protected:
    void SetUp() override {
        AlbumTest::SetUp();
        // These statics outlive a scene load, because the album uses them to find its tabs and
        // level again after a replay. Left over from an earlier test, they would open the album
        // somewhere other than its first list.
        ScenarioAlbunManager::retTab1No = ScenarioAlbunManager::retTab2No = 0;
        ScenarioAlbunManager::hierarchyList_static.clear();
        ScenarioAlbunManager::stage_static.reset();
        ScenarioAlbunManager::scenarioAlbumButton_ret.reset();
        VELQMainSystem::isSideStoryPlay = VELQMainSystem::isEventStoryPlay = false;
        // update() replaces whole top-level keys of the player record and leaves its other keys as
        // they were.
        WithPlayer([](json& p) { p.update(album_test::StoryAlbumWorld()); });
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchCharacters(), nullptr);
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
        // The replayed stories: a short script each.
        server->Route("user/scenario/start", [this](const velq::testing::Call& call, velq::testing::Model&) {
            // The reply is copied when the call arrives, not when the route is set, so a test can
            // still change scenarioReply after SetUp. The asked scenarioID is echoed back, which
            // lets one reply serve every scenario.
            json reply = scenarioReply;
            reply["scenarioID"] = call.Field("scenarioID");
            return Reply::Json(reply);
        });
    }

    // Null while the album's scene is not loaded.
    static ScenarioAlbunManager* Album() {
        engine::GameObject* go = engine::GameObject::Find("ScenarioAlbunManager");
        return go ? go->GetComponent<ScenarioAlbunManager>() : nullptr;
    }
    static engine::RectTransform* Content() {
        engine::GameObject* go = engine::HeadlessDriver::Find(ap::kContent);
        return go ? go->transform() : nullptr;
    }
    // The labels of the rows shown, in order.
    static Paths Rows() {
        // With no content object the loop does not run and the list comes back empty, the same as
        // for a tab without rows.
        Paths out;
        engine::RectTransform* content = Content();
        for (int i = 0; content && i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            // Inactive rows are left out, so the result is what the player sees.
            if (!row->activeSelf()) continue;
            engine::RectTransform* text = row->transform()->Find("Button/Text");
            // A row without a label yields "?", so it breaks the comparison instead of going
            // unnoticed.
            out.push_back(text ? text->gameObject()->GetComponent<engine::Text>()->text : "?");
        }
        return out;
    }
    // Unlike Rows(), this also finds inactive rows. A match therefore does not prove that the row
    // is visible.
    static engine::GameObject* RowObject(const std::string& label) {
        engine::RectTransform* content = Content();
        for (int i = 0; content && i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            engine::RectTransform* text = row->transform()->Find("Button/Text");
            if (text && text->gameObject()->GetComponent<engine::Text>()->text == label) return row;
        }
        return nullptr;
    }
    static engine::Button* RowButton(const std::string& label) {
        engine::GameObject* row = RowObject(label);
        engine::RectTransform* b = row ? row->transform()->Find("Button") : nullptr;
        return b ? b->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    // False for a missing row as well as for an unmarked one, so a test that expects no mark
    // should also compare Rows().
    static bool Marked(const std::string& label) {
        engine::GameObject* row = RowObject(label);
        engine::RectTransform* mark = row ? row->transform()->Find("Button/Mark") : nullptr;
        return mark && mark->gameObject()->activeSelf();
    }
    // Returns false without pressing when the row is missing or locked. True means only that the
    // press was made and input came back with no scene change running; it does not tell whether
    // the request behind it succeeded, as the tests with a failing server show.
    bool PressRow(const std::string& label) {
        engine::Button* b = RowButton(label);
        if (!b || !b->interactable()) return false;
        b->Press();
        // The press needs a few frames to block input or begin a scene change. Without them the
        // wait below could end at once on the state from before the press.
        flow_test::Driver().Step(2);
        return StepUntil([] { return flow_test::InputActive() && !ChangeSceneAsync::isProcessing; });
    }
    // Sets both tabs each time. Passing the current category again does not count as a category
    // change, so the unread filter survives it.
    void Tabs(int category, int character) {
        engine::HeadlessDriver::Get<TabManager>(ap::kTab1)->ChangeTab(category);
        engine::HeadlessDriver::Get<TabManager>(ap::kTab2)->ChangeTab(character);
        flow_test::Driver().Step(2);
    }
    // Waits for input too, since the rows are ready to be used only once the album accepts
    // presses.
    bool OpenAlbum() {
        return Open(ap::kScene) && StepUntil([] { return flow_test::InputActive(); });
    }
    static bool Badge(int tab) { return Shows(ap::Tab1(tab) + "/Icon"); }

    // Route 2 is empty, so a replay starts straight away. A test that fills it gets the route
    // popup instead.
    json scenarioReply = {{"storyID", "st001"},
                          {"route1ScenarioData", "【ミナト】\nThe replayed scene."},
                          {"route2ScenarioData", ""},
                          {"readRoute1", true}};
};

}  // namespace

// The same category gives different rows per character tab: in category 1, tab 0 has none, tab 1
// has "Gacha Kai", and tab 6 adds "Gacha all". The rows are compared in order, so the sorting is
// covered too.
TEST_F(StoryAlbumTest, EachCategoryAndCharacterTabListsItsRows) {
    struct Case {
        int category, character;
        Paths rows;
    } cases[] = {
        {0, 0, {"Prologue digest", "Stage 1", "Stage 2", "Stage 3"}},
        {0, 1, {"Prologue digest", "Kai stage 1"}},
        {1, 0, {}},
        {1, 1, {"Gacha Kai"}},
        {1, 6, {"Gacha Kai", "Gacha all"}},
        {2, 0, {"Event side", "Summer festival", "Never played"}},
        {2, 6, {"Event side", "Summer festival", "Never played", "Kai's event"}},
        {3, 0, {"Trade all", "Trade Kaito"}},
        {3, 1, {"Trade all"}},
        {4, 0, {"Tech Kaito", "Breathe"}},
        {4, 6, {"Tech Kaito", "Breathe", "For everyone"}},
    };
    ASSERT_TRUE(OpenAlbum());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.category << "/" << c.character);
        Tabs(c.category, c.character);
        EXPECT_EQ(Rows(), c.rows);
        // The notice for an empty list must show exactly when there are no rows, so it is checked
        // for every case and not just the empty one.
        EXPECT_EQ(Shows(ap::kNoHave), c.rows.empty());
    }
    Tabs(1, 0);
    // The first check ties the notice to its entry in the system text table, the second, on
    // another empty tab, to its actual wording.
    EXPECT_EQ(TextAt(ap::kNoHave), SystemTextManager::GetSystemTextAutoLanguageSelect(
                                       SystemTextManager::systemTextJson.etc.noAcquiredStories));
    Tabs(4, 1);
    EXPECT_EQ(TextAt(ap::kNoHave), "You have no acquired stories.");
}

// Covers one step down and back up: pressing a stage fetches its scenarios by stage ID and puts
// them in place of the stage list, and the return button appears only on the lower level.
TEST_F(StoryAlbumTest, StagesAreUsableWhenClearedOrPartlyReadAndOpenTheirScenarios) {
    ASSERT_TRUE(OpenAlbum());
    EXPECT_TRUE(RowButton("Stage 1")->interactable());
    EXPECT_FALSE(RowButton("Stage 2")->interactable());
    EXPECT_TRUE(RowButton("Stage 3")->interactable()) << "one read scenario";
    EXPECT_FALSE(Shows(ap::kReturnHierarchy));
    ASSERT_TRUE(PressRow("Stage 1"));
    // Exactly one request is expected, so a fetch made while merely listing the stages would fail
    // here.
    ASSERT_EQ(server->CallsTo("user/stage/get").size(), 1u);
    EXPECT_EQ(server->CallsTo("user/stage/get")[0].Field("stageID"), "st001_1");
    EXPECT_EQ(Rows(), (Paths{"The harbour", "Rain", "Letters", "Not yet"}));
    EXPECT_TRUE(RowButton("Letters")->interactable()) << "route 2 read";
    EXPECT_FALSE(RowButton("Not yet")->interactable());
    flow_test::Driver().Step(1);
    EXPECT_TRUE(Shows(ap::kReturnHierarchy));
    EXPECT_TRUE(ButtonAt(ap::kReturnStage)->interactable());
    ASSERT_TRUE(PressAndSettle(ap::kReturnHierarchy));
    flow_test::Driver().Step(2);
    EXPECT_EQ(Rows(), (Paths{"Prologue digest", "Stage 1", "Stage 2", "Stage 3"}));
    EXPECT_FALSE(Shows(ap::kReturnHierarchy));
}

TEST_F(StoryAlbumTest, AFailedStageFetchLeavesTheListAndItsLevels) {
    // Set after SetUp, this route answers the stage request with a 500.
    server->Route("user/stage/get",
                  [](const velq::testing::Call&, velq::testing::Model&) { return Reply::Error(500, "down"); });
    ASSERT_TRUE(OpenAlbum());
    ASSERT_TRUE(PressRow("Stage 1"));
    EXPECT_EQ(Rows(), (Paths{"Prologue digest", "Stage 1", "Stage 2", "Stage 3"}));
    // The list of levels holds one entry for the top list. It must not grow when the fetch fails,
    // or the return button would lead back to a level that was never shown.
    EXPECT_EQ(Album()->hierarchyList_tmp.size(), 1u);
    EXPECT_TRUE(flow_test::InputActive());
}

// The badges are read straight after opening, with the first category selected, so they must be
// worked out for all categories without visiting their tabs.
TEST_F(StoryAlbumTest, BadgesLightTheCategoriesOfOwnedUnreadSideStories) {
    ASSERT_TRUE(OpenAlbum());
    EXPECT_FALSE(Badge(0));
    EXPECT_TRUE(Badge(1)) << "Gacha Kai";
    EXPECT_TRUE(Badge(2)) << "event/ev01 counts for the event tab";
    EXPECT_TRUE(Badge(3)) << "Trade Kaito";
    EXPECT_FALSE(Badge(4)) << "read";
}

// The filter belongs to the category. It is switched on in category 0, is off again on entering 1,
// is switched on there and survives the move from character tab 6 to 1, and is off once more in
// category 3.
TEST_F(StoryAlbumTest, TheUnreadFilterHidesReadRowsUntilTheCategoryChanges) {
    ASSERT_TRUE(OpenAlbum());
    EXPECT_TRUE(Shows(ap::kUnRead)) << "the digest row is a target";
    ButtonAt(ap::kUnRead)->Press();
    EXPECT_EQ(Rows(), (Paths{"Stage 2"})) << "the read digest and every usable stage count as read";
    Tabs(1, 6);
    EXPECT_EQ(Rows(), (Paths{"Gacha Kai", "Gacha all"})) << "a new category starts unfiltered";
    ButtonAt(ap::kUnRead)->Press();
    EXPECT_EQ(Rows(), (Paths{"Gacha Kai"}));
    EXPECT_TRUE(Marked("Gacha Kai"));
    Tabs(1, 1);
    EXPECT_EQ(Rows(), (Paths{"Gacha Kai"}));
    EXPECT_TRUE(Album()->isUnReadOnly) << "a character change keeps the filter";
    Tabs(3, 0);
    EXPECT_FALSE(Album()->isUnReadOnly);
    EXPECT_EQ(Rows(), (Paths{"Trade all", "Trade Kaito"}));
}

// Events go one level deeper than stages: the event list, the stages of the event, then the
// scenarios of a stage. Going back must climb one level at a time.
TEST_F(StoryAlbumTest, EventsOpenTheirStagesWithThePrologueFirstAndThenScenarios) {
    ASSERT_TRUE(OpenAlbum());
    Tabs(2, 0);
    EXPECT_FALSE(RowButton("Never played")->interactable());
    ASSERT_TRUE(PressRow("Summer festival"));
    EXPECT_EQ(server->CallsTo("event/read/get")[0].Field("eventID"), "ev01");
    EXPECT_EQ(Rows(), (Paths{"Festival prologue", "Festival side", "Night market", "Closed stage"}));
    EXPECT_FALSE(RowButton("Closed stage")->interactable());
    EXPECT_TRUE(Marked("Festival side"));
    ASSERT_TRUE(PressRow("Night market"));
    flow_test::Driver().Step(2);
    EXPECT_EQ(Rows(), (Paths{"Lanterns", "Fireworks"}));
    EXPECT_FALSE(RowButton("Fireworks")->interactable());
    // Three levels: events, stages of "Summer festival", scenarios of "Night market".
    EXPECT_EQ(Album()->hierarchyList_tmp.size(), 3u);
    ASSERT_TRUE(PressAndSettle(ap::kReturnHierarchy));
    flow_test::Driver().Step(2);
    EXPECT_EQ(Rows(), (Paths{"Festival prologue", "Festival side", "Night market", "Closed stage"}))
        << "rebuilt from its entries";
}

// The chosen tabs are used up by the first opening. The second one, with nothing set in between,
// must start on category 0 again.
TEST_F(StoryAlbumTest, OtherScreensOpenTheAlbumOnAChosenTabOnce) {
    ScenarioAlbunManager::retTab1No = 3;
    ScenarioAlbunManager::retTab2No = 1;
    ASSERT_TRUE(OpenAlbum());
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab1)->tabNo, 3);
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab2)->tabNo, 1);
    EXPECT_EQ(Rows(), (Paths{"Trade all"}));
    ASSERT_TRUE(OpenAlbum());
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab1)->tabNo, 0);
    // Four rows are those of character tab 0; tab 1 of the same category would list two.
    EXPECT_EQ(Rows().size(), 4u);
}

// Before the replay the album saves its levels in hierarchyList_static, and on coming back it
// rebuilds the scenario list from them. The saved list must then be empty, or every later opening
// would land on the replayed stage.
TEST_F(StoryAlbumTest, AScenarioReplayComesBackToItsStageListAndTabs) {
    // This line is put in first so that the empty backlog at the end means something.
    ADVManagerStatics::backlogText = {"Earlier line."};
    ASSERT_TRUE(OpenAlbum());
    ASSERT_TRUE(PressRow("Stage 1"));
    flow_test::Driver().Step(2);
    ASSERT_TRUE(PressRow("Rain"));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(Shown(), "The replayed scene.");
    EXPECT_EQ(server->CallsTo("user/scenario/start")[0].Field("scenarioID"), "sc001_002");
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(ActiveName(), ap::kScene);
    ASSERT_TRUE(StepUntil([] { return flow_test::InputActive(); }));
    flow_test::Driver().Step(2);
    EXPECT_EQ(Rows(), (Paths{"The harbour", "Rain", "Letters", "Not yet"}));
    EXPECT_TRUE(Shows(ap::kReturnHierarchy));
    EXPECT_TRUE(ADVManagerStatics::backlogText.empty());
    EXPECT_TRUE(ScenarioAlbunManager::hierarchyList_static.empty());
    // Back from the rebuilt list reaches the stages.
    ASSERT_TRUE(PressAndSettle(ap::kReturnHierarchy));
    flow_test::Driver().Step(2);
    EXPECT_EQ(Rows().size(), 4u);
    // The scenario list has four rows too, so the count alone does not show that the level
    // changed; the label does.
    EXPECT_EQ(Rows()[1], "Stage 1");
    // A later plain opening starts at the stages, not at the replayed stage.
    ASSERT_TRUE(OpenAlbum());
    EXPECT_EQ(Rows(), (Paths{"Prologue digest", "Stage 1", "Stage 2", "Stage 3"}));
    EXPECT_FALSE(Shows(ap::kReturnHierarchy));
}

// The row starts out marked as unread. The replay reports its finish to the server exactly once,
// and the rebuilt album shows the same tabs with the mark gone. The play flag and the return stack
// must be clear again, so that the next story is not taken for a side story.
TEST_F(StoryAlbumTest, ASideStoryReplayReturnsReadOnItsTabs) {
    ASSERT_TRUE(OpenAlbum());
    Tabs(1, 1);
    ASSERT_TRUE(Marked("Gacha Kai"));
    ASSERT_TRUE(PressRow("Gacha Kai"));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(ActiveName(), ap::kScene);
    ASSERT_TRUE(StepUntil([] { return flow_test::InputActive(); }));
    flow_test::Driver().Step(2);
    EXPECT_EQ(server->CallsTo("user/sidestory/finish").size(), 1u);
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab1)->tabNo, 1);
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab2)->tabNo, 1);
    // Checked before the mark, because Marked() would also be false if the row were gone.
    EXPECT_EQ(Rows(), (Paths{"Gacha Kai"}));
    EXPECT_FALSE(Marked("Gacha Kai"));
    EXPECT_FALSE(VELQMainSystem::isSideStoryPlay);
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
}

TEST_F(StoryAlbumTest, ATwoRouteStoryAsksForARouteThatWasRead) {
    // Text for the second route is what makes the album ask. The route set in SetUp picks the
    // change up because it copies scenarioReply on each call.
    scenarioReply["route2ScenarioData"] = "【ミナト】\nThe happy route.";
    ASSERT_TRUE(OpenAlbum());
    ASSERT_TRUE(PressRow("Stage 1"));
    flow_test::Driver().Step(2);
    ASSERT_TRUE(PressRow("The harbour"));
    // PressRow succeeds without leaving the album: the press opens the popup, and the story starts
    // only when a route button is pressed.
    EXPECT_EQ(ActiveName(), ap::kScene);
    ASSERT_TRUE(Shows(ap::kPopup));
    EXPECT_TRUE(ButtonAt(ap::kNormal)->interactable());
    EXPECT_FALSE(ButtonAt(ap::kHappy)->interactable());
    ButtonAt(ap::kNormal)->Press();
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30));
    // The normal button stands for route 1, and the choice is handed to the story through the
    // static scenarioStart.
    EXPECT_EQ(VELQMainSystem::scenarioStart->routeChoice, 1);
    EXPECT_EQ(ADVManagerStatics::returnScene, "ScenarioAlbum");
}

// When the start fails, the album must stay on the same tabs with input on. It must also keep
// nothing for a return, since levels saved for a replay that never ran would be restored by the
// next opening.
TEST_F(StoryAlbumTest, AFailedStartLeavesTheListAndInput) {
    server->Route("user/sidestory/start",
                  [](const velq::testing::Call&, velq::testing::Model&) { return Reply::Error(500, "down"); });
    ASSERT_TRUE(OpenAlbum());
    Tabs(3, 0);
    ASSERT_TRUE(PressRow("Trade Kaito"));
    EXPECT_EQ(ActiveName(), ap::kScene);
    EXPECT_EQ(Rows(), (Paths{"Trade all", "Trade Kaito"}));
    EXPECT_TRUE(flow_test::InputActive());
    EXPECT_TRUE(ScenarioAlbunManager::hierarchyList_static.empty()) << "nothing saved";
}

// Takes two pictures per language, the stage list and the scenarios of one stage. The second round
// opens the album anew and begins at the stage list again, because levels are kept only for a
// replay.
TEST_F(StoryAlbumTest, TheAlbumIsPicturedInJapaneseAndEnglish) {
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        ASSERT_TRUE(OpenAlbum());
        flow_test::Driver().Step(2);
        EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + ap::kScene + ".png"));
        ASSERT_TRUE(PressRow("Stage 1"));
        flow_test::Driver().Step(3);
        EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + ap::kScene + "_Stage.png"));
    }
}

// An event replay has to come back two levels below the event list and still leave the stack of
// earlier screens alone, so that the back button keeps leading to where the player came from.
TEST_F(StoryAlbumTest, AnEventReplayKeepsTheBackStackAndComesBackToItsScenarios) {
    server->Route("event/scenario/start", [](const velq::testing::Call& call, velq::testing::Model&) {
        // The request names the scenario scenarioID, while the reply carries it as
        // eventScenarioID.
        return Reply::Json({{"eventID", call.Field("eventID")},
                            {"eventScenarioID", call.Field("scenarioID")},
                            {"route1ScenarioData", "【ミナト】\nThe lanterns again."},
                            {"route2ScenarioData", ""}});
    });
    ASSERT_TRUE(OpenAlbum());
    // Filled by hand after the opening, as if the player had come through these screens.
    ChangeSceneAsync::returnSceneName = {"MyPage", "Menu"};
    Tabs(2, 0);
    ASSERT_TRUE(PressRow("Summer festival"));
    ASSERT_TRUE(PressRow("Night market"));
    flow_test::Driver().Step(2);
    ASSERT_TRUE(PressRow("Lanterns"));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(Shown(), "The lanterns again.");
    const auto call = server->CallsTo("event/scenario/start").at(0);
    EXPECT_EQ(call.Field("eventID"), "ev01");
    EXPECT_EQ(call.Field("scenarioID"), "evsc1");
    // Copied while the story is running, so the later comparison covers the way back from the
    // story to the album.
    const auto stack = ChangeSceneAsync::returnSceneName;
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_EQ(ActiveName(), ap::kScene);
    ASSERT_TRUE(StepUntil([] { return flow_test::InputActive(); }));
    flow_test::Driver().Step(2);
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, stack);
    // The flag must be true again after the return, so that keeping the stack holds for this one
    // scene change and later ones reset it as usual.
    EXPECT_TRUE(Stopover::isChangeSceneAsyncResetReturnScene) << "once";
    EXPECT_EQ(engine::HeadlessDriver::Get<TabManager>(ap::kTab1)->tabNo, 2);
    EXPECT_EQ(Rows(), (Paths{"Lanterns", "Fireworks"}));
    EXPECT_FALSE(VELQMainSystem::isEventStoryPlay);
}
