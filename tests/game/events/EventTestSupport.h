#pragma once
// The event road against the fake server over real HTTP: the demo world's
// events with the mid-story player signed in (50 gems), the event screens,
// stand-ins for the screens that follow them, and helpers to shape the
// player's event progress and to press, read and picture the screens.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ADVManagerStatics.h"
#include "game/events/EventScenes.h"
#include "game/flow/ServerCall.h"
#include "game/story/ADVManager.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace event_test {

using flow_test::ActiveName;
using nlohmann::json;

inline engine::Routine FetchAll(std::vector<std::string> paths, std::string eventID) {
    for (const std::string& path : paths) {
        const bool needsEvent = path.rfind("event/", 0) == 0 && path != "event/get";
        if (needsEvent)
            co_await flow::Call(path, MyWebRequest::OK_RETRY, flow::Form("eventID", eventID));
        else
            co_await flow::Call(path, MyWebRequest::OK_RETRY);
    }
}

class EventRoadTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        server->WithModel([](velq::testing::Model& m) {
            const json player = m.data["players"][0];
            m = velq::testing::Model::FromFixture("demo");
            json p = {
                {"userToken", player["userToken"]}, {"deviceID", player["deviceID"]}, {"status", player["status"]}};
            p["status"]["coin"] = 50;
            m.data["players"] = json::array({p});
        });
        events::RegisterEventScenes();
        for (const char* name : {"EventMission", "EventAffection", "EventEndRoute", "EventEndingAfter", "EventFAQ",
                                 "EventData", "ScenarioAlbum"})
            engine::SceneManager::Register(name,
                                           [name](engine::Scene& s) { s.CreateRoot(std::string(name) + "Here"); });
        Config::SetLanguageType(Config::English);
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_event", 1);
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
        VELQMainSystem::SaveLoginBonusTime();
        ASSERT_TRUE(Refresh());
    }

    void TearDown() override {
        ADVManagerStatics::returnScene.clear();
        FlowTest::TearDown();
    }

    // The records a screen finds on arrival from home.
    bool Refresh(const std::string& eventID = "ev_lantern") {
        engine::Coroutine c =
            engine::RoutineScheduler::Start(FetchAll({"user/status", "character/get", "event/get"}, eventID), nullptr);
        return StepUntil([c] { return c.IsDone(); });
    }

    // The player's event progress on the server, to shape a case.
    void WithProgress(const std::function<void(json&)>& fn) {
        WithPlayer([&](json& p) { fn(p["eventProgress"]); });
    }
    json ServerProgress() {
        json out;
        WithPlayer([&](json& p) { out = p.value("eventProgress", json::object()); });
        return out;
    }
    void WithWorld(const std::function<void(json&)>& fn) {
        server->WithModel([&](velq::testing::Model& m) { fn(m.data); });
    }
    // Joined to the lantern event with the given reads on Minato's route.
    void Joined(const json& read = json::array(), const std::string& route = "ev_lantern_chara01") {
        WithProgress([&](json& e) {
            e["joinedEventID"] = "ev_lantern";
            e["played"] = json::array({"ev_lantern"});
            e["routes"][route]["read"] = read;
        });
        ASSERT_TRUE(Refresh());
    }

    // A change from the starting screen that ends on scene.
    bool Open(const std::string& scene) { return Change(scene) && ActiveName() == scene; }

    static engine::GameObject* Find(const std::string& path) { return engine::HeadlessDriver::Find(path); }
    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none: " + path + ">";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // Presses a shown, interactable button; false otherwise.
    static bool Press(const std::string& path) {
        auto* b = engine::HeadlessDriver::Get<engine::Button>(path);
        if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable()) return false;
        b->Press();
        return true;
    }
    // The names of the rows under a strip's content, in order.
    static std::vector<std::string> RowNames(const std::string& content) {
        std::vector<std::string> out;
        if (engine::GameObject* go = Find(content))
            for (int i = 0; i < go->transform()->childCount(); ++i)
                out.push_back(go->transform()->GetChild(i)->gameObject()->name);
        return out;
    }
    static std::string RowCaption(const std::string& content, int i) {
        engine::GameObject* go = Find(content);
        if (!go || i >= go->transform()->childCount()) return "<no row>";
        engine::RectTransform* text = go->transform()->GetChild(i)->Find("Text");
        auto* t = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }

    // Plays the story scene to its end, taking the first choice.
    bool ReadStory(double seconds = 40) {
        int frame = 0;
        return StepUntil([] { return ActiveName() != "Main"; }, seconds,
                         [&frame] {
            if (ActiveName() != "Main") return;
            ++frame;
            if (ADVManager::select && frame % 20 == 0) {
                if (engine::GameObject* go = engine::GameObject::Find("SelectButton0"))
                    if (auto* b = go->GetComponent<engine::Button>()) b->Press();
                return;
            }
            if (frame % 15 == 0) engine::InputDriver::TapKey(engine::KeyCode::Return);
        });
    }

    std::vector<velq::testing::Call> CallsTo(const std::string& path) const { return server->CallsTo(path); }

    std::string SavePicture(const std::string& name) {
        const std::string path = (std::filesystem::path(VELQ_BINARY_DIR) / "event-frames" / (name + ".png")).string();
        EXPECT_TRUE(flow_test::Driver().SaveFrame(path)) << path;
        return path;
    }
};

}  // namespace event_test
