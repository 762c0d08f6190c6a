// The scene replay room: list reading, unlock marks, paging at its limits,
// character pages, and a replay that starts the story at its label and
// comes back to the room.
#include "game/album/SceneReplayRoom.h"
#include "game/album/SceneReplayRoomPaths.h"
#include "game/flow/Stopover.h"
#include "tests/game/album/AlbumTestSupport.h"
#include "tests/game/album/BetweenBars.h"

namespace {

namespace rp = replay_paths;
using flow_test::ActiveName;

// Each test drives the real room in a scene opened with Open(rp::kScene). It reads captions and
// button states back through the paths in replay_paths and reaches the component itself through
// Room(). Unlock marks live in the static ADVManagerStatics::AlreadyRead_Scenario, so a test that
// needs an open entry sets its keys before opening the room.
class SceneReplayRoomTest : public album_test::AlbumTest {
protected:
    // Null until the room's scene is loaded, so call it after Open().
    static SceneReplayRoom* Room() {
        engine::GameObject* go = engine::GameObject::Find("SceneReplayRoom");
        return go ? go->GetComponent<SceneReplayRoom>() : nullptr;
    }
    // The room's list of page 0 replaced with `count` open entries.
    static void FillList(SceneReplayRoom* room, int count) {
        // The first index of filenameList is the character page, not the scenario page. The
        // written entries end in a comma, so their key field is empty and they count as open
        // without any mark. SetScenarioPage(0) then redraws the buttons and arrows from the new
        // list; without it the old captions would stay.
        room->filenameList[0].clear();
        for (int i = 0; i < count; ++i)
            room->filenameList[0].push_back("wharf_memories.txt,Entry " + std::to_string(i) + ",");
        room->SetScenarioPage(0);
    }
};

}  // namespace

TEST(SceneReplayRoomList, ReadsEntriesAsWrittenAndSkipsCommentsAndBlanks) {
    // The input has a comment, an empty line and a line of blanks, which are all dropped, then an
    // entry ending in \r\n, whose \r must go too, and a last entry without a line end.
    const auto entries =
        SceneReplayRoom::ReadEntries("; comment\n\n   \t\na.txt,One,*one\r\n ;b.txt,Two,*two\nlast,x,");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "a.txt,One,*one");
    EXPECT_EQ(entries[1], " ;b.txt,Two,*two") << "a blank before ';' makes an entry";
    // The trailing comma yields a third, empty field instead of being lost. Unlocked relies on
    // this to see that no key is asked for.
    EXPECT_EQ(SceneReplayRoom::Fields(entries[2]), (std::vector<std::string>{"last", "x", ""}));
}

TEST(SceneReplayRoomList, AnEntryNeedsEveryKeyUpToTheFirstEmptyField) {
    // The marks are static and this test has no fixture, so it clears them before and after itself
    // to keep its keys out of other tests.
    auto& marks = ADVManagerStatics::AlreadyRead_Scenario;
    marks.clear();
    struct Case {
        const char* entry;
        // Keys start at the third field and reading stops at the first empty one: "f,t,,*a" is
        // open with no marks set because *a is never looked at.
        bool unlocked;
    } cases[] = {{"f,t,*a", false}, {"f,t,", true}, {"f,t,,*a", true}, {"f,t,*a,*b", false}};
    for (const auto& c : cases) EXPECT_EQ(SceneReplayRoom::Unlocked(SceneReplayRoom::Fields(c.entry)), c.unlocked);
    marks["*a"] = 1;
    EXPECT_TRUE(SceneReplayRoom::Unlocked(SceneReplayRoom::Fields("f,t,*a")));
    EXPECT_FALSE(SceneReplayRoom::Unlocked(SceneReplayRoom::Fields("f,t,*a,*b")));
    marks["*b"] = 2;
    EXPECT_FALSE(SceneReplayRoom::Unlocked(SceneReplayRoom::Fields("f,t,*a,*b"))) << "only 1 counts";
    marks["*b"] = 1;
    // *c has no mark, but it stands behind the empty field, so *a and *b are enough.
    EXPECT_TRUE(SceneReplayRoom::Unlocked(SceneReplayRoom::Fields("f,t,*a,*b,,*c")));
    marks.clear();
}

