// A main story fetched from the fake game server, converted, played with
// taps through its choice to the end; the finish record it leaves is what
// the hub scene will report.
#include <nlohmann/json.hpp>

#include "StoryTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/net/StepFrames.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

// Exists only to have something to start the request's coroutine on.
class Host : public engine::MonoBehaviour {};

// In a raw string the "\n" stays as two characters, and the JSON parser turns it into a line
// break. The empty line in the first route separates its two pages, which the test steps through
// one at a time.
const char* kStoryRecord = R"({
  "scenarioID": "sc_e2e_01", "storyID": "story_chara01", "title": "Harbour",
  "stage": 1, "story": 2, "requiredTicket": 1,
  "route1ScenarioData": "【ミナト】\nThe ferry is late again.\n\n【ミナト】\nWhere shall we wait?",
  "route1ScenarioDescription": "", "route2ScenarioData": "",
  "choice1Item": "The cafe", "choice1ScenarioData": "【ミナト】\nCoffee it is.", "choice1GetStoryPoint": 5,
  "choice2Item": "The pier", "choice2ScenarioData": "【ミナト】\nWind and gulls, then.", "choice2GetStoryPoint": 3,
  "choice3Item": "Home", "choice3ScenarioData": "【ミナト】\nAnother day.", "choice3GetStoryPoint": -2,
  "afterChoiceScenarioData": "【ミナト】\nThe ferry horn sounds.",
  "readRoute1": false, "readRoute2": false
})";

TEST_F(StoryTest, MainStoryFromTheServerPlaysThroughItsChoiceToTheFinishRecord) {
    velq::testing::FakeGameServer server;
    // Any other scenario gets an error reply, so a form field sent wrongly shows up as a failed
    // request and not as a story that happens to play.
    server.Route("user/scenario/start", [](const velq::testing::Call& call, velq::testing::Model&) {
        if (call.Field("scenarioID") != "sc_e2e_01") return velq::testing::Reply::Error(400, "scenario not open");
        return velq::testing::Reply::Json(nlohmann::json::parse(kStoryRecord));
    });
    ASSERT_TRUE(server.Start());
    // The address is taken from the running server, and the token set here is the one expected in
    // the recorded call below.
    VELQMainSystem::apiURL = server.apiUrl();
    VELQMainSystem::userToken = "token-e2e";

    // The story screen's start call.
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("scenarioID", "sc_e2e_01");
    bool done = false;
    // The flag takes the request's own result, so a failed request leaves it false and the wait
    // below runs out after its limit. The lambda holds a reference to a local, which has to
    // outlive the request.
    host->StartCoroutine(MyWebRequest::Post("user/scenario/start", MyWebRequest::OK, form, true, std::nullopt,
                                            std::nullopt, [&done](bool ok, long) { done = ok; }));
    // The reply arrives in real time, however fast frames are stepped.
    ASSERT_TRUE(engine::StepFramesUntil([&] { return done; }, 20.0));
    ASSERT_TRUE(VELQMainSystem::scenarioStart);
    ASSERT_EQ(server.CallsTo("user/scenario/start").size(), 1u);
    EXPECT_EQ(server.CallsTo("user/scenario/start")[0].token, "token-e2e");
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);

    // Set before the scene is loaded and checked again at the very end, where it must have become
    // the hub's next scene.
    ADVManager::returnScene = "StorySelectEnd";
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "The ferry is late again.");
    EXPECT_EQ(Speaker(), "ミナト");
    // Converting the record left a fresh finish record for this scenario.
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->scenarioID, "sc_e2e_01");
    // No choice has been made yet; the field must be absent, not zero.
    EXPECT_FALSE(VELQMainSystem::scenarioFinish_Post->choice.has_value());
    Advance();
    EXPECT_EQ(Shown(), "Where shall we wait?");
    input->Tap();
    // The tap leads to the choice panel and not to another line of text, so both the flag and the
    // panel itself are waited for, up to 600 steps.
    ASSERT_TRUE(driver.StepUntil([this] { return ADVManager::select && adv->SelectPanel(); }, 600));
    driver.Step(2);

    engine::GameObject* panel = adv->SelectPanel();
    // Button names count from 0 while the finish record counts from 1: "SelectButton1" shows the
    // second item, "The pier", and tapping it is recorded as choice 2.
    auto* second = panel->transform()->Find("SelectButton1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Find("Text")->gameObject()->GetComponent<engine::Text>()->text, "The pier");
    engine::Vector2 c[4];
    second->GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle of the button.
    input->Tap((c[0] + c[2]) * 0.5f);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "Wind and gulls, then.");
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->choice, 2);
    Advance();
    EXPECT_EQ(Shown(), "The ferry horn sounds.");
    // Server choices carry no character index: trust stays as it was.
    EXPECT_EQ(ADVManager::trustPoint, ADVManagerStatics::TrustArray{});
    Advance();

    // The last tap passed the end of the text. The return scene is now handed to the hub, and the
    // record still holds the scenario and the choice made on the way.
    EXPECT_EQ(story::StoryExit::nextScene, "StorySelectEnd");
    EXPECT_TRUE(story::StoryExit::nowloading);
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->scenarioID, "sc_e2e_01");
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->choice, 2);
    server.Stop();
}

}  // namespace
