// The story hub and the character choice against the local server: the
// start checks (route, affection, gauge), the mission clear, the prologue
// skip and the season rules.
#include "engine/ui/Selectable.h"
#include "game/album/AlbumScenes.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryManager.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using nlohmann::json;
namespace hp = hub_paths;
namespace sp = select_paths;

// Each call is awaited, so the next one goes out only after the one before has ended. Refresh
// starts this routine and steps until it is done.
engine::Routine Fetch() {
    co_await flow::Call("user/status", MyWebRequest::OK_RETRY);
    co_await flow::Call("user/story/get", MyWebRequest::OK_RETRY);
    co_await flow::Call("character/get", MyWebRequest::OK_RETRY);
}

// Tests follow one pattern: shape the server's model, open the hub with OpenHub, press with
// PressAndSettle, then judge by the active scene, the dialogs seen and the calls the server
// received. The model has to be changed before OpenHub, because that is where the records are
// fetched.
class StoryHubTest : public flow_test::FlowTest {
protected:
    // The values set here are static or stored, so they are put in place before each test. A gauge
    // of 5 covers the ticket needs used below (1 and 3). A test that is about the gauge or the
    // prologue overrides them afterwards.
    void SetUp() override {
        FlowTest::SetUp();
        album::RegisterAlbumScenes();
        // A scene with a single root object stands for the story player. Reaching "Main" is enough
        // to prove that a start went through.
        engine::SceneManager::Register("Main", [](engine::Scene& scene) { scene.CreateRoot("StoryStandIn"); });
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
        VELQMainSystem::SaveLoginBonusTime();
        VELQMainSystem::selectCharaNumber = 1;
        VELQMainSystem::storyGauge = 5;
    }

    // The next scenario of story st001 as the world gives it.
    void NextScenario(const json& fields) {
        // The whole sc001_004 record is replaced, so a field from an earlier case does not linger:
        // route2ScenarioData is gone once the next case leaves it out. storyID and next are
        // written after the copy and therefore win over the same keys in fields.
        server->WithModel([&](velq::testing::Model& m) {
            json scenario = fields;
            scenario["storyID"] = "st001";
            scenario["next"] = json::array();
            m.data["scenarios"]["sc001_004"] = scenario;
        });
    }

    // The routine runs only while frames are stepped, so the wait is what drives it. The result is
    // false if it does not finish within the limit, and OpenHub then stops before changing the
    // scene.
    bool Refresh() {
        engine::Coroutine c = engine::RoutineScheduler::Start(Fetch(), nullptr);
        return StepUntil([c] { return c.IsDone(); });
    }

    // The hub opened by the scene change, as the home screen opens it.
    bool OpenHub() { return Refresh() && Change(hp::kStory) && ActiveName() == hp::kStory; }

    // Returns false for a missing or inactive button, and otherwise presses without waiting for
    // any effect. Whether the button is interactable is not checked here, so the season test can
    // press a disabled one and then see that nothing came of it.
    bool Press(const std::string& path) {
        auto* b = engine::HeadlessDriver::Get<engine::Button>(path);
        if (!b || !b->gameObject()->activeInHierarchy()) return false;
        b->Press();
        return true;
    }

    // Presses and steps until no change runs and nothing is asked.
    bool PressAndSettle(const std::string& path) {
        if (!Press(path)) return false;
        // Right after the press neither a scene change nor a dialog need have begun, and the wait
        // below could end at once. Two frames give the press time to take hold.
        flow_test::Driver().Step(2);
        return StepUntil([] { return !ChangeSceneAsync::isProcessing && !MyDialog::Instance()->GetShowDialog(); });
    }

    // A path that does not exist gives false just as a hidden object does. A negative check
    // therefore means most where another check shows that the same kind of path can be found.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(path);
        return go && go->activeInHierarchy();
    }
};

