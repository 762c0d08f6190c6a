// Leaving a story for the title through the in-story system menu, over the
// real hub and the fake server: the story is not reported as finished. The
// same story played to its end is reported once.
#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/Stopover.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPaths.h"
#include "game/story/StoryScene.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using nlohmann::json;
using velq::testing::Reply;

// The story sent by the server: three messages with blank lines between them, each waiting for a
// tap. The tests compare the shown text with these sentences, so both must change together.
const char* kDigest = R"({
  "sideStoryID": "main_digest_01", "characterIDs": ["c01"], "title": "Digest",
  "route1ScenarioData": "【ミナト】\nA quiet side road.\n\n【ミナト】\nThe middle of it.\n\n【ミナト】\nThe end of it.",
  "route1ScenarioDescription": "", "route2ScenarioData": "", "route2ScenarioDescription": "",
  "choice1Item": "", "choice1ScenarioData": "", "choice2Item": "", "choice2ScenarioData": "",
  "choice3Item": "", "choice3ScenarioData": "", "afterChoiceScenarioData": "", "routeChoice": 1
})";

// A story can be reported as finished under any of these paths, so all are watched and not only
// the one for side stories.
const char* kFinishes[] = {"user/scenario/finish", "user/sidestory/finish", "event/scenario/end"};

// Both tests enter through StartStory() and move on with Advance(). They differ in how the story
// ends, and the fake server's list of calls shows whether it was reported.
class MidStoryExitTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
        VELQMainSystem::SaveLoginBonusTime();
        // The unread digest: the hub's pass for home plays it first.
        WithPlayer([](json& p) {
            p["sideStoryGet"]["sideStories"].push_back({{"sideStoryID", Stopover::kDigestID}, {"read", false}});
        });
        // The reply is fixed, so that the text on screen is known in advance.
        server->Route("user/sidestory/start", [](const velq::testing::Call&, velq::testing::Model&) {
            return Reply::Json(json::parse(kDigest));
        });
    }

    // The controller is looked up at each call and not kept, since scenes change during a test.
    // Callers have to expect null.
    ADVManager* Adv() const { return story::FindStoryController(); }
    std::string Shown() const {
        ADVManager* adv = Adv();
        return adv && adv->maintext ? adv->maintext->VisibleText() : "";
    }
    // True when the wait mark is on and input is not disabled, which is when a tap moves the story
    // on.
    bool Waiting() const {
        ADVManager* adv = Adv();
        return adv && adv->messagewait && adv->messagewait->activeSelf() && !adv->inputDisable;
    }

    // The hub's pass for home, through to the digest on the story screen.
    void StartStory() {
        Stopover::nextScene = "MyPage";
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
        // The scene becomes active before its first message is ready for a tap, so both are waited
        // for.
        ASSERT_TRUE(StepUntil([this] { return ActiveName() == "Main" && Waiting(); }, 30))
            << ::testing::PrintToString(loaded);
        ASSERT_EQ(Shown(), "A quiet side road.");
        ASSERT_TRUE(VELQMainSystem::isSideStoryPlay);
        // The calls that led here are dropped, and later checks see only what the story itself
        // reports.
        server->ClearCalls();
    }
    void Advance() {
        engine::HeadlessDriver::QueueTap({960, 540});
        flow_test::Driver().Step(1);
        // Waits for the old message to go. Otherwise a following wait for Waiting() could be met
        // by the message that was just tapped.
        StepUntil([this] { return !Waiting(); }, 5);
    }
    size_t Finishes() const {
        size_t n = 0;
        for (const char* path : kFinishes) n += server->CallsTo(path).size();
        return n;
    }
};

TEST_F(MidStoryExitTest, TheTitleEntryMidStoryReportsNoFinishAndReachesTheTitle) {
    StartStory();
    // An ASSERT inside StartStory() leaves only that function, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    Advance();
    ASSERT_TRUE(StepUntil([this] { return Waiting(); }, 10));
    ASSERT_EQ(Shown(), "The middle of it.");
    // The menu, its title entry, and YES to its question.
    ADVManager* adv = Adv();
    flow_test::Driver().Tap(
        engine::HeadlessDriver::Find(std::string(story::paths::kCanvas) + "/" + story::paths::kMenuButton));
    auto* menu = adv->systemmenuobj ? adv->systemmenuobj->GetComponent<story::SystemMenu>() : nullptr;
    ASSERT_NE(menu, nullptr);
    // The menu slides into place, and its entry is tapped only once the movement has ended.
    ASSERT_TRUE(StepUntil([menu] { return menu->showmovepos && menu->moveposend; }, 5));
    auto* entry = adv->systemmenuobj->transform()->Find(story::systemmenu_paths::kTitle);
    ASSERT_NE(entry, nullptr);
    // The answer is laid ready before the tap that brings up the question.
    answers = {true};
    flow_test::Driver().Tap(entry->gameObject());
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Title"; }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(nextAnswer, 1u) << "the question was asked and answered";
    // The condition is never true, so this runs for the whole time given.
    StepUntil([] { return false; }, 0.5);  // anything late would have arrived
    for (const char* path : kFinishes) EXPECT_TRUE(server->CallsTo(path).empty()) << path;
    EXPECT_FALSE(VELQMainSystem::isSideStoryPlay);
    const auto& road = loaded;
    ASSERT_GE(road.size(), 2u);
    // The last scene loaded is the title, so the one before it shows that the way led through the
    // hub.
    EXPECT_EQ(road[road.size() - 2], "Stopover");
}

TEST_F(MidStoryExitTest, TheSameStoryPlayedToItsEndIsReportedOnce) {
    StartStory();
    ASSERT_FALSE(HasFatalFailure());
    // Two taps bring the second and third messages. The tap after the loop ends the story.
    for (const char* next : {"The middle of it.", "The end of it."}) {
        Advance();
        ASSERT_TRUE(StepUntil([this] { return Waiting(); }, 10));
        ASSERT_EQ(Shown(), next);
    }
    Advance();
    // The digest is the prologue: once reported, the character choice follows.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "SelectCharacter"; }, 30)) << ::testing::PrintToString(loaded);
    StepUntil([] { return false; }, 0.5);
    // The sum over all paths is 1, and the next check ties that one call to the side story path,
    // so no other kind of finish was sent.
    EXPECT_EQ(Finishes(), 1u);
    ASSERT_EQ(server->CallsTo("user/sidestory/finish").size(), 1u);
    EXPECT_EQ(server->CallsTo("user/sidestory/finish")[0].Field("sideStoryID"), Stopover::kDigestID);
}

}  // namespace
