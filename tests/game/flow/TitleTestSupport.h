#pragma once
// The title-side screens against the fake server: a scene loaded by name,
// its components found, routines run to their end while dialogs are
// answered, and every log line kept so secrets can be looked for.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/SystemTextManager.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace flow_test {

class TitleFlowTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Log::SetSink([this](engine::LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        FlowTest::TearDown();
    }

    // Loads a scene directly and lets it start.
    void Open(const std::string& scene) {
        ASSERT_NE(engine::SceneManager::LoadScene(scene), nullptr) << scene;
        Driver().Step(2);
    }

    template <class T>
    static T* Component(const std::string& object) {
        engine::GameObject* go = engine::GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Runs a routine on a component until it ends, answering dialogs.
    bool RunOn(engine::MonoBehaviour* owner, engine::Routine routine, double seconds = 30) {
        engine::Coroutine c = owner->StartCoroutine(std::move(routine));
        const bool done = StepUntil([&] { return c.IsDone(); }, seconds);
        result = c.Result();
        return done;
    }

    // Whether any log line holds the text.
    bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    static std::string Etc(const SystemTextManager::SystemLanguage& entry) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
    }
    static const SystemTextManager::SystemTextItem_ETC& EtcTexts() { return SystemTextManager::systemTextJson.etc; }

    std::mutex logMutex;
    std::vector<std::string> logLines;
    bool result = false;
};

}  // namespace flow_test