// Each case fails at a different check, and the scene that opens tells which one it was. A need of
// 50 is more than the player's 40 points, and a missing requirement also leads to the affection
// screen. For the gauge, 2 against a ticket need of 3 stays on the hub, while exactly 3 is enough.
TEST_F(StoryHubTest, StartingTheNextScenarioPassesTheRouteAffectionAndGaugeChecks) {
    struct Case {
        const char* name;
        json fields;
        int gauge;
        const char* opens;
    } cases[] = {
        {"route not chosen", {{"route2ScenarioData", "second"}, {"route1RequiredStoryPoint", 0}}, 5, hp::kSelectRoute},
        {"affection short", {{"route1RequiredStoryPoint", 50}}, 5, hp::kMissionAffection},
        {"affection absent", json::object(), 5, hp::kMissionAffection},
        {"not enough gauge", {{"route1RequiredStoryPoint", 0}, {"requiredTicket", 3}}, 2, hp::kStory},
        {"every check passes", {{"route1RequiredStoryPoint", 0}, {"requiredTicket", 3}}, 3, "Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json fields = c.fields;
        // No case asks for mission points, so the mission check cannot decide the outcome in place
        // of the one being tested.
        fields["route1RequiredMissionPoint"] = 0;
        NextScenario(fields);
        VELQMainSystem::storyGauge = c.gauge;
        // The dialogs seen pile up across cases, and the refill case compares the entire list, so
        // it has to start empty.
        seenDialogs.clear();
        ASSERT_TRUE(OpenHub());
        // The caption contains the scenario's ID, which shows that the hub took up sc001_004
        // before the start button is tried.
        EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(std::string(hp::kCanvas) + "/" + hp::kNextStoryText)->text,
                  "Scenario sc001_004");
        // Opening the hub has already made calls. Clearing them here leaves only what the press
        // causes.
        server->ClearCalls();
        ASSERT_TRUE(PressAndSettle(std::string(hp::kCanvas) + "/" + hp::kStartButton));
        EXPECT_EQ(ActiveName(), c.opens);
        EXPECT_TRUE(flow_test::InputActive());
        if (std::string(c.opens) == hp::kStory) {  // the refill is offered instead: not there yet
            EXPECT_EQ(seenDialogs, (flow_test::Paths{"Refilling with gems is not available yet."}));
            EXPECT_TRUE(server->CallsTo("user/scenario/start").empty());
        }
    }
}

// The question about reading again is for a story read to its end; a story
// just begun has no status yet and starts at once.
TEST_F(StoryHubTest, OnlyAStoryReadToItsEndAsksBeforeItIsReadAgain) {
    const std::string reread = "Reading the story from the beginning resets only affection.";
    struct Case {
        const char* name;
        bool begun;
        std::vector<std::string> asked;
        const char* opens;
    } cases[] = {
        {"not begun", false, {}, "Main"},
        {"read to its end", true, {reread}, hp::kStory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All point requirements are zero and one ticket is within the gauge of 5, so the question
        // about reading again is the only thing left that can hold the start back.
        server->WithModel([](velq::testing::Model& m) {
            m.data["scenarios"]["sc001_001"] = {{"storyID", "st001"},
                                                {"stage", 1},
                                                {"story", 1},
                                                {"requiredTicket", 1},
                                                {"route2RequiredStoryPoint", 0},
                                                {"route2RequiredMissionPoint", 0},
                                                {"route1RequiredStoryPoint", 0},
                                                {"route1RequiredMissionPoint", 0},
                                                {"next", json::array()}};
        });
        // Rebuilds the status list and passes the other stories through unchanged. When the story
        // is not begun, the st001 entry is dropped altogether. When it is read to its end, the
        // entry stays but its nextScenarios is empty, and that difference is what the hub goes by.
        WithPlayer([&](json& p) {
            json kept = json::array();
            for (auto& s : p["status"]["scenarioStatus"]) {
                if (s["storyID"] != "st001") {
                    kept.push_back(s);
                } else if (c.begun) {
                    s["nextScenarios"] = json::array();
                    kept.push_back(s);
                }
            }
            p["status"]["scenarioStatus"] = kept;
        });
        seenDialogs.clear();
        // The question is answered with no, so the second case must remain on the hub. In the
        // first case no dialog comes up and the answer goes unused.
        answers = {false};
        ASSERT_TRUE(OpenHub()) << ActiveName() << " " << ::testing::PrintToString(seenDialogs);
        // Confirms that the setup reached the client: no status at all for a story not begun, a
        // status for one read to its end. Without this the checks below could pass for the wrong
        // reason.
        ASSERT_EQ(VELQMainSystem::GetCurrentScenarioStatus() != nullptr, c.begun);
        ASSERT_TRUE(PressAndSettle(std::string(hp::kCanvas) + "/" + hp::kStartButton));
        EXPECT_EQ(seenDialogs, c.asked);
        EXPECT_EQ(ActiveName(), c.opens);
        EXPECT_TRUE(flow_test::InputActive());
    }
}

TEST_F(StoryHubTest, TheAffectionScreenOffersTheRefillUntilThePointsAreReached) {
    // The player has 40 points and the route needs 50. The 10 missing points are why the play
    // button stays hidden and the refill takes its place.
    NextScenario({{"route1RequiredStoryPoint", 50}, {"route1RequiredMissionPoint", 0}});
    ASSERT_TRUE(OpenHub());
    ASSERT_TRUE(PressAndSettle(std::string(hp::kCanvas) + "/" + hp::kStartButton));
    ASSERT_EQ(ActiveName(), hp::kMissionAffection);
    const std::string canvas = std::string(hp::kCanvas) + "/";
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(canvas + hp::kNormalRequired)->text, "50");
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(canvas + hp::kCurrentValue)->text, "40");
    EXPECT_FALSE(Shown(canvas + hp::kNormalButton));
    EXPECT_TRUE(Shown(canvas + hp::kNormalRefill));
    // The back control returns to the hub it came from.
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (flow_test::Paths{hp::kStory}));
}

