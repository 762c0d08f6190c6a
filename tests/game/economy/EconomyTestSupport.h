#pragma once
// Economy screens against the fake server: the screen fixture with the
// economy scenes, a scriptable advertising client, a fixed local clock in
// Tokyo time and the mid-story player signed in.
#include <memory>
#include <string>

#include "engine/data/Clock.h"
#include "engine/platform/Ads.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/FragmentManager.h"
#include "game/economy/LoginBonusManager.h"
#include "game/economy/ReplenishManager.h"
#include "game/economy/RewardedVideo.h"
#include "tests/game/core/screens/ClipVideoSupport.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

constexpr int kTokyo = 9 * 3600;
inline const engine::DateTime kNoon{2024, 4, 1, 12, 0, 0};

class EconomyTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Clock::SetUtcOffset(kTokyo);
        engine::Clock::SetNow(kNoon);
        ads = std::make_shared<engine::RecordingAdClient>();
        engine::AdClient::SetCurrent(ads);
        economy::RegisterEconomyScenes();
        engine::SceneManager::Register("Blank", [](engine::Scene& s) { s.CreateRoot("Blank"); });
        economy::ShowRewardedVideoScript::Abandon();
        economy::LoginBonusManager::showRewordedVideoStart = economy::LoginBonusManager::addBonusItemStart = false;
        economy::FragmentManager::showRewordedVideoStart = economy::FragmentManager::addFragmentStart = false;
        economy::ReplenishManager::type = economy::ReplenishManager::Normal;
        economy::ReplenishManager::strReplenishText.clear();
        economy::ReplenishManager::strReplenishText2.clear();
        economy::ReplenishManager::limitAffection = economy::ReplenishManager::limitEventAffection = 0;
        Config::SetLanguageType(Config::Japanese);
        StartServer(fixture);
        SignIn(token);
    }

    void TearDown() override {
        engine::SceneManager::LoadScene("Blank");
        Frames();
        engine::AdClient::SetCurrent(nullptr);
        engine::Clock::UseSystem();
        engine::Clock::UseSystemTimeZone();
        ScreenTest::TearDown();
    }

    // One server call as a screen makes it; true when it succeeded.
    bool Fetch(const std::string& path) {
        const bool done = Run(MyWebRequest::Post(path, MyWebRequest::OK));
        VELQMainSystem::eventSystemObj->SetActive(true);
        return done && result;
    }

    int ServerInt(const char* key) {
        int v = -1;
        server->WithModel([&](velq::testing::Model& m) { v = m.data["players"][0]["status"].value(key, -1); });
        return v;
    }

    // The server's status of the player's present id, or -1 when it has none.
    int PresentStatus(const std::string& id) {
        int status = -1;
        server->WithModel([&](velq::testing::Model& m) {
            for (const auto& p : m.data["players"][0]["presentGet"]["presents"])
                if (p.value("presentID", "") == id) status = p.value("status", -1);
        });
        return status;
    }

    // Steps until the server has answered count calls to path (real time bounded).
    bool WaitForCalls(const std::string& path, size_t count = 1, double seconds = 10) {
        return Driver().StepUntilWithin([&] { return server->CallsTo(path).size() >= count; }, seconds);
    }

    // Steps until input is allowed again after a call.
    bool WaitInput(double seconds = 10) {
        return Driver().StepUntilWithin([&] { return InputActive(); }, seconds);
    }

    // After a stand-in clip has started: it plays to its end, and its reward
    // routine asks for exactly one present, the one given.
    void ExpectOneRewardAfterClip(const std::string& presentID) {
        ASSERT_TRUE(clip_videos::Gone(Driver()));
        ASSERT_TRUE(WaitForCalls("user/status"));
        ASSERT_TRUE(WaitInput());
        Frames(2);
        const auto adds = server->CallsTo("user/present/add");
        ASSERT_EQ(adds.size(), 1u);
        EXPECT_EQ(adds[0].Field("presentID"), presentID);
    }

    std::string fixture = "mid_story";
    std::string token = "token-mid-story";
    std::shared_ptr<engine::RecordingAdClient> ads;
};
