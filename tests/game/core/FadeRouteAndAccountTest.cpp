// Behaviours that no other test pinned down: the fade component's delay and
// loop, the positive answers of the event-route queries, the story-ended
// branch of the scenario-finish decoder, the replies that are not kept, and
// the tutorial-hint reset by its stored key names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/AlphaMotion.h"
#include "game/core/ApiCatalogue.h"
#include "game/core/Config.h"
#include "game/core/DialogHelper.h"
#include "game/core/ReplyDecoders.h"
#include "game/core/VELQMainSystem.h"
#include "tests/game/core/CoreTestSupport.h"

using engine::PlayerPrefs;
using VMS = VELQMainSystem;

namespace {

// --- the fade component ---------------------------------------------------------------------

class AlphaMotionTest : public ::testing::Test {
protected:
    // upDateStop is a static flag that a running show raises. Clearing it here keeps a fade left
    // half way from changing what the next test sees.
    void TearDown() override { Config::upDateStop = false; }

    // An image (and a group when both are driven) with the fade, set up like a
    // template object: fields first, then creation and enabling.
    AlphaMotion* Fade(uint8_t type, float start, bool group = false) {
        // Callers set delay, addalpha and the loop range on the returned component, before their
        // first Step. The start alpha is put on the image, and on the group if there is one, so
        // the fade finds it when it is enabled.
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("Faded");
        obj->AddComponent<engine::Image>()->color.a = start;
        if (group) obj->AddComponent<engine::CanvasGroup>()->alpha = start;
        auto* m = obj->AddComponent<AlphaMotion>();
        m->motiontype = type;
        m->_image = true;
        m->_canvasgroup = group;
        return m;
    }
    static float ImageAlpha(AlphaMotion* m) { return m->GetComponent<engine::Image>()->color.a; }
    static float GroupAlpha(AlphaMotion* m) { return m->GetComponent<engine::CanvasGroup>()->alpha; }

    // One Step is one update of the fade, so these tests count in steps and not in seconds.
    engine::HeadlessDriver driver;
};

// The first step after enabling never moves, so delays 0 and 1 both start moving on step 2. From
// there the rule is delay plus one: delay 2 moves on step 3 and delay 5 on step 6. Pausing through
// upDateStop begins with the first movement, not with the enabling.
TEST_F(AlphaMotionTest, TheShowStartsOnStepDelayPlusOne) {
    struct Case {
        int delay;
        int firstMovingStep;
    };
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{5, 6}}) {
        AlphaMotion* m = Fade(AlphaMotion::SHOW, 0.0f);
        m->delay = c.delay;
        m->addalpha = 0.25f;
        driver.Step(c.firstMovingStep - 1);
        EXPECT_FLOAT_EQ(ImageAlpha(m), 0.0f) << "delay " << c.delay;
        EXPECT_FALSE(Config::upDateStop) << "delay " << c.delay;
        driver.Step();
        EXPECT_FLOAT_EQ(ImageAlpha(m), 0.25f) << "delay " << c.delay;
        EXPECT_TRUE(Config::upDateStop) << "delay " << c.delay;
        // The cases share one driver, so the fade just checked is switched off before the next is
        // built. The next case again expects upDateStop to be false until its own first move.
        m->gameObject()->SetActive(false);
    }
}

// With delay 3, steps 1 to 3 wait and steps 4 and 5 add 0.25 each, giving 0.5. Enabling again puts
// the alpha back to 0 and restarts the count, so three more steps pass without change and the
// fourth gives 0.25. A delay counted once per object would move at once here.
TEST_F(AlphaMotionTest, EveryEnablingWaitsTheDelayAgain) {
    AlphaMotion* m = Fade(AlphaMotion::SHOW, 0.0f);
    m->delay = 3;
    m->addalpha = 0.25f;
    driver.Step(5);  // steps 4 and 5 move
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.5f);
    m->set_enabled(false);
    m->set_enabled(true);  // back to the start alpha, counters to 0
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.0f);
    driver.Step(3);
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.0f);
    driver.Step();
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.25f);
}

