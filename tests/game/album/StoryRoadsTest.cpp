// The mission notice over the mission hub, the route choice after name
// entry, the prologue's end and the character list, by taps, keys and pad,
// against the local server.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/album/AlbumScenes.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryRoadPaths.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"
#include "game/ui/CharaIntroduction.h"
#include "game/ui/CharaIntroductionPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
using velq::testing::Reply;
namespace rp = road_paths;

// Has the same name and calls as the routine in StoryHubTest.cpp. The unnamed namespace keeps the
// two apart when both are linked into one program.
engine::Routine Fetch() {
    co_await flow::Call("user/status", MyWebRequest::OK_RETRY);
    co_await flow::Call("user/story/get", MyWebRequest::OK_RETRY);
    co_await flow::Call("character/get", MyWebRequest::OK_RETRY);
}

// Builds the full path of a control, so that In("A", "B/C") gives "A/B/C".
std::string In(const char* canvas, const std::string& path) { return std::string(canvas) + "/" + path; }

// Returns an empty string both when there is no event system and when nothing is selected. A test
// that expects a name therefore fails cleanly in either case, without touching a null pointer.
std::string Selected() {
    engine::EventSystem* events = engine::EventSystem::current.get();
    engine::GameObject* go = events ? events->currentSelectedGameObject() : nullptr;
    return go ? go->name : "";
}

// How a player works the selected control or a named one.
enum class Way { Tap, Key, Pad };
// Tests loop over this list and run their whole scenario once per way. What one pass leaves in
// static or stored state has to be reset at the top of the next.
constexpr Way kWays[] = {Way::Tap, Way::Key, Way::Pad};
const char* NameOf(Way way) { return way == Way::Tap ? "tap" : way == Way::Key ? "key" : "pad"; }

// Tests drive the real input path: Use sends a tap, key or pad button, Settled waits for the scene
// that should follow, and Selected and TextAt read what the player would see.
class StoryRoadsTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        album::RegisterAlbumScenes();
        ui::RegisterCharaIntroductionScene();
        // Both names get the same empty scene, since the tests look only at which name becomes
        // active and not at what it contains.
        for (const char* stand : {"Main", "DownloadAssets"})
            engine::SceneManager::Register(stand, [](engine::Scene& scene) { scene.CreateRoot("StandIn"); });
        VELQMainSystem::SaveLoginBonusTime();
        VELQMainSystem::storyGauge = 5;
    }

    bool Refresh() {
        engine::Coroutine c = engine::RoutineScheduler::Start(Fetch(), nullptr);
        // The outcome is kept before input is switched on, so that input comes back even if the
        // fetch did not finish in time.
        const bool done = StepUntil([c] { return c.IsDone(); });
        MyWebRequest::SetInputActive(true);  // as the screen that asked would
        return done;
    }

    // Taps the path, or presses the key or pad button on what is selected.
    bool Use(Way way, const std::string& path) {
        // Lets the screen settle first. A key or pad press goes to whatever is selected at that
        // moment, and a new scene may need a frame or two to select something.
        Driver().Step(2);
        switch (way) {
            case Way::Tap: return Driver().Tap(path);
            // For a key or a pad button the path is not used, and true only means that the press
            // was sent. Callers check the selection beforehand and the resulting scene afterwards.
            case Way::Key: Driver().PressKey(engine::KeyCode::Return); return true;
            case Way::Pad: Driver().PressButton("Circle"); return true;
        }
        // Reached only by a value outside the enum, since each of the three ways returns above.
        return false;
    }

    // A scene can be active while the change that brought it is still running, so both conditions
    // are needed before the next input is sent.
    bool Settled(const std::string& scene) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; });
    }

    // A main scenario was just played; the one after it needs 10 mission points.
    void FinishLeadsToAMission() {
        // Replaces the server's own answer: finishing any scenario now leads to sc_mission, with
        // 50 story points reached.
        server->Route("user/scenario/finish", [](const velq::testing::Call&, velq::testing::Model&) {
            return Reply::Json(
                {{"nextScenarios", json::array({{{"scenarioID", "sc_mission"}}})}, {"currentStoryPoint", 50}});
        });
        // Echoes the ID that was asked for, so the record matches whichever scenario is started.
        // With no story points required and 10 mission points required, it is the mission and not
        // the affection that holds the player back.
        server->Route("user/scenario/start", [](const velq::testing::Call& c, velq::testing::Model&) {
            return Reply::Json({{"scenarioID", c.Field("scenarioID")},
                                {"stage", 1},
                                {"story", 3},
                                {"route1RequiredMissionPoint", 10},
                                {"route1RequiredStoryPoint", 0}});
        });
        WithPlayer([](json& p) {
            // Four points are fewer than the ten required, so the mission remains open and the
            // notice has two different numbers to show.
            for (auto& s : p["status"]["scenarioStatus"]) s["currentMissionPoint"] = 4;
        });
        auto start = std::make_shared<VELQMainSystem::ScenarioStart>();
        start->scenarioID = "sc001_004";
        start->requiredTicket = 1;
        // The start record and the finish request both name sc001_004, so they describe one and
        // the same scenario as just played. scenarioFinish_Post is written through, so it must
        // already exist at this point.
        VELQMainSystem::scenarioStart = start;
        VELQMainSystem::scenarioFinish_Post->scenarioID = "sc001_004";
        VELQMainSystem::scenarioFinish_Post->route = 1;
    }

    // The hub's pass after the story, until the mission hub is up under the notice.
    bool PassToTheMission() {
        // The destination is a static value and has to be in place before the stopover is loaded,
        // because the stopover goes on by itself.
        Stopover::nextScene = "Story";
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
        // The mission hub may be active while the stopover is still loaded. Waiting for both keeps
        // a later step from acting in the middle of the change.
        return StepUntil([] {
            return ActiveName() == hub_paths::kMission &&
                   engine::SceneManager::GetSceneByName(Stopover::kSceneName) == nullptr;
        });
    }

    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
};