TEST_F(StoryHubTest, TheRouteChoiceStartsTheReachedRouteAndPlaysIt) {
    NextScenario({{"route2ScenarioData", "second"},
                  {"route1RequiredStoryPoint", 20},
                  {"route2RequiredStoryPoint", 60},
                  {"route1RequiredMissionPoint", 0}});
    ASSERT_TRUE(OpenHub());
    ASSERT_TRUE(PressAndSettle(std::string(hp::kCanvas) + "/" + hp::kStartButton));
    ASSERT_EQ(ActiveName(), hp::kSelectRoute);
    const std::string canvas = std::string(hp::kCanvas) + "/";
    // 40 points: the normal route (20) is open, the happy one (60) offers the refill.
    EXPECT_TRUE(Shown(canvas + hp::kNormalButton));
    EXPECT_FALSE(Shown(canvas + hp::kNormalRefill));
    EXPECT_FALSE(Shown(canvas + hp::kHappyButton));
    EXPECT_TRUE(Shown(canvas + hp::kHappyRefill));
    ASSERT_TRUE(PressAndSettle(canvas + hp::kNormalButton));
    EXPECT_EQ(ActiveName(), "Main");
    // The normal route is number 1. The choice is kept on the shared scenarioStart record, so it
    // can still be read after the scene has changed to "Main".
    EXPECT_EQ(VELQMainSystem::scenarioStart->routeChoice, 1);
}

TEST_F(StoryHubTest, AMissionIsClearedOnceItsPointsAreReached) {
    // The order matters: the pass with 20 leaves the mission waiting, and the pass with 10 ends
    // with the clear screen open, which the steps after the loop then close.
    for (int required : {20, 10}) {
        SCOPED_TRACE(required);
        NextScenario({{"route1RequiredStoryPoint", 0}, {"route1RequiredMissionPoint", required}});
        // The stored mark is 1 while a mission is waiting and becomes 2 once it is cleared. It is
        // put back to 1 in each pass so that both begin alike.
        engine::PlayerPrefs::SetInt("sc001_004_Mission", 1);
        // OpenHub reports false when the hub hands over to the mission screen, since it expects
        // the hub to be active. That outcome is accepted here too, and the next line insists on
        // the mission screen.
        ASSERT_TRUE(OpenHub() || ActiveName() == hp::kMission);
        ASSERT_EQ(ActiveName(), hp::kMission);
        // The result is ignored on purpose. For 20 points the condition does not come true and the
        // whole limit runs out, which gives a wrong clear the time to show itself.
        StepUntil([] { return ActiveName() == hp::kMissionClear; }, 2);
        // 10 mission points: the mission of 20 waits, the one of 10 is cleared.
        const bool cleared = required == 10;
        EXPECT_EQ(ActiveName(), cleared ? hp::kMissionClear : hp::kMission);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("sc001_004_Mission", 0), cleared ? 2 : 1);
        // The hub is loaded again only behind a cleared mission. While the mission is waiting,
        // there is no hub scene.
        EXPECT_EQ(engine::SceneManager::GetSceneByName(hp::kStory) != nullptr, cleared);
    }
    ASSERT_TRUE(Press(std::string(hp::kMissionClearCanvas) + "/Shade/" + hp::kMissionClearClose));
    // The clear screen and the mission scene go away over several frames, so the active scene is
    // judged only after the mission scene is unloaded.
    StepUntil([] { return engine::SceneManager::GetSceneByName(hp::kMission) == nullptr; }, 2);
    EXPECT_EQ(ActiveName(), hp::kStory);
}