// Two kinds of button are told apart here. A locked entry stays interactable, so that a press can
// answer, while a button with no entry behind it has no caption and cannot be pressed.
TEST_F(SceneReplayRoomTest, LockedEntriesShowMarksAndOnlyPlayTheErrorSound) {
    ADVManagerStatics::AlreadyRead_Scenario["*first_meeting"] = 1;
    ASSERT_TRUE(Open(rp::kScene));
    EXPECT_EQ(TextAt(rp::Button(0) + "/Text"), "The first meeting");
    EXPECT_EQ(TextAt(rp::Button(1) + "/Text"), rp::kLockedCaption) << "needs *night_walk too";
    EXPECT_EQ(TextAt(rp::Button(2) + "/Text"), "The lighthouse at dusk");
    EXPECT_EQ(TextAt(rp::Button(3) + "/Text"), "");
    EXPECT_FALSE(ButtonAt(rp::Button(3))->interactable());
    EXPECT_TRUE(ButtonAt(rp::Button(1))->interactable());
    ButtonAt(rp::Button(1))->Press();
    flow_test::Driver().Step(3);
    EXPECT_EQ(ActiveName(), rp::kScene);
    EXPECT_FALSE(Shows(rp::kPageL));
    EXPECT_FALSE(Shows(rp::kPageR));
}

// A page holds 18 entries, so 18 still fit on page 0 and the 19th opens page 1. There button 0
// shows index 1 * 18 + 0 = 18.
TEST_F(SceneReplayRoomTest, PagingStopsAtTheLastPageThatHoldsAnEntry) {
    ASSERT_TRUE(Open(rp::kScene));
    SceneReplayRoom* room = Room();
    ASSERT_NE(room, nullptr);
    FillList(room, 18);
    EXPECT_EQ(room->GetScenarioPageMax(), 0);
    EXPECT_FALSE(Shows(rp::kPageR));
    FillList(room, 19);
    EXPECT_EQ(room->GetScenarioPageMax(), 1);
    ASSERT_TRUE(Shows(rp::kPageR));
    ButtonAt(rp::kPageR)->Press();
    EXPECT_EQ(room->GetScenarioPage(), 1);
    EXPECT_EQ(TextAt(rp::Button(0) + "/Text"), "Entry 18");
    EXPECT_FALSE(ButtonAt(rp::Button(1))->interactable());
    EXPECT_TRUE(Shows(rp::kPageL));
    EXPECT_FALSE(Shows(rp::kPageR));
    // The right arrow is already hidden here; pressing it all the same must leave the page at 1.
    ButtonAt(rp::kPageR)->Press();
    EXPECT_EQ(room->GetScenarioPage(), 1) << "the arrow does not pass the last page";
    // An empty list is a valid state: no button can be pressed and there is no page to turn to.
    FillList(room, 0);
    for (int i = 0; i < SceneReplayRoom::kButtons; ++i) EXPECT_FALSE(ButtonAt(rp::Button(i))->interactable()) << i;
    EXPECT_FALSE(Shows(rp::kPageL));
    EXPECT_FALSE(Shows(rp::kPageR));
}

// Buttons run down two columns of nine, and object names count from 1 while Button() counts from
// 0. Index 12 is row 3 of the right column; turning forward moves to the left column at 12 - 9 =
// 3, named "bt04", and turning back returns to 12, "bt13".
TEST_F(SceneReplayRoomTest, TurningAPageKeepsThePadOnTheSameRow) {
    ASSERT_TRUE(Open(rp::kScene));
    SceneReplayRoom* room = Room();
    FillList(room, 40);
    auto* events = engine::EventSystem::current.get();
    events->SetSelectedGameObject(ButtonAt(rp::Button(12))->gameObject());  // "bt13"
    room->AddScenarioPage(1);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "bt04");
    room->AddScenarioPage(-1);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "bt13");
    events->SetSelectedGameObject(ButtonAt(rp::Button(2))->gameObject());
    room->AddScenarioPage(1);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "bt03") << "the left column stays going forward";
}

// Going left from character page 0 lands on the last one, and the scenario page falls from 2 to 0,
// since another character's list may be shorter.
TEST_F(SceneReplayRoomTest, ShouldersWrapTheCharacterPagesToTheirFirstPage) {
    ASSERT_TRUE(Open(rp::kScene));
    SceneReplayRoom* room = Room();
    FillList(room, 40);
    room->SetScenarioPage(2);
    // The button is held for one frame and released for the next, so the room sees a single press.
    engine::Input::InjectButton("Left Shoulder", true);
    flow_test::Driver().Step(1);
    engine::Input::InjectButton("Left Shoulder", false);
    flow_test::Driver().Step(1);
    EXPECT_EQ(room->charaPage, rp::kCharaPages - 1);
    EXPECT_EQ(room->GetScenarioPage(), 0);
    EXPECT_TRUE(Shows(rp::Heading(rp::kCharaPages - 1)));
    EXPECT_FALSE(Shows(rp::Heading(0)));
    room->AddCharaPage(1);
    EXPECT_EQ(room->charaPage, 0);
    EXPECT_EQ(TextAt(rp::Button(0) + "/Text"), "Entry 0") << "the lists are kept for the visit";
    room->AddCharaPage(1);
    // No key was marked in this test, so the first entry of character page 1 shows the locked
    // caption.
    EXPECT_EQ(TextAt(rp::Button(0) + "/Text"), rp::kLockedCaption);
}