TEST_F(StoryRoadsTest, TheMissionNoticeShowsThePointsKeepsTheSelectionAndClosesEveryWay) {
    ASSERT_TRUE(Refresh());
    for (Way way : kWays) {
        SCOPED_TRACE(NameOf(way));
        FinishLeadsToAMission();
        // The mark for this mission outlives a pass, so it is deleted to let each way meet the
        // mission as a new one.
        engine::PlayerPrefs::DeleteKey("sc_mission_Mission");
        // The pass before ended on the mission hub. If that were still active, the wait in
        // PassToTheMission could be met at once, before the new pass had even begun.
        engine::SceneManager::LoadScene("Origin");
        ASSERT_TRUE(PassToTheMission());
        // The notice is a scene of its own, loaded beside the mission hub, which stays the active
        // one. That is why it is looked up by name and not through ActiveName.
        ASSERT_NE(engine::SceneManager::GetSceneByName(rp::kMissionScene), nullptr);
        Driver().Step(5);
        StepUntil([] { return false; }, 0.5);  // the hub's one-time tutorial is answered
        EXPECT_EQ(TextAt(In(rp::kMissionCanvas, rp::kMissionRequired)), "10");
        EXPECT_EQ(TextAt(In(rp::kMissionCanvas, rp::kMissionCurrent)), "4");
        // The hub under it took its own first selection; the notice keeps it, and the arrows stay in it.
        EXPECT_EQ(Selected(), "OkButton");
        // One arrow on the keyboard and one direction on the pad are tried. Either could move the
        // selection to a control of the hub below if the notice did not hold it.
        Driver().PressKey(engine::KeyCode::RightArrow);
        Driver().PressButton("Ddown");
        Driver().Step(2);
        EXPECT_EQ(Selected(), "OkButton");
        // The pass itself talks to the server, so the record is emptied here and only calls caused
        // by closing the notice would remain.
        server->ClearCalls();
        ASSERT_TRUE(Use(way, In(rp::kMissionCanvas, rp::kMissionOk)));
        ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetSceneByName(rp::kMissionScene) == nullptr; }, 5));
        Driver().Step(3);
        EXPECT_EQ(ActiveName(), hub_paths::kMission);
        // The hub (or the affection notice the story raised) takes the selection back.
        EXPECT_NE(Selected(), "");
        EXPECT_NE(Selected(), "OkButton");
        EXPECT_TRUE(server->Calls().empty()) << "the notice only tells";
    }
}

// Choose reaches a character the way a player would. Its ASSERT checks end only Choose itself, so
// each test goes on to check the screen that follows.
class RouteSelectTest : public StoryRoadsTest {
protected:
    // Opens the choice as the hub does after name entry, and picks character `no`.
    void Choose(int no, Way way) {
        // The name is set before the scene is loaded, so that it is there when the greeting is
        // built.
        ADVManagerStatics::playername = "ほしぞら";
        engine::SceneManager::LoadScene(rp::kRouteScene);
        Driver().Step(3);
        StepUntil([] { return false; }, 0.3);
        // The first button has to be selected at the start, because the moves below count from it:
        // character 2 takes one move to the right. A tap needs no moves, as it finds its button by
        // path.
        ASSERT_EQ(Selected(), rp::RouteButton(1));
        if (way != Way::Tap)
            for (int i = 1; i < no; ++i) {
                if (way == Way::Key) Driver().PressKey(engine::KeyCode::RightArrow);
                if (way == Way::Pad) Driver().PressButton("Dright");
                // Frames between the presses let each one count as a separate move.
                Driver().Step(2);
            }
        ASSERT_TRUE(Use(way, In(rp::kRouteCanvas, rp::RouteButton(no))));
    }
};

