#pragma once
// The mini-game and stress-check screens against the local server: the
// program's scenes with these registered, a scriptable advertising client,
// the mid-story player signed in with its status, stories and characters
// fetched, a quiz world and a fresh stamina gauge.
#include <filesystem>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/Ads.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/RefillPanel.h"
#include "game/economy/RewardedVideo.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MiniGameResult.h"
#include "game/events/MiniGameScenes.h"
#include "game/flow/ServerCall.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace minigame_test {

using nlohmann::json;
using VMS = VELQMainSystem;

inline engine::Routine FetchPlayer() {
    co_await flow::Call("user/status", MyWebRequest::OK_RETRY);
    co_await flow::Call("user/story/get", MyWebRequest::OK_RETRY);
    co_await flow::Call("character/get", MyWebRequest::OK_RETRY);
}

// Two quiz questions; the first's answer is 2 ("Cherry" is not it).
inline json Quizzes() {
    return json::array(
        {{{"minigameID", "mg01"},
          {"question", "Which flower blooms first in spring?"},
          {"selections",
           {{{"id", 1}, {"selection", "Maple"}},
            {{"id", 2}, {"selection", "Plum"}},
            {{"id", 3}, {"selection", "Cosmos"}}}},
          {"answer", 2},
          {"tipsRight", "Plum blossoms open in late winter."},
          {"tipsWrong", "It was the plum: it opens in late winter."}},
         {{"minigameID", "mg02"},
          {"question", "How many legs has a spider?"},
          {"selections",
           {{{"id", 1}, {"selection", "Six"}}, {{"id", 2}, {"selection", "Eight"}}, {{"id", 3}, {"selection", "Ten"}}}},
          {"answer", 2}}});
}

class MiniGameTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        events::RegisterMiniGameScenes();
        ads = std::make_shared<engine::RecordingAdClient>();
        engine::AdClient::SetCurrent(ads);
        economy::ShowRewardedVideoScript::Abandon();
        MiniGameResult::showRewordedVideoStart = MiniGameResult::addBonusPointStart = false;
        MiniGameManager::isSkip = MiniGameManager::isAdReward = false;
        MiniGameManager::random.seed(7);
        Config::SetLanguageType(Config::Japanese);
        // The hints have been seen: their dialogs would wait for a close.
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_minigame", 1);
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_stamina_0", 1);
        server->WithModel([](velq::testing::Model& m) { m.data["miniGameQuizzes"] = Quizzes(); });
        VMS::selectCharaNumber = 1;
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchPlayer(), nullptr);
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
        VMS::MiniGameGaugeSet(VMS::miniGameGaugeMax);
    }

    void TearDown() override {
        engine::SceneManager::LoadScene("Origin");
        engine::AdClient::SetCurrent(nullptr);
        FlowTest::TearDown();
    }

    // The stamina one place game costs, on the server and in the client's record.
    void PlaceCost(int s) {
        WithPlayer([s](json& p) { p["randomGameGet"] = {{"requireStamina", s}}; });
    }

    static engine::GameObject* Find(const std::string& path) { return engine::HeadlessDriver::Find(path); }
    static engine::Button* ButtonAt(const std::string& path) {
        return engine::HeadlessDriver::Get<engine::Button>(path);
    }
    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static bool Interactable(const std::string& path) {
        engine::Button* b = ButtonAt(path);
        return b && b->interactable();
    }
    // Taps a widget and steps until no change runs, every dialog is answered
    // and input is back.
    bool TapAndSettle(const std::string& path, double seconds = 20) {
        if (!flow_test::Driver().Tap(path)) return false;
        flow_test::Driver().Step(2);
        return StepUntil(
            [] {
            return !ChangeSceneAsync::isProcessing && flow_test::InputActive() &&
                   !MyDialog::Instance()->GetShowDialog();
            },
            seconds);
    }
    // The text of the dialog now shown, long (scrolling) or short; steps
    // until one is up, without answering it.
    std::string DialogTextShown(double seconds = 20) {
        MyDialog* d = MyDialog::Instance();
        engine::GameObject* panel = nullptr;
        flow_test::Driver().StepUntilWithin(
            [&] { return (panel = dialog_test::ShownPanel(d->gameObject())) != nullptr; }, seconds);
        if (!panel) return "<no dialog>";
        const std::string scrolled = dialog_test::TextOf(panel, "Window/Scroll View/Message");
        return scrolled.empty() ? dialog_test::TextOf(panel, "Window/Message") : scrolled;
    }
    static bool Loaded(const std::string& scene) { return engine::SceneManager::GetSceneByName(scene) != nullptr; }
    static int Stamina() { return VMS::miniGameGauge; }
    static std::string FramePath(const std::string& name) {
        return (std::filesystem::path(VELQ_BINARY_DIR) / "minigame-frames" / (name + ".png")).string();
    }
    static void SaveFrame(const std::string& name) {
        EXPECT_TRUE(flow_test::Driver().SaveFrame(FramePath(name))) << name;
    }
    // The refill panel of the active scene, when open.
    static bool RefillOpen() {
        economy::ReplenishManager* panel = economy::RefillPanel::Find();
        return panel && panel->gameObject()->activeInHierarchy();
    }

    std::shared_ptr<engine::RecordingAdClient> ads;
};

}  // namespace minigame_test
