// The event data screen of event ev02 (routes ev02_st1 50 %, ev02_st2 66 %,
// ev02_st3 100 %, after a prologue that is not listed): the selected route
// and its texts, the progress, gems for mission points, the album jump and
// the end of the event with its keys and back stack.
#include "game/album/StoryAlbum.h"
#include "game/core/widgets/MyScroll.h"
#include "game/events/EventData.h"
#include "game/events/EventDataPaths.h"
#include "game/ui/Thumbnail.h"
#include "tests/game/events/end/EventEndTestSupport.h"

namespace {

namespace paths = events::data_paths;
using economy::ReplenishManager;

// Tests go through Open, or through Enter and Load separately when they must change the fetched
// records before the screen is built from them.
class EventDataTest : public EventEndTest {
protected:
    void SetUp() override {
        EventEndTest::SetUp();
        canvas = paths::kCanvas;
    }

    // Enter comes first because the screen picks its row from the stored route while loading.
    void Open(const std::string& route) {
        Enter(route);
        Load(paths::kScene);
    }

    static EventData* Screen() {
        engine::GameObject* go = engine::GameObject::Find("EventData");
        return go ? go->GetComponent<EventData>() : nullptr;
    }
    // Dereferences the screen without a check, so the data scene must be open when this is called.
    static int Selected() { return Screen()->eventRouteThumnailMyScroll->GetNum(); }
    // Counts only children with a ThumnailScript, so other objects under the content do not add to
    // the number. A missing content object also gives 0.
    static int RowCount() {
        engine::GameObject* content = Find(engine::ui::Join(paths::kCanvas, paths::kContent));
        int rows = 0;
        for (int i = 0; content && i < content->transform()->childCount(); ++i)
            if (content->transform()->GetChild(i)->gameObject()->GetComponent<ThumnailScript>()) ++rows;
        return rows;
    }
};

TEST_F(EventDataTest, TheStoredRouteIsSelectedWithItsProgressOnTheFirstFrame) {
    Open("ev02_st3");
    EXPECT_EQ(RowCount(), 3) << "the prologue is not listed";
    // Row numbers start at 0 and skip the prologue: ev02_st1 is 0, ev02_st2 is 1 and ev02_st3 is
    // 2.
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(TextAt(paths::kProgress), "100%");
    EXPECT_EQ(TextAt(paths::kRoute), "Yuu: Last fireworks");
    EXPECT_EQ(TextAt(paths::kPoint), "499");
    EXPECT_EQ(TextAt(paths::kEndText), Etc(EtcTexts().eventEndPOP));
    KeepFrame("event_data");

    // Selecting another row shows its progress on the next frame.
    Screen()->eventRouteThumnailMyScroll->SetNum(1);
    // The new selection reaches the progress text in a frame update, not inside SetNum, so frames
    // must run before the text is read.
    Frames(2);
    EXPECT_EQ(TextAt(paths::kProgress), "66%");
}

TEST_F(EventDataTest, WithoutAListedStoredRouteTheFirstRowIsSelected) {
    // Three ways to have no usable route: an empty id, a route that exists but is not listed, and
    // an id that no route has. Each falls back to row 0, whose progress is the 50% of ev02_st1.
    for (const char* route : {"", "ev02_prologue", "ev02_gone"}) {
        SCOPED_TRACE(route);
        // Clears what the previous pass stored, so that each pass starts without a chosen route.
        engine::PlayerPrefs::DeleteKey("velq_event_route_id");
        Open(route);
        EXPECT_EQ(Selected(), 0);
        EXPECT_EQ(TextAt(paths::kProgress), "50%");
    }
}

TEST_F(EventDataTest, OnlyThePrologueListsNoRouteAndShowsNoProgress) {
    Enter("ev02_st1");
    auto& routes = VMS::eventStatus->scenarioStatus;
    // Keeps only the first entry, the prologue. The cut must lie between Enter, which fills the
    // status, and Load, which builds the rows from it.
    routes.erase(routes.begin() + 1, routes.end());
    Load(paths::kScene);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(TextAt(paths::kProgress), "0%");
}

TEST_F(EventDataTest, ProgressIsTheIntegerShareOfTheStage) {
    struct Case {
        std::optional<int> story, count;
        // The division rounds down: 2 of 3 gives 200 / 3 = 66 and 1 of 3 gives 33. A missing story
        // counts as 0, and a missing or zero count gives 0% instead of a division by zero.
        const char* text;
    } cases[] = {{2, 3, "66%"},           {1, 3, "33%"}, {5, 5, "100%"},
                 {std::nullopt, 4, "0%"}, {3, 0, "0%"},  {3, std::nullopt, "0%"}};
    for (const Case& c : cases) {
        VMS::EventStatusScenarioStatus route;
        route.story = c.story;
        route.currentStageStoryCount = c.count;
        EXPECT_EQ(EventData::ProgressText(route), c.text);
    }
}

TEST_F(EventDataTest, RefillRedrawsThePointAndNoGemsOpenNothing) {
    Open("ev02_st2");  // 120 mission points
    // The same button is tried twice: with 0 gems the tap opens no refill, with 50 it does. The
    // coin is changed on the client's record, which the button looks at when tapped.
    VMS::userStatus->coin = 0;
    TapOn(paths::kGems);
    Frames();
    EXPECT_FALSE(RefillOpen());
    VMS::userStatus->coin = 50;
    RefillMissionFrom(paths::kGems);
    EXPECT_EQ(server->CallsTo("event/missionpoint/add")[0].Field("eventStoryID"), "ev02_st2");
    // One refill adds one point to the route's 120, and the text follows without the scene being
    // loaded again.
    EXPECT_EQ(TextAt(paths::kPoint), "121");
}

TEST_F(EventDataTest, AlbumOpensOnTheRouteCharactersTab) {
    Open("ev02_st2");  // chara_02
    // Neither tab can be -1 after the jump, so the values checked below must have been written by
    // this tap.
    ScenarioAlbunManager::retTab1No = ScenarioAlbunManager::retTab2No = -1;
    TapOn(paths::kAlbum);
    ASSERT_TRUE(WaitChange());
    EXPECT_EQ(ActiveName(), "ScenarioAlbum");
    EXPECT_EQ(ScenarioAlbunManager::retTab1No, 2);
    EXPECT_EQ(ScenarioAlbunManager::retTab2No, 1);
}

TEST_F(EventDataTest, EndingTheEventForgetsItsKeysAndTheWayBack) {
    Open("ev02_st3");
    engine::PlayerPrefs::SetInt("velq_event_end_after_flag", 1);
    // The stack and the ending mark are filled beforehand. Otherwise finding them empty at the end
    // would not show that ending the event clears them.
    ChangeSceneAsync::returnSceneName = {"MyPage", "EventMain"};
    TapOn(paths::kEnd);
    Frames();
    EXPECT_TRUE(Shown(paths::kEndPOP));
    KeepFrame("event_data_end");
    server->ClearCalls();
    TapOn(paths::kEndYes);
    // The keys and the stack are checked only after the change to Event has finished, so clearing
    // that happens along the way is included.
    ASSERT_TRUE(
        Driver().StepUntilWithin([] { return ActiveName() == "Event" && !ChangeSceneAsync::isProcessing; }, 15));
    const auto calls = server->CallsTo("event/end");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("eventID"), "ev02");
    EXPECT_EQ(calls[0].Field("lang"), "ja");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_route_id"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_end_after_flag"));
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
    EXPECT_EQ(PlayerRecord("eventEnd")["endedEventIDs"], nlohmann::json::array({"ev02"}));
}