TEST_F(StoryHubTest, ThePrologueSkipFinishesTheCommonStoryThenOpensTheCharacterChoice) {
    server->WithModel([](velq::testing::Model& m) {
        // The three records are assigned whole first and linked afterwards; the other way round,
        // the assignment would wipe the links. The chain runs cm_01, cm_02, cm_03, and the empty
        // list on cm_03 marks the end where the skip has to stop.
        for (const char* id : {"cm_01", "cm_02", "cm_03"}) m.data["scenarios"][id] = {{"storyID", "main_story_common"}};
        m.data["scenarios"]["cm_01"]["next"] = {"cm_02"};
        m.data["scenarios"]["cm_02"]["next"] = {"cm_03"};
        m.data["scenarios"]["cm_03"]["next"] = json::array();
        // The player stands at cm_01. The outermost braces of the nextScenarios value make it an
        // array with one object in it; with one pair fewer it would be a plain object.
        m.data["players"][0]["status"]["scenarioStatus"].push_back({{"storyID", "main_story_common"},
                                                                    {"currentStoryPoint", 0},
                                                                    {"nextScenarios", {{{"scenarioID", "cm_01"}}}}});
    });
    VELQMainSystem::isPrologue = true;
    // Starts from 2 so that the 1 expected at the end proves the skip reset the choice, instead of
    // merely matching the value from SetUp.
    VELQMainSystem::selectCharaNumber = 2;
    ASSERT_TRUE(OpenHub());
    const std::string skip = std::string(hp::kCanvas) + "/" + hp::kSkipButton;
    ASSERT_TRUE(Shown(skip));
    server->ClearCalls();
    ASSERT_TRUE(Press(skip));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == sp::kScene && !ChangeSceneAsync::isProcessing; }));
    // ID and route are joined into one text per call, for example "cm_01/1". One comparison then
    // checks the order, the route and that no scenario was finished twice.
    std::vector<std::string> finished;
    for (const auto& c : server->Calls())
        if (c.path == "user/scenario/finish") finished.push_back(c.Field("scenarioID") + "/" + c.Field("route"));
    EXPECT_EQ(finished, (flow_test::Paths{"cm_01/1", "cm_02/1", "cm_03/1"}));
    // This is a lower bound, one status call for each finished scenario, and further refreshes are
    // allowed. The calls made while opening the hub were cleared before the press.
    EXPECT_GE(server->CallsTo("user/status").size(), 3u);
    EXPECT_EQ(VELQMainSystem::selectCharaNumber, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number", 0), 1);
}

TEST_F(StoryHubTest, ThePrologueHidesNoSkipOutsideIt) {
    // The skip test finds this same button with the flag on, so its absence here comes from the
    // flag and not from a wrong path.
    VELQMainSystem::isPrologue = false;
    ASSERT_TRUE(OpenHub());
    EXPECT_FALSE(Shown(std::string(hp::kCanvas) + "/" + hp::kSkipButton));
}

// Builds on the hub fixture because a choice ends in the hub. Choose contains ASSERT checks, which
// is why it returns void; a failure there leaves Choose but not the test that called it.
class SelectCharacterTest : public StoryHubTest {
protected:
    // Opens the choice, picks character no and answers the season dialog.
    void Choose(int no, const char* season) {
        engine::SceneManager::LoadScene(sp::kScene);
        flow_test::Driver().Step(3);
        AnswerDialogs();  // the first visit's notice
        // More than one dialog may come up, and one left open would stand in front of the
        // character buttons. Answering goes on during the wait until none is shown.
        StepUntil([] { return !MyDialog::Instance()->GetShowDialog(); }, 5, [this] { AnswerDialogs(); });
        ASSERT_TRUE(Press(std::string(sp::kCanvas) + "/" + sp::CharaButton(no)));
        ASSERT_TRUE(StepUntil([] {
            return engine::HeadlessDriver::Find(std::string("SelectSeasonDialog/") + sp::kSeason1st) != nullptr;
        }));
        // Read before the season is pressed, as the dialog may be gone afterwards. A missing
        // button and one that is not interactable both count as not offered.
        auto* second = engine::HeadlessDriver::Get<engine::Button>(std::string("SelectSeasonDialog/") + sp::kSeason2nd);
        secondOffered = second && second->interactable();
        ASSERT_TRUE(Press(std::string("SelectSeasonDialog/") + season));
    }
    bool secondOffered = false;
};

TEST_F(SelectCharacterTest, TheSecondSeasonNeedsAClearedHappyEndingAndALanguageWithItsContent) {
    ASSERT_TRUE(Refresh());
    Config::SetLanguageType(Config::Japanese);
    Choose(1, sp::kSeason2nd);
    EXPECT_FALSE(secondOffered);  // nothing cleared: the button does not answer
    // The condition is never true, so the full limit passes while any dialog is answered. Only
    // then do the unchanged scene and the unset season mean that the press did nothing.
    StepUntil([] { return false; }, 1, [this] { AnswerDialogs(); });
    EXPECT_EQ(ActiveName(), sp::kScene);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_season_number", 0), 0);
}