// The sign turns in the same step that reaches an end. From 0.25 the alpha goes to 0.5, then to
// 0.75, where the step value is already -0.25, and back down to 0.25, where it is positive again.
// The loop never reports its end and stays enabled, so whoever starts one has to stop it.
TEST_F(AlphaMotionTest, ALoopTurnsAtBothEndsAndNeverEnds) {
    AlphaMotion* m = Fade(AlphaMotion::LOOP, 0.25f);
    m->alphaMin = 0.25f;
    m->alphaMax = 0.75f;
    m->addalpha = 0.25f;
    driver.Step();  // the first step after enabling does not move
    const std::vector<float> alphas = {0.5f, 0.75f, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f};
    const std::vector<float> steps = {0.25f, -0.25f, -0.25f, 0.25f, 0.25f, -0.25f, -0.25f};
    for (size_t i = 0; i < alphas.size(); ++i) {
        driver.Step();
        EXPECT_FLOAT_EQ(ImageAlpha(m), alphas[i]) << "step " << i;
        EXPECT_FLOAT_EQ(m->GetAddAlpha(), steps[i]) << "step " << i;
        EXPECT_FALSE(m->GetAnimationEnd()) << "step " << i;
    }
    EXPECT_FALSE(Config::upDateStop);  // only a show or hide pauses the pad widgets
    EXPECT_TRUE(m->enabled());
}

// Group and image share one step value, and the group is moved first. If the image went first, the
// two results would be swapped: 0.75 for the image and 0.25 for the group. Each turns the value
// once, which is why it ends as it began.
TEST_F(AlphaMotionTest, ALoopOverGroupAndImageStepsTheImageWithWhatTheGroupLeft) {
    AlphaMotion* m = Fade(AlphaMotion::LOOP, 0.5f, true);
    m->alphaMin = 0.25f;
    m->alphaMax = 0.75f;
    m->addalpha = 0.25f;
    driver.Step(2);
    // The group reaches the top and turns; the image then steps down with the
    // turned value, reaches the bottom and turns it back.
    EXPECT_FLOAT_EQ(GroupAlpha(m), 0.75f);
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.25f);
    EXPECT_FLOAT_EQ(m->GetAddAlpha(), 0.25f);
}

// The first step waits. The second would take 1.0 to 1.25, which is above alphaMax, so the alpha
// is set to 0.5 and the direction turns. Two further steps lead through 0.25 to 0, where it turns
// again. Clamping is what brings a start outside the range back in; turning alone would leave the
// image above 0.5.
TEST_F(AlphaMotionTest, ALoopThatStartsOutsideItsRangeComesBackIntoIt) {
    AlphaMotion* m = Fade(AlphaMotion::LOOP, 1.0f);
    m->alphaMin = 0.0f;
    m->alphaMax = 0.5f;
    m->addalpha = 0.25f;
    driver.Step(2);
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.5f);  // clamped at the top, turned
    EXPECT_FLOAT_EQ(m->GetAddAlpha(), -0.25f);
    driver.Step(2);
    EXPECT_FLOAT_EQ(ImageAlpha(m), 0.0f);
    EXPECT_FLOAT_EQ(m->GetAddAlpha(), 0.25f);
}

// --- event-route queries ----------------------------------------------------------------------

class RouteQueryTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        // The queries for the current route look for entries whose eventStoryID equals this stored
        // value. The replies below list route_a first, so a query that simply took the first entry
        // would give the wrong answer.
        PlayerPrefs::SetString("velq_event_route_id", "route_b");
    }
    // The decoded replies are static members of VELQMainSystem and outlive the fixture. Without
    // these resets a later test would still find this route's data.
    void TearDown() override {
        VMS::eventStart.reset();
        VMS::eventEndGet.reset();
        VMS::eventStatus.reset();
        VMS::characterGet.reset();
        VMS::eventGet.reset();
        FreshStoreTest::TearDown();
    }
};

// This look-up goes by the story ID and not by the stored route: route_b is not in the list at
// all. route_a is passed over, two IDs contain "prologue", and the first of them supplies "p01".
TEST_F(RouteQueryTest, PrologueScenarioIsThatOfTheFirstPrologueStory) {
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventStart, R"({"accept": "ok", "selectableStories": [
        {"eventStoryID": "route_a", "firstScenarioID": "a01"},
        {"eventStoryID": "ev1_prologue", "firstScenarioID": "p01"},
        {"eventStoryID": "ev1_prologue_2", "firstScenarioID": "p02"}]})",
                                 "event/start"));
    EXPECT_EQ(VMS::GetEventPrologueScenarioIDFromEventStart(), "p01");
}