TEST_F(EventDataTest, ARefusedEndKeepsTheEvent) {
    Open("ev02_st3");
    ChangeSceneAsync::returnSceneName = {"EventMain"};
    // The server no longer counts the player in the event.
    server->WithModel([](velq::testing::Model& m) { m.data["players"][0]["eventGet"]["events"][0]["status"] = 2; });
    TapOn(paths::kEnd);
    TapOn(paths::kEndYes);
    ASSERT_TRUE(AnswerDialog(false));
    // Input coming back marks the end of the refused request. Only from then on does an unchanged
    // scene, key and stack show that the refusal left them alone.
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return InputActive(); }, 10));
    // A few more frames give a wrongly started scene change time to show itself.
    Frames(3);
    EXPECT_EQ(ActiveName(), paths::kScene);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_event_route_id", ""), "ev02_st3");
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, std::vector<std::string>{"EventMain"});
}

TEST_F(EventDataTest, TheServerKeepsTheEndOnceAndReportsTheEndingsSeen) {
    Enter("ev02_st3");
    // The normal ending is among the endings the player has seen.
    const auto& ends = VMS::eventEndGet->eventStories.back().ends;
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_FALSE(ends[0].cleared);
    EXPECT_TRUE(ends[1].cleared);
    ASSERT_TRUE(Fetch("event/reward/status", true));
    ASSERT_EQ(VMS::eventRewardStatus->rewardResults.size(), 2u);
    EXPECT_EQ(VMS::eventRewardStatus->rewardResults[0].rewardStatus, "locked");
    EXPECT_EQ(VMS::eventRewardStatus->rewardResults[1].rewardStatus, "cleard");

    EXPECT_TRUE(Fetch("event/end", true));
    // Repeating the request must succeed without adding a second ev02 to the ended list, which the
    // next check compares as a whole.
    EXPECT_TRUE(Fetch("event/end", true)) << "leaving again is accepted";
    EXPECT_EQ(PlayerRecord("eventEnd")["endedEventIDs"], nlohmann::json::array({"ev02"})) << "and kept once";
    EXPECT_EQ(PlayerRecord("eventStatus")["status"], "closed");
    EXPECT_TRUE(Fetch("event/end/get", true));
    // Both records have to change. Renaming the event removes the player's membership in ev02, and
    // emptying the ended list keeps the request from being accepted as a repeated leave.
    server->WithModel([](velq::testing::Model& m) {
        auto& player = m.data["players"][0];
        player["eventGet"]["events"][0]["eventID"] = "ev09";
        player["eventEnd"]["endedEventIDs"] = nlohmann::json::array();
    });
    EXPECT_FALSE(Fetch("event/end", true)) << "an event the player never joined";
    EXPECT_FALSE(Fetch("event/end/get", true));
}

}  // namespace