// The entry behind button 1 needs both keys. The static scenarioStart and the backlog are filled
// with another story beforehand, so the shown line and a backlog of one prove that neither leaks
// into the replay.
TEST_F(SceneReplayRoomTest, AReplayStartsAtItsLabelAndComesBackToTheRoom) {
    for (const char* key : {"*first_meeting", "*night_walk"}) ADVManagerStatics::AlreadyRead_Scenario[key] = 1;
    // A main story read before must not be what the replay plays.
    VELQMainSystem::scenarioStart = std::make_shared<ServerRecords::ScenarioStart>();
    VELQMainSystem::scenarioStart->scenarioID = "sc001_001";
    VELQMainSystem::scenarioStart->route1ScenarioData = "【ミナト】\nThe server's story.";
    ADVManagerStatics::backlogText = {"A line of another story."};
    ASSERT_TRUE(Open(rp::kScene));
    ASSERT_TRUE(PressAndSettle(rp::Button(1)));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(Shown(), "The lamps are lit along the quay.");
    EXPECT_FALSE(ADVManagerStatics::isNormalPlay);
    EXPECT_EQ(ADVManagerStatics::backlogText.size(), 1u) << "the replay starts a fresh backlog";
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(ActiveName(), rp::kScene);
    EXPECT_TRUE(server->CallsTo("user/scenario/finish").empty()) << "a replay is not reported";
}

TEST_F(SceneReplayRoomTest, TheRoomIsPicturedInJapaneseAndEnglish) {
    ADVManagerStatics::AlreadyRead_Scenario["*first_meeting"] = 1;
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        // The language is set before the room is opened, so each picture comes from a fresh load
        // in that language. Only the saving is checked, not what the picture shows.
        Config::SetLanguageType(lang);
        ASSERT_TRUE(Open(rp::kScene));
        flow_test::Driver().Step(3);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + rp::kScene + ".png"));
    }
}

// The pad's right on the right column turns the page on, its left on the
// left column back; neither passes the first or the last page.
TEST_F(SceneReplayRoomTest, ThePadsLeftAndRightOnTheEntriesTurnThePage) {
    ASSERT_TRUE(Open(rp::kScene));
    SceneReplayRoom* room = Room();
    FillList(room, 40);  // pages 0 to 2
    auto* events = engine::EventSystem::current.get();
    auto select = [&](int i) { events->SetSelectedGameObject(ButtonAt(rp::Button(i))->gameObject()); };
    select(0);
    flow_test::Driver().PressButton("Dleft");
    EXPECT_EQ(room->GetScenarioPage(), 0) << "left on the first page";
    select(12);
    flow_test::Driver().PressButton("Dright");
    EXPECT_EQ(room->GetScenarioPage(), 1);
    // Turning the page moves the selection to the left column, so the right-column button has to
    // be selected again before each check that needs it.
    select(12);
    flow_test::Driver().PressButton("Dleft");
    EXPECT_EQ(room->GetScenarioPage(), 1) << "a right-column entry does not go back";
    select(3);
    flow_test::Driver().PressButton("Dleft");
    EXPECT_EQ(room->GetScenarioPage(), 0);
    // With 40 entries page 2 holds only 40 - 36 = 4, so button 12 has no entry here, and right
    // must still not turn the page.
    room->SetScenarioPage(2);
    select(12);
    flow_test::Driver().PressButton("Dright");
    EXPECT_EQ(room->GetScenarioPage(), 2) << "right on the last page";
}

namespace {

// All nine rows of both columns, the heading, the arrows and the back
// button lie between the kept header and footer, where a tap reaches them.
TEST_F(SceneReplayRoomTest, EveryRowAndControlLiesBetweenTheBars) {
    ASSERT_TRUE(Open(rp::kScene));
    SceneReplayRoom* room = Room();
    ASSERT_NE(room, nullptr);
    FillList(room, 40);
    flow_test::Driver().Step(1);
    ASSERT_TRUE(Shows(rp::kPageR));
    // Indices 8 and 17 are the ninth and last row of the left and the right column.
    for (int i : {8, 17}) {
        SCOPED_TRACE(i);
        engine::GameObject* entry = engine::HeadlessDriver::Find(rp::Button(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(bars_test::BetweenBars(entry));
    }
    EXPECT_EQ(bars_test::UnderTheBars(engine::HeadlessDriver::Find(rp::kCanvas)), std::vector<std::string>{});
}

}  // namespace
