/*
 * Tests the replaceable clients for ads, attribution, push, sharing and sprite animation. Each has
 * a process-wide Current() object; the ad, attribution, push and share tests swap in a recording
 * one through SetCurrent, then drive it by hand and read what it noted. Listeners belong to a
 * client object, so they must be added after the swap. The logging clients answer through events
 * in a later frame, so those tests first check that nothing has fired, then step the driver or run
 * the platform queue.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/platform/Push.h"
#include "engine/platform/Share.h"
#include "engine/platform/SpriteAnimation.h"
#include "testing/driver/TestDriver.h"

namespace engine {
namespace {

TEST(AdsTest, LoggingClientFailsInTheNextFrameWithNotAvailable) {
    Log::SetQuiet(true);
    auto& ads = AdClient::Current();
    std::vector<std::string> failures;
    ads.onFailed.AddListener([&](AdKind kind, int code, const std::string& msg) {
        failures.push_back(std::string(AdKindName(kind)) + " " + std::to_string(code) + " " + msg);
    });
    ads.Init("app-key-123", "user-token-abc");
    // Init is given a key and a user token, and neither may appear in the log.
    EXPECT_FALSE(Log::Contains("app-key-123"));
    EXPECT_FALSE(Log::Contains("user-token-abc"));
    ads.Load(AdKind::Rewarded);
    // Nothing was loaded for this kind, yet Show reports through the same failure event as Load.
    ads.Show(AdKind::Interstitial);
    EXPECT_TRUE(failures.empty());  // never inside the call
    EXPECT_FALSE(ads.IsReady(AdKind::Rewarded));
    velq::testing::TestDriver().Step();
    // Both failures arrive in one step, in the order of the calls and with the same code 1.
    EXPECT_EQ(failures, (std::vector<std::string>{"Rewarded 1 not available", "Interstitial 1 not available"}));
}

TEST(AdsTest, EventsOfAReplacedClientAreDropped) {
    // Load leaves a failure event waiting for this client, which is replaced before the next frame
    // delivers it.
    AdClient::Current().Load(AdKind::Rewarded);
    AdClient::SetCurrent(std::make_shared<RecordingAdClient>());
    velq::testing::TestDriver().Step();  // the old client is gone; nothing to call
    // There is no result to compare; getting here without a crash is the check.
    SUCCEED();
}

TEST(AdsTest, RecordingClientPlaysTheEventOrder) {
    auto fake = std::make_shared<RecordingAdClient>();
    AdClient::SetCurrent(fake);
    std::vector<std::string> events;
    // Taken after SetCurrent, so the listeners attach to the recording client. The separate fake
    // pointer gives access to the methods and lists that only the recording type has.
    auto& ads = AdClient::Current();
    ads.onReady.AddListener([&](AdKind) { events.push_back("ready"); });
    ads.onStarted.AddListener([&](AdKind) { events.push_back("started"); });
    ads.onCompleted.AddListener([&](AdKind) { events.push_back("completed"); });
    ads.onClosed.AddListener([&](AdKind) { events.push_back("closed"); });
    ads.Init("k", "u");
    ads.Load(AdKind::Rewarded);
    fake->MakeReady(AdKind::Rewarded);
    EXPECT_TRUE(ads.IsReady(AdKind::Rewarded));
    ads.Show(AdKind::Rewarded);
    // Each FinishShow plays a whole showing: started, then completed if the flag is true, then
    // closed. Show was called once but "started" appears twice, so the event comes from here and
    // not from Show.
    fake->FinishShow(AdKind::Rewarded, true);
    fake->FinishShow(AdKind::Rewarded, false);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"Init k u", "Load Rewarded", "Show Rewarded"}));
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "started", "completed", "closed", "started", "closed"}));
    // A finished showing uses up the ready state, so another ad has to be made ready before
    // IsReady is true again.
    EXPECT_FALSE(ads.IsReady(AdKind::Rewarded));
}

TEST(PortsTest, SmallPortsRecordAndLog) {
    Log::SetQuiet(true);
    AttributionClient::Current().TrackEvent("abc123");
    EXPECT_TRUE(Log::Contains("abc123"));
    auto analytics = std::make_shared<RecordingAttributionClient>();
    // From here on Current() is the recording client, so its list holds "t1" but not the earlier
    // "abc123".
    AttributionClient::SetCurrent(analytics);
    AttributionClient::Current().TrackEvent("t1");
    EXPECT_EQ(analytics->tokens, std::vector<std::string>{"t1"});

    PushClient::Current().Init();
    EXPECT_TRUE(PushClient::Current().initialised());
    auto push = std::make_shared<RecordingPushClient>();
    PushClient::SetCurrent(push);
    std::string token;
    // The listener goes on the newly installed client; one added before the swap would not hear
    // the token.
    PushClient::Current().onToken.AddListener([&](const std::string& t) { token = t; });
    push->DeliverToken("device-token");
    EXPECT_EQ(token, "device-token");

    auto share = std::make_shared<RecordingShareClient>();
    ShareClient::SetCurrent(share);
    ShareClient::Current().Share("look", "/tmp/shot.png");
    // ASSERT rather than EXPECT, because shares[0] below would read past the end of an empty list.
    ASSERT_EQ(share->shares.size(), 1u);
    EXPECT_EQ(share->shares[0].imagePath, "/tmp/shot.png");
    ShareClient::SetCurrent(nullptr);  // back to the logging one
    ShareClient::Current().Share("hi", "");
    EXPECT_TRUE(Log::Contains("share: \"hi\""));
}

// The stand-in share sheet answers in a later frame: shared with the text when there is one.
TEST(PortsTest, TheLoggingShareClientAnswersLater) {
    Log::SetQuiet(true);
    // Callbacks left in the shared queue by other tests would otherwise run in RunPending below.
    PlatformQueue::Clear();
    auto share = std::make_shared<LoggingShareClient>();
    std::vector<ShareResult> results;
    share->onResult.AddListener([&](ShareResult r) { results.push_back(r); });
    share->Share("look", "/tmp/shot.png");
    // Both calls pass a picture, and only the text decides: "look" gives SharedText, the empty
    // text gives SharedPicture.
    share->Share("", "/tmp/shot.png");
    EXPECT_TRUE(results.empty()) << "never inside the call";
    // Runs the queue directly, with no frame step, so the answers depend on the queue alone.
    PlatformQueue::RunPending();
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::SharedText, ShareResult::SharedPicture}));
}

// Three objects cover the cases: a has one clip replaced by another, b loops, and c is stopped
// before it ends. Only a's second clip may report a finish; replaced, looping and stopped clips
// stay silent.
TEST(SpriteAnimationTest, LoggingPlayerEndsOneShotsNextFrameAndNeverLoops) {
    Log::SetQuiet(true);
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    auto& anim = SpriteAnimator::Current();
    std::vector<std::string> finished;
    anim.onFinished.AddListener([&](Ref<Object> t, const std::string& name) {
        // The target reference can be empty, for instance if its object is gone, so the name is
        // read only after a check.
        finished.push_back((t ? t->name : std::string("?")) + ":" + name);
    });
    anim.Play(a, "jump", false);
    anim.Play(b, "idle", true);
    anim.Play(c, "wave", false);
    anim.Stop(c);
    anim.Play(a, "land", false);  // replaces "jump"
    EXPECT_TRUE(anim.IsPlaying(a));
    EXPECT_TRUE(finished.empty());
    // One frame would do for the finish; the extra two would expose a repeated event or a late one
    // from b or c.
    velq::testing::TestDriver().Step(3);
    EXPECT_EQ(finished, std::vector<std::string>{"a:land"});
    EXPECT_FALSE(anim.IsPlaying(a));
    EXPECT_TRUE(anim.IsPlaying(b));
    EXPECT_FALSE(anim.IsPlaying(c));
}

}  // namespace
}  // namespace engine