// The common scenario is found in two steps: first the route's entry, then the first of its stages
// whose ID marks it as common. "opening" is skipped and b_common_1 comes before b_common_2, so the
// answer is "c1". The "common_1" stage under route_a would give "wrong" if the route were ignored.
TEST_F(RouteQueryTest, TitleEndsAndCommonScenarioComeFromTheRoutesEntry) {
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventEndGet, R"({"eventID": "e1", "eventStories": [
        {"eventStoryID": "route_a", "storyTitle": "Other", "ends": [{"endID": "x"}],
         "stages": [{"stageID": "common_1", "firstScenarioID": "wrong"}]},
        {"eventStoryID": "route_b", "storyTitle": "Harbour lights",
         "ends": [{"endID": "happy_b", "endType": "happy"}, {"endID": "normal_b", "endType": "normal"}],
         "stages": [{"stageID": "opening", "firstScenarioID": "o1"},
                    {"stageID": "b_common_1", "firstScenarioID": "c1"},
                    {"stageID": "b_common_2", "firstScenarioID": "c2"}]}]})",
                                 "event/end/get"));
    EXPECT_EQ(VMS::GetEventCurrentRouteTitle(), "Harbour lights");
    auto* ends = VMS::GetEventCurrentEnds();
    ASSERT_NE(ends, nullptr);
    ASSERT_EQ(ends->size(), 2u);
    EXPECT_EQ((*ends)[0].endID, "happy_b");
    EXPECT_EQ((*ends)[1].endID, "normal_b");
    EXPECT_EQ(VMS::GetEventCurrentCommonFirstScenarioID(), "c1");
}

// The route has two entries, and each holds part of the answer: the first has the current scenario
// and the points, the second the next scenarios. GetEventNextScenarios therefore has to go on past
// the first matching entry, which has none.
TEST_F(RouteQueryTest, StatusQueriesReadTheRoutesEntry) {
    VMS::characterGet = std::make_shared<VMS::CharacterGet>();
    VMS::characterGet->characters.resize(4);
    // Each ID carries its own index, so the number found for "c3" below can be checked at sight:
    // it is the position in this list.
    for (int i = 0; i < 4; ++i) VMS::characterGet->characters[i].characterID = "c" + std::to_string(i);
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventStatus, R"({"restTime": 3600, "scenarioStatus": [
        {"eventStoryID": "route_a", "characterIDs": ["c1"], "currentEventScenarioID": "a5",
         "currentStoryPoint": 1, "nextScenarios": [{"eventScenarioID": "a6"}]},
        {"eventStoryID": "route_b", "characterIDs": ["c3", "c2"], "currentEventScenarioID": "b7",
         "currentStoryPoint": 12, "currentMissionPoint": 6},
        {"eventStoryID": "route_b", "nextScenarios": [{"eventScenarioID": "b8"}, {"eventScenarioID": "b9"}]}]})",
                                 "event/status"));
    EXPECT_EQ(VMS::GetEventCurrentScenarioID(), "b7");
    EXPECT_EQ(VMS::GetEventCurrentStoryPoint(), 12);
    EXPECT_EQ(VMS::GetEventCurrentMissionPoint(), 6);
    EXPECT_EQ(VMS::GetEventCurrentRestTime(), 3600);
    auto* next = VMS::GetEventNextScenarios();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->size(), 2u);
    EXPECT_EQ((*next)[0].eventScenarioID, "b8");
    EXPECT_EQ(VMS::GetEventCurrentCharacterNumber(), 3);  // the first of the route's characters
    ASSERT_NE(VMS::GetEventCurrentCharacterData(), nullptr);
    EXPECT_EQ(VMS::GetEventCurrentCharacterData()->characterID, "c3");

    // The setter goes by the stored route as well: route_a keeps its 1 while route_b now reads 20.
    VMS::SetEventCurrentStoryPoint(20);
    EXPECT_EQ(VMS::GetEventCurrentStoryPoint(), 20);
    EXPECT_EQ(VMS::eventStatus->scenarioStatus[0].currentStoryPoint, 1);
}

