// Sharing: the picture handed to the share client, the wait that gives up
// after five seconds, one capture at a time, and the share present granted once.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Share.h"
#include "engine/ui/Canvas.h"
#include "game/core/services/IPresentMark.h"
#include "game/ui/ScreenCapture.h"
#include "game/ui/Share.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using namespace flow_test;

// Counts the requests to look at the present mark again, in place of the real service.
struct CountingMark : IPresentMark {
    int rechecks = 0;
    void Recheck() override { ++rechecks; }
};

// Replaces the platform's share client with a recording one, and steers the share by writing the
// result strings that would otherwise come back from the platform.
class ShareTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::ShareClient::SetCurrent(client);
    }
    // The renderer and the share client are global, so both are put back before the next test can
    // meet the driver's renderer or this test's recorder.
    void TearDown() override {
        engine::UI::SetRenderer(nullptr);
        engine::ShareClient::SetCurrent(std::make_shared<engine::LoggingShareClient>());
        FlowTest::TearDown();
    }
    // The driver's offscreen renderer stands in for the screen.
    static void WithScreen() {
        Driver().RenderFrame();
        engine::UI::SetRenderer(&Driver().renderer());
    }
    // The step gives the new component its first frame before a test calls into it.
    TwitterAction* Action() {
        engine::GameObject* go = engine::GameObject::Create("Share");
        auto* a = go->AddComponent<TwitterAction>();
        Driver().Step();
        return a;
    }
    // Counts the requests whose path matches exactly; each comparison adds 0 or 1.
    size_t Calls(const std::string& path) const {
        size_t n = 0;
        for (const auto& c : server->Calls()) n += c.path == path;
        return n;
    }
    std::shared_ptr<engine::RecordingShareClient> client = std::make_shared<engine::RecordingShareClient>();
};

TEST_F(ShareTest, TheControllerSharesAPngOfTheFrame) {
    WithScreen();
    auto* share = engine::GameObject::Create("Share")->AddComponent<ShareController>();
    share->Share();
    // The picture is prepared over several frames, so the test steps until the client has been
    // called or the limit runs out.
    ASSERT_TRUE(StepUntil([&] { return !client->shares.empty(); }, 3));
    EXPECT_EQ(client->shares[0].imagePath, capture::DataPath("image.png"));
    auto bytes = engine::Files::ReadBytes(client->shares[0].imagePath);
    // A PNG file opens with an 8-byte signature whose second byte is 'P'; the size check keeps
    // that index in range.
    ASSERT_TRUE(bytes && bytes->size() > 8);
    EXPECT_EQ((*bytes)[1], 'P');  // a PNG signature
    // Input must be possible again once the picture has been handed over.
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
}

TEST_F(ShareTest, WithoutAPictureTheWaitEndsAfterFiveSeconds) {
    engine::UI::SetRenderer(nullptr);  // nothing to capture
    TwitterAction* a = Action();
    a->TweetActionScreenShot();
    a->TweetActionScreenShot();  // refused while the first is prepared
    Driver().Step(3);
    // Mode 12 is the wait for the picture file. With no renderer the file never comes, so only the
    // time limit can end it.
    EXPECT_EQ(a->ActionMode, 12);
    EXPECT_TRUE(a->isShoot);
    a->TweetActionScreenShot();
    EXPECT_EQ(a->ActionMode, 12);
    // 4.8 seconds stay under the limit of five, and the 0.3 after them pass it, 5.1 in all.
    Driver().StepSeconds(4.8);
    EXPECT_EQ(a->ActionMode, 12);
    Driver().StepSeconds(0.3);
    // The mode may already have moved past 13 within these frames, so only the lower bound is
    // fixed here; two frames later it has settled at 14.
    EXPECT_GE(a->ActionMode, 13);
    Driver().Step(2);
    EXPECT_EQ(a->ActionMode, 14);
    EXPECT_FALSE(a->isShoot);
    // A cancelled share returns to mode 0 and must not ask for the present.
    a->sucsses = "cancelsc";
    Driver().Step();
    EXPECT_EQ(a->ActionMode, 0);
    EXPECT_EQ(Calls("user/present/add"), 0u);
}

TEST_F(ShareTest, TheFirstShareWithATextEarnsThePresentOnce) {
    WithScreen();
    WithPlayer([](nlohmann::json& p) {
        nlohmann::json present = {{"presentID", "share_incentive"}, {"status", 0}, {"items", nlohmann::json::array()}};
        p["presentGet"] = {{"presents", nlohmann::json::array({present})}};
    });
    // 0 stands for a present not yet granted; the grant turns it into 1.
    engine::PlayerPrefs::SetInt(TwitterAction::kIncentiveKey, 0);
    auto mark = std::make_shared<CountingMark>();
    PresentMarkService::Bind(mark);
    TwitterAction* a = Action();
    a->TweetActionScreenShot();
    ASSERT_TRUE(StepUntil([&] { return a->ActionMode == 14; }, 3));
    EXPECT_TRUE(engine::Files::Exists(a->imagePath()));
    // Emptied so that the first recorded call below is the present request itself.
    server->ClearCalls();
    a->sucsses = "donetw";
    // The status is fetched after the present was granted, so waiting for it means the grant has
    // gone through.
    ASSERT_TRUE(StepUntil([&] { return Calls("user/status") > 0; }, 10));
    // The condition is never true, so this simply lets time pass in which a second, unwanted
    // request would show up.
    StepUntil([] { return false; }, 0.3);
    EXPECT_EQ(Calls("user/present/add"), 1u);
    EXPECT_EQ(server->Calls()[0].Field("presentID"), "share_incentive");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TwitterAction::kIncentiveKey, 0), 1);
    EXPECT_EQ(mark->rechecks, 1);  // the present box looks at its mark again
    a->sucsses = "donetw";
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(Calls("user/present/add"), 1u);  // granted already: no call
    // This result ends the share: the mode returns to 0 and the picture file is deleted.
    a->sucsses = "donesc";
    Driver().Step();
    EXPECT_EQ(a->ActionMode, 0);
    EXPECT_FALSE(engine::Files::Exists(a->imagePath()));
}

TEST_F(ShareTest, ARefusedPresentLeavesTheIncentiveForALaterShare) {
    engine::PlayerPrefs::SetInt(TwitterAction::kIncentiveKey, 0);
    auto mark = std::make_shared<CountingMark>();
    PresentMarkService::Bind(mark);
    TwitterAction* a = Action();
    // Only the next present request fails, with a server error; no picture is needed, as the
    // result string alone starts the grant.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/present/add");
    answers = {false};
    a->sucsses = "donetw";
    StepUntil([] { return false; }, 3);
    // The key stays 0, so a later share can ask again. No status is fetched and the mark is not
    // rechecked, since nothing was granted.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TwitterAction::kIncentiveKey, 0), 0);
    EXPECT_EQ(Calls("user/status"), 0u);
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
    EXPECT_EQ(mark->rechecks, 0);
}

}  // namespace