TEST_F(RouteSelectTest, GreetsTheNamedPlayerAndAskesBeforeAnythingIsStored) {
    ASSERT_TRUE(Refresh());
    answers = {false};
    Choose(2, Way::Tap);
    // Waits out the full limit after the answer no, so that a change started by mistake would have
    // time to appear before the checks.
    StepUntil([] { return false; }, 1);
    EXPECT_NE(TextAt(In(rp::kRouteCanvas, rp::kRouteGreeting)).find("ほしぞら"), std::string::npos);
    // The size is asserted before the first entry is read, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_NE(seenDialogs[0].find(VELQMainSystem::GetCharacterData(2)->firstName), std::string::npos);
    EXPECT_EQ(ActiveName(), rp::kRouteScene);
    // Zero is the default passed in, so both checks show that nothing was written for the declined
    // choice.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number", 0), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_selected", 0), 0);
}

TEST_F(RouteSelectTest, TheFirstChoiceEndsThePrologueAndGoesOnToTheDownloadEveryWay) {
    for (Way way : kWays) {
        SCOPED_TRACE(NameOf(way));
        // Every line up to the choice undoes what the last pass left: the choice was stored and
        // the prologue ended. nextAnswer goes back to 0 because the list holds a single answer,
        // already used.
        engine::PlayerPrefs::DeleteKey("velq_chara_selected");
        VELQMainSystem::isPrologue = true;
        // With both records dropped, the choice has to fetch them itself. That makes the two calls
        // checked below appear in every pass and not just in the first.
        VELQMainSystem::characterGet.reset();
        VELQMainSystem::storyGet.reset();
        answers = {true};
        nextAnswer = 0;
        server->ClearCalls();
        Choose(2, way);
        ASSERT_TRUE(Settled(rp::kPrologueEndScene));
        // The records the choice needs were fetched first.
        EXPECT_EQ(CallPaths(), (flow_test::Paths{"user/story/get", "character/get"}));
        EXPECT_EQ(VELQMainSystem::selectCharaNumber, 2);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number", 0), 2);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_season_number", 0), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_selected", 0), 1);
        // The character record is looked up only now, after the fetch, because it was dropped
        // before the choice was made.
        EXPECT_EQ(VELQMainSystem::selectStoryID, VELQMainSystem::GetCharacterData(2)->storyId1st());
        EXPECT_FALSE(VELQMainSystem::isPrologue);
        const std::string name = VELQMainSystem::GetCharacterData(2)->firstName;
        EXPECT_NE(TextAt(In(rp::kPrologueEndCanvas, rp::kPrologueEndMessage)).find(name), std::string::npos);
        Driver().Step(2);
        EXPECT_TRUE(flow_test::InputActive());
        EXPECT_EQ(Selected(), rp::kPrologueEndNext);
        // Emptied so that the list holds only what the Next button loads, and the exact order can
        // be compared: first the stopover, then the download.
        loaded.clear();
        ASSERT_TRUE(Use(way, In(rp::kPrologueEndCanvas, rp::kPrologueEndNext)));
        ASSERT_TRUE(StepUntil([] { return ActiveName() == "DownloadAssets"; }));
        EXPECT_EQ(loaded, (flow_test::Paths{Stopover::kSceneName, "DownloadAssets"}));
    }
}

TEST_F(RouteSelectTest, ALaterChoiceOpensThatStoryWithTheChoiceToReturnTo) {
    ASSERT_TRUE(Refresh());
    // The stored mark is what makes this a later choice. The prologue's end and the download are
    // left out and the hub opens directly.
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    answers = {true};
    Choose(2, Way::Key);
    ASSERT_TRUE(Settled(hub_paths::kStory));
    EXPECT_EQ(VELQMainSystem::selectCharaNumber, 2);
    EXPECT_EQ(VELQMainSystem::selectStoryID, VELQMainSystem::GetCharacterData(2)->storyId1st());
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (flow_test::Paths{rp::kRouteScene}));
}