// Status 1 marks an event as being held. "old" has status 2 and is skipped, and "now" wins over
// "also" because it comes first. The banner is the last of the parts separated by semicolons, so
// the list image in the middle is not taken.
TEST_F(RouteQueryTest, TheJoiningEventIsTheFirstBeingHeld) {
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventGet, R"({"events": [
        {"eventID": "old", "status": 2, "eventMainImages": "o.png;o_banner.png"},
        {"eventID": "now", "status": 1, "eventMainImages": "n.png;n_list.png;n_banner.png"},
        {"eventID": "also", "status": 1, "eventMainImages": "a.png;a_banner.png"}]})",
                                 "event/get"));
    ASSERT_NE(VMS::GetJoiningEvent(), nullptr);
    EXPECT_EQ(VMS::GetJoiningEvent()->eventID, "now");
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "n_banner.png");
}

// --- scenario finish --------------------------------------------------------------------------

class ScenarioFinishTest : public FreshStoreTest {
protected:
    // The decoder reaches the old affection through a chain: selectCharaNumber picks
    // characters[1], its storyID "st001" picks the status entry, and that entry holds 40. A break
    // in any link would leave nothing to compare with. The two affection fields start at -1, a
    // value none of the replies contains, so an untouched field can be told from one set to 0.
    void SetUp() override {
        FreshStoreTest::SetUp();
        VMS::characterGet = std::make_shared<VMS::CharacterGet>();
        VMS::characterGet->characters.resize(2);
        VMS::characterGet->characters[1].storyID = "st001";
        VMS::selectCharaNumber = 1;
        VMS::userStatus = std::make_shared<VMS::UserStatus>();
        VMS::userStatus->scenarioStatus.resize(1);
        VMS::userStatus->scenarioStatus[0].storyID = "st001";
        VMS::userStatus->scenarioStatus[0].currentStoryPoint = 40;
        VMS::beforeAffection = -1;
        VMS::nowAffection = -1;
        VMS::isShowAffectionPOP = false;
    }
    void TearDown() override {
        VMS::characterGet.reset();
        VMS::userStatus.reset();
        VMS::isShowAffectionPOP = false;
        FreshStoreTest::TearDown();
    }
};

// The pop-up needs the new point to be above the one before, and an ended story counts that one as
// 0 instead of the stored 40. So 55 and 40 both raise it and 0 does not. The case of 40 tells the
// two rules apart: compared with the stored 40 it would show nothing.
TEST_F(ScenarioFinishTest, TheStoryEndedCountsTheAffectionFromZero) {
    struct Case {
        int now;
        bool popUp;
    };
    // The status has no next scenario: this finish ended the story.
    for (Case c : {Case{55, true}, Case{40, true}, Case{0, false}}) {
        // Each case starts from false, so the result for 0 does not rest on the decoder clearing
        // what the case before it raised.
        VMS::isShowAffectionPOP = false;
        ASSERT_TRUE(ReplyDecoders::API_ScenarioFinish(
            R"({"storyID": "st001", "nextScenarios": [], "currentStoryPoint": )" + std::to_string(c.now) + "}"));
        EXPECT_EQ(VMS::beforeAffection, 0) << c.now;
        EXPECT_EQ(VMS::nowAffection, c.now) << c.now;
        EXPECT_EQ(VMS::isShowAffectionPOP, c.popUp) << c.now;
    }
}

// One entry in nextScenarios is enough to mean that the story continues, and the stored 40 is then
// the value before. A reply of 40 is no gain and shows nothing, while 41 is one more and raises
// the pop-up.
TEST_F(ScenarioFinishTest, TheStoryGoesOnComparesWithTheAffectionBefore) {
    VMS::userStatus->scenarioStatus[0].nextScenarios.resize(1);
    ASSERT_TRUE(ReplyDecoders::API_ScenarioFinish(R"({"currentStoryPoint": 40})"));
    EXPECT_EQ(VMS::beforeAffection, 40);
    EXPECT_FALSE(VMS::isShowAffectionPOP);
    ASSERT_TRUE(ReplyDecoders::API_ScenarioFinish(R"({"currentStoryPoint": 41})"));
    EXPECT_TRUE(VMS::isShowAffectionPOP);
}

// Both sides of the comparison are needed. The first reply brings no point, and for the second the
// status has none, so in both cases the fields keep their -1 and no pop-up is raised.
TEST_F(ScenarioFinishTest, WithoutAPointTheAffectionFieldsStay) {
    ASSERT_TRUE(ReplyDecoders::API_ScenarioFinish(R"({"nextScenarios": []})"));
    VMS::userStatus->scenarioStatus[0].currentStoryPoint.reset();
    ASSERT_TRUE(ReplyDecoders::API_ScenarioFinish(R"({"currentStoryPoint": 9})"));
    EXPECT_EQ(VMS::beforeAffection, -1);
    EXPECT_EQ(VMS::nowAffection, -1);
    EXPECT_FALSE(VMS::isShowAffectionPOP);
}

