#pragma once
// The event end screens against the fake server: the player of
// "event_end" signed in (joined event "ev02": routes ev02_st1 at a mission
// and affection gate, ev02_st2 free, ev02_st3 at its ending branch), the
// event records fetched as the hub leaves them, and the scenes these
// screens leave for standing in as empty scenes.
#include <filesystem>
#include <string>

#include "engine/data/PlayerPrefs.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/ADVManagerStatics.h"
#include "game/economy/RefillPanel.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/economy/ReplenishManager.h"
#include "game/events/EventEndScenes.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/PointUpNoticePaths.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

using VMS = VELQMainSystem;

class EventEndTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Config::SetLanguageType(Config::Japanese);
        VMS::appVersion = "1.0.0";  // the scene changes check the version first
        events::RegisterEventEndScenes();
        for (const char* name : {"Main", "MiniGame", "Event", "EventMain", "ScenarioAlbum", "MyPage", "Blank"})
            engine::SceneManager::Register(name, [](engine::Scene& s) { s.CreateRoot("Arrived"); });
        economy::ReplenishManager::type = economy::ReplenishManager::Normal;
        economy::ReplenishManager::limitEventAffection = 0;
        ChangeSceneAsync::returnSceneName.clear();
        ChangeSceneAsync::isProcessing = false;
        VMS::isEventStoryPlay = false;
        VMS::nextScenarioID.clear();
        ADVManagerStatics::returnScene.clear();
        StartServer("event_end");
        SignIn("token-event-end");
    }

    void TearDown() override {
        engine::SceneManager::LoadScene("Blank");
        Frames();
        VMS::eventStatus.reset();
        VMS::eventEndGet.reset();
        VMS::eventGet.reset();
        VMS::eventScenarioEnd.reset();
        VMS::presentGet.reset();
        VMS::userStatus.reset();
        ScreenTest::TearDown();
    }

    // One server call as the hub makes it; true when it succeeded.
    bool Fetch(const std::string& path, bool withEvent = false) {
        engine::WWWForm form = MyWebRequest::LangForm();
        if (withEvent) form.AddField("eventID", "ev02");
        const bool done = Run(MyWebRequest::Post(path, MyWebRequest::OK, form));
        VMS::eventSystemObj->SetActive(true);
        return done && result;
    }

    // The records the hub has fetched before it opens these screens, with route as the chosen one.
    void Enter(const std::string& route) {
        if (!route.empty()) engine::PlayerPrefs::SetString("velq_event_route_id", route);
        ASSERT_TRUE(Fetch("user/status"));
        ASSERT_TRUE(Fetch("character/get"));
        ASSERT_TRUE(Fetch("event/get"));
        ASSERT_TRUE(Fetch("event/status", true));
        ASSERT_TRUE(Fetch("event/end/get", true));
        ASSERT_TRUE(Fetch("user/present/get"));
    }

    // The route's entry in the event status, to shape a case.
    static VMS::EventStatusScenarioStatus& Route(const std::string& id) {
        for (auto& s : VMS::eventStatus->scenarioStatus)
            if (s.eventStoryID == id) return s;
        ADD_FAILURE() << "no route " << id;
        return VMS::eventStatus->scenarioStatus.front();
    }

    // Steps until a scene change has ended (real time bounded).
    bool WaitChange(double seconds = 10) {
        Frames();
        return Driver().StepUntilWithin([] { return !ChangeSceneAsync::isProcessing; }, seconds);
    }

    static std::string ActiveName() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }

    // A widget path of the screen under test (below its canvas).
    std::string On(const std::string& path) const { return engine::ui::Join(canvas, path); }

    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(On(path));
        return go && go->activeInHierarchy();
    }

    std::string TextAt(const std::string& path) const {
        auto* t = Get<engine::Text>(On(path));
        return t ? t->text : "<missing>";
    }

    void TapOn(const std::string& path) { Tap(On(path)); }

    static bool RefillOpen() {
        economy::ReplenishManager* m = economy::RefillPanel::Find();
        return m && m->gameObject()->activeInHierarchy();
    }

    // Spends one gem in the open refill panel and waits for the call to end.
    void RefillOneGem(const std::string& call) {
        ASSERT_TRUE(RefillOpen());
        Tap(engine::ui::Join(economy::refill_paths::kRoot,
                             std::string(economy::refill_paths::kPointButtons) + "/Gems1"));
        ASSERT_TRUE(AnswerDialog(true));
        ASSERT_TRUE(Driver().StepUntilWithin([&] { return server->CallsTo(call).size() >= 1; }, 10));
        // The increased-points notice comes first; its close ends the refill.
        ASSERT_TRUE(
            Driver().StepUntilWithin([] { return engine::GameObject::Find("IncreasedNotice") != nullptr; }, 10));
        Driver().Step(2);
        engine::GameObject::Find("IncreasedNotice")
            ->transform()
            ->Find(pointup_paths::kClose)
            ->gameObject()
            ->GetComponent<engine::Button>()
            ->Press();
        ASSERT_TRUE(Driver().StepUntilWithin([&] { return InputActive() && !RefillOpen(); }, 10));
    }

    // Taps an earn-with-gems button of an unlimited mission refill, spends one gem there and waits.
    void RefillMissionFrom(const std::string& button) {
        economy::ReplenishManager::limitEventAffection = 7;
        TapOn(button);
        Frames();
        EXPECT_EQ(economy::ReplenishManager::type, economy::ReplenishManager::EventMission);
        EXPECT_EQ(economy::ReplenishManager::limitEventAffection, 999999);
        RefillOneGem("event/missionpoint/add");
        Frames();
    }

    // The frame as the player sees it, kept beside the build.
    void KeepFrame(const std::string& name) {
        const std::string path =
            (std::filesystem::path(VELQ_BINARY_DIR) / "event-end-frames" / (name + ".png")).string();
        EXPECT_TRUE(Driver().SaveFrame(path)) << path;
        EXPECT_GT(DistinctColours(), 4u) << name;
    }

    std::string canvas;  // the screen's canvas root

    nlohmann::json PlayerRecord(const char* key) {
        nlohmann::json v;
        server->WithModel([&](velq::testing::Model& m) { v = m.data["players"][0].value(key, nlohmann::json()); });
        return v;
    }
};
