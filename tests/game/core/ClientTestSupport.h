#pragma once
// A game client against the fake server over real HTTP: a fresh settings
// store, the system texts, the shared input object, the common dialog and a
// host behaviour that runs the routines. Frames are stepped by the test
// driver with the fixed frame time; the dialogs are answered by pressing
// their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"  // kept for the screen tests that include this
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/StepFrames.h"  // the screen tests wait on the network with it
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/driver/TestDriver.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/game/core/DialogAnswers.h"

class RoutineHost : public engine::MonoBehaviour {};

// What a dialog showed and how it was answered.
struct SeenDialog {
    std::string panel;  // "OK", "YesNo", ...
    std::string text;
    bool inputActive = false;  // the shared input object at that moment
};

class ClientTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        engine::Settings::Set("api_stall_timeout_seconds", 2);
        engine::Settings::Set("api_connect_timeout_seconds", 2);
        engine::GameObject* input = engine::GameObject::Create("EventSystem");
        input->AddComponent<engine::EventSystem>();
        VELQMainSystem::eventSystemObj = input;
        MyDialog::RegisterTemplate();
        dialogObj = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        dialog = dialogObj->GetComponent<MyDialog>();
        host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
        Driver().Step();
    }

    void TearDown() override {
        if (server) server->Stop();
        engine::Log::SetSink({});
        FreshStoreTest::TearDown();
    }

    // Starts the fake server seeded from a fixture and points the client at it.
    void StartServer(const std::string& fixture) {
        server = std::make_unique<velq::testing::FakeGameServer>(velq::testing::Model::FromFixture(fixture));
        ASSERT_TRUE(server->Start());
        VELQMainSystem::apiURL = server->apiUrl();
    }

    void SignIn(const std::string& token) {
        VELQMainSystem::userToken = token;
        engine::PlayerPrefs::SetString("velq_user_token", token);
    }

    bool InputActive() const { return VELQMainSystem::eventSystemObj && VELQMainSystem::eventSystemObj->activeSelf(); }

    // The active panel of the dialog that waits for a press, if any.
    engine::GameObject* ShownPanel() const {
        for (auto* t : dialogObj->transform()->children())
            if (t->gameObject()->activeSelf()) return t->gameObject();
        return nullptr;
    }

    static engine::Button* ButtonOf(engine::GameObject* panel, const char* name) {
        return dialog_test::ButtonOf(panel, name);
    }

    // Notes what the panel shows, with the shared input object's state.
    void SeeDialog(engine::GameObject* panel) {
        seenDialogs.push_back({panel->name, dialog_test::TextOf(panel, "Window/Message"), InputActive()});
    }

    // Runs a routine on the host until it ends, answering each dialog: a
    // YES/NO with the next of `answers` (NO once they run out), anything else
    // with its single button. False when it did not end in time.
    bool Run(engine::Routine routine, std::vector<bool> answers = {}, double seconds = 20) {
        engine::Coroutine c = host->StartCoroutine(std::move(routine));
        size_t next = 0;
        engine::GameObject* answered = nullptr;
        bool done = Driver().StepUntilWithin(
            [&] {
            engine::GameObject* panel = ShownPanel();
            if (!panel) answered = nullptr;
            if (panel && panel != answered && dialog->GetShowDialog()) {
                answered = panel;
                SeeDialog(panel);
                bool asks = ButtonOf(panel, "YesButton") != nullptr;
                bool yes = asks && next < answers.size() && answers[next];
                if (asks) ++next;
                if (engine::Button* b = dialog_test::AnswerButton(panel, yes)) b->Press();
            }
            return c.IsDone();
            },
            seconds);
        result = c.Result();
        return done;
    }

    static engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

    static std::string Etc(const SystemTextManager::SystemLanguage& entry) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
    }
    static const SystemTextManager::SystemTextItem_ETC& EtcTexts() { return SystemTextManager::systemTextJson.etc; }

    std::unique_ptr<velq::testing::FakeGameServer> server;
    engine::GameObject* dialogObj = nullptr;
    MyDialog* dialog = nullptr;
    RoutineHost* host = nullptr;
    std::vector<SeenDialog> seenDialogs;
    bool result = false;
};