// --- replies that are not kept ------------------------------------------------------------------

TEST_F(FreshStoreTest, AccountRepliesAreNeitherKeptAsRecordsNorLogged) {
    // An empty record name in the catalogue is what keeps these replies from being stored as
    // records. The decoder has to be there all the same, since it picks out the few values that
    // are kept.
    for (const char* path : {"user/register", "transfer/do"}) {
        const ApiEndpoint* e = ApiCatalogue::Find(path);
        ASSERT_NE(e, nullptr) << path;
        EXPECT_STREQ(e->record, "") << path;
        EXPECT_NE(e->decoder, nullptr) << path;
    }
    // The local pointer keeps this record for comparison, so the test can tell whether a decoder
    // changed it in place or put a new one in its stead.
    auto status = std::make_shared<VMS::UserStatus>();
    status->firstName = "Aoi";
    VMS::userStatus = status;
    // Clearing the recent log first means that the search at the end covers just what the two
    // decoders write.
    engine::Log::ClearRecent();

    ASSERT_TRUE(ReplyDecoders::API_Register(
        R"({"userID": 17, "userToken": "tok-register-7f3a", "transferCode": "code-register-91"})"));
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "tok-register-7f3a");
    EXPECT_EQ(PlayerPrefs::GetString("velq_transfer_code"), "code-register-91");
    ASSERT_TRUE(ReplyDecoders::API_TransferDo(
        R"({"userID": 23, "userToken": "tok-transfer-c4d2", "transferCode": "code-transfer-55"})"));
    // The transfer replaces the token of the registration, so from here on the moved account's
    // token is the current one in memory.
    EXPECT_EQ(VMS::userToken, "tok-transfer-c4d2");

    // The status record is the same one, changed only in the moved account's ID.
    EXPECT_EQ(VMS::userStatus, status);
    // 23 is the ID from the transfer, the later of the two replies. The name survives because no
    // other part of the record is touched.
    EXPECT_EQ(VMS::userStatus->userID, 23);
    EXPECT_EQ(VMS::userStatus->firstName, "Aoi");
    for (const char* secret : {"tok-register-7f3a", "code-register-91", "tok-transfer-c4d2", "code-transfer-55"})
        EXPECT_FALSE(engine::Log::Contains(secret)) << secret;
    VMS::userStatus.reset();
}

// --- tutorial hints ---------------------------------------------------------------------------

TEST_F(FreshStoreTest, TutorialResetStoresZeroUnderEveryHintKey) {
    // The key names as the settings store holds them on players' devices.
    const std::vector<std::string> keys = {
        "velq_tutorial_pop_home",      "velq_tutorial_pop_mission",
        "velq_tutorial_pop_branch",    "velq_tutorial_pop_minigame",
        "velq_tutorial_pop_gacha",     "velq_tutorial_pop_event",
        "velq_tutorial_pop_ticket_0",  "velq_tutorial_pop_ticket_and_gem_0",
        "velq_tutorial_pop_stamina_0",
    };
    // With 1 under each key, a reset that skipped one would show up below.
    for (const auto& key : keys) PlayerPrefs::SetInt(key, 1);
    // This key has the same prefix but is not one of the hint keys. It has to keep its 1, so the
    // reset must go by a list of names and not clear all keys that begin alike.
    PlayerPrefs::SetInt("velq_tutorial_pop_other", 1);
    DialogHelper::ResetTutorialFlag();
    Reopen();  // saved, not only in memory
    for (const auto& key : keys) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // The default of -1 separates a stored 0 from a missing key, which with the usual default
        // would read the same.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
        EXPECT_TRUE(DialogHelper::IsFirstCheck(key, true)) << key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("velq_tutorial_pop_other"), 1);
}

// The reset does not just change keys that exist. On an empty store it writes them too, so
// afterwards HasKey is true even for hints that were never shown.
TEST_F(FreshStoreTest, TutorialResetWritesTheKeysOnAFreshStoreToo) {
    DialogHelper::ResetTutorialFlag();
    for (const char* key :
         {"velq_tutorial_pop_home", "velq_tutorial_pop_ticket_and_gem_0", "velq_tutorial_pop_stamina_0"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
}

}  // namespace