TEST_F(StoryRoadsTest, TheCharacterChoiceLeadsToTheListAndTheListToTheIntroductionAndBack) {
    ASSERT_TRUE(Refresh());
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    engine::PlayerPrefs::SetInt("velq_prologue_pop2", 1);
    for (Way way : kWays) {
        SCOPED_TRACE(NameOf(way));
        // The return stack is static and would carry entries over from the last pass, yet the
        // check after the first tap needs it to be empty.
        ChangeSceneAsync::returnSceneName.clear();
        engine::SceneManager::LoadScene(select_paths::kScene);
        Driver().Step(3);
        server->ClearCalls();
        // A direct load: nothing asked of the server, nothing on the back stack.
        ASSERT_TRUE(Driver().Tap(In(select_paths::kCanvas, select_paths::kCharaListButton)));
        ASSERT_TRUE(Settled(rp::kCharaListScene));
        EXPECT_TRUE(server->Calls().empty());
        EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
        EXPECT_EQ(TextAt(In(rp::kCharaListCanvas, rp::CharaCard(2) + "/Text")),
                  VELQMainSystem::GetCharacterData(2)->lastName + " " + VELQMainSystem::GetCharacterData(2)->firstName);
        Driver().Step(2);
        EXPECT_EQ(Selected(), rp::kCharaListIntroduction);
        // Only this step is worked in the three ways; the others are taps. The button was selected
        // on arrival, so a key or pad press goes to it.
        ASSERT_TRUE(Use(way, In(rp::kCharaListCanvas, rp::kCharaListIntroduction)));
        ASSERT_TRUE(Settled(chara_intro_paths::kScene));
        // Unlike the step from the choice to the list, this one leaves an entry on the stack, and
        // the header's back button relies on it.
        EXPECT_EQ(ChangeSceneAsync::returnSceneName, (flow_test::Paths{rp::kCharaListScene}));
        // The header's back button goes back through the stack.
        engine::HeadlessDriver::Get<ChangeSceneAsync>("ChangeSceneAsync")->LoadReturnSceneAsync();
        ASSERT_TRUE(Settled(rp::kCharaListScene));
        ASSERT_TRUE(Driver().Tap(In(rp::kCharaListCanvas, rp::kCharaListBack)));
        ASSERT_TRUE(Settled(select_paths::kScene));
    }
}

// Texts on the screen whose lines do not fit their box, so the lines that do not fit are not drawn.
std::vector<std::string> CutTexts(const std::string& canvas) {
    std::vector<std::string> out;
    engine::GameObject* root = engine::HeadlessDriver::Find(canvas);
    // A missing canvas is reported as an entry of its own. Returning an empty list would let a
    // wrong name pass as a screen on which every text fits.
    if (!root) return {canvas + ": missing"};
    root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        // Left out are objects without a text, empty or hidden texts, and those that do not
        // truncate, because only truncation leaves lines undrawn.
        auto* text = go->GetComponent<engine::Text>();
        if (!text || text->text.empty() || !go->activeInHierarchy() ||
            text->verticalOverflow != engine::VerticalWrapMode::Truncate)
            return;
        // Half a unit is allowed for rounding: in a box 40 high, a text needing 40.4 passes and
        // one needing 40.6 is reported.
        if (text->preferredHeight() > t->rect().height + 0.5f) out.push_back(go->name + ": " + text->text);
    });
    return out;
}

// Pictures of the four screens in Japanese and English (build/screens/album/<lang>_<screen>.png);
// every caption fits its box.
TEST_F(StoryRoadsTest, ScreensArePicturedInJapaneseAndEnglish) {
    ASSERT_TRUE(Refresh());
    // Sets up the mission pass before the loop, since both languages use the same routes and
    // points.
    FinishLeadsToAMission();
    VELQMainSystem::selectCharaNumber = 2;
    ADVManagerStatics::playername = "ほしぞら";
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        engine::PlayerPrefs::DeleteKey("sc_mission_Mission");
        // Leaves the screens of the previous language first, so that the wait for the mission hub
        // cannot be met by an old scene.
        engine::SceneManager::LoadScene("Origin");
        ASSERT_TRUE(PassToTheMission());
        Driver().Step(5);
        EXPECT_TRUE(Driver().SaveFrame(prefix + rp::kMissionScene + ".png"));
        // Comparing with an empty list, and not just checking the size, makes a failure print the
        // name and caption of each text that is cut.
        EXPECT_EQ(CutTexts(rp::kMissionCanvas), std::vector<std::string>{});
        for (const char* scene : {rp::kRouteScene, rp::kPrologueEndScene, rp::kCharaListScene}) {
            engine::SceneManager::LoadScene(scene);
            Driver().Step(3);
            EXPECT_TRUE(Driver().SaveFrame(prefix + scene + ".png")) << scene;
            // Relies on each canvas being named after its scene with "Canvas" added. A name that
            // breaks this pattern comes back as missing and fails the check.
            EXPECT_EQ(CutTexts(std::string(scene) + "Canvas"), std::vector<std::string>{}) << scene;
        }
    }
}

}  // namespace