// SetUp has stored velq_chara_selected as 1, which makes this a later choice and not the first. It
// therefore goes to the hub, and the choice scene is put on the stack to return to.
TEST_F(SelectCharacterTest, ALaterFirstSeasonChoiceOpensTheHubWithTheChoiceToReturnTo) {
    ASSERT_TRUE(Refresh());
    answers = {true};
    Choose(2, sp::kSeason1st);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == hp::kStory && !ChangeSceneAsync::isProcessing; }));
    EXPECT_EQ(VELQMainSystem::selectCharaNumber, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number", 0), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_season_number", 0), 1);
    EXPECT_EQ(VELQMainSystem::selectStoryID, "st002");
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (flow_test::Paths{sp::kScene}));
}

TEST_F(SelectCharacterTest, TheFirstChoiceDuringThePrologueGoesToTheDownloadThroughTheHub) {
    ASSERT_TRUE(Refresh());
    VELQMainSystem::isPrologue = true;
    answers = {true};
    engine::SceneManager::Register("DownloadAssets", [](engine::Scene& s) { s.CreateRoot("DownloadStandIn"); });
    Choose(1, sp::kSeason1st);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "DownloadAssets"; }));
    EXPECT_FALSE(VELQMainSystem::isPrologue);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_selected", 0), 1);
    // The stopover is only passed through and is no longer active at the end, so the list of
    // loaded scenes is searched for it.
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), Stopover::kSceneName) != loaded.end(), true);
}

TEST_F(SelectCharacterTest, KoreanOffersNoFifthOrSixthCharacter) {
    Config::SetLanguageType(Config::Korean);
    engine::SceneManager::LoadScene(sp::kScene);
    flow_test::Driver().Step(2);
    // The fourth button is visible, which shows that the paths are right and that the fifth and
    // sixth are missing because of the language.
    EXPECT_TRUE(Shown(std::string(sp::kCanvas) + "/" + sp::CharaButton(4)));
    EXPECT_FALSE(Shown(std::string(sp::kCanvas) + "/" + sp::CharaButton(5)));
    EXPECT_FALSE(Shown(std::string(sp::kCanvas) + "/" + sp::CharaButton(6)));
}

}  // namespace

namespace {

// Pictures of every screen of the hub and the choice in Japanese and English
// (build/screens/album/<lang>_<screen>.png).
TEST_F(StoryHubTest, ScreensArePicturedInJapaneseAndEnglish) {
    ASSERT_TRUE(Refresh());
    // The scenes below are loaded directly and not reached through the hub, so the record a start
    // would leave behind is filled in by hand. The affection of 40 lies between the route needs of
    // 20 and 60, so the route screen has one route reached and one not.
    auto start = std::make_shared<VELQMainSystem::ScenarioStart>();
    start->scenarioID = "sc001_004";
    start->title = "港の朝 / Harbour Morning";
    start->route1RequiredStoryPoint = 20;
    start->route2RequiredStoryPoint = 60;
    start->route1RequiredMissionPoint = 20;
    VELQMainSystem::scenarioStart = start;
    VELQMainSystem::beforeAffection = 25;
    VELQMainSystem::nowAffection = 40;
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        // The character choice comes last because the season dialog pictured after the loop is
        // opened from it.
        for (const char* scene : {hp::kStory, hp::kSelectRoute, hp::kSelectEnd, hp::kMission, hp::kMissionAffection,
                                  hp::kMissionClear, sp::kScene}) {
            // The flag is static and is set again for each scene, so that it is on for the mission
            // screen and off for those that follow.
            VELQMainSystem::isShowAffectionPOP = std::string(scene) == hp::kMission;
            engine::SceneManager::LoadScene(scene);
            flow_test::Driver().Step(3);
            EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + scene + ".png")) << scene;
            // The picture is taken first, then open dialogs are answered for a moment so that they
            // do not carry over into the next scene's picture.
            StepUntil([] { return false; }, 0.5, [this] { AnswerDialogs(); });
        }
        ASSERT_TRUE(Press(std::string(sp::kCanvas) + "/" + sp::CharaButton(1)));
        ASSERT_TRUE(StepUntil([] { return engine::HeadlessDriver::Find("SelectSeasonDialog") != nullptr; }));
        flow_test::Driver().Step(2);
        EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + "SelectSeasonDialog.png"));
    }
}

}  // namespace
