/*
 * Gives each test an empty scene, an event system and recorders bound as the sound and scene
 * change services. The recorders are built with the fixture, before SetUp binds them, and tests
 * read what they collected. A derived SetUp has to call this one before it uses events, which is
 * null until then. Tests build objects with Make and run frames with Step.
 */
#pragma once
// A plain scene "Screen" with the shared event system, recorded sounds and
// recorded scene loads, stepped by the test driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/ISoundService.h"
#include "testing/driver/TestDriver.h"

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundService::Bind(sound);
        SceneChangeService::Bind(scenes);
        for (const char* name : {"Screen", "Other"}) engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        // The bindings are static, so without this they would outlast the fixture that owns the
        // recorders.
        SoundService::Bind(nullptr);
        SceneChangeService::Bind(nullptr);
    }

    static void Step(int n = 1) { velq::testing::TestDriver().Step(n); }
    static engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }
    static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    engine::GameObject* Selected() const { return events->currentSelectedGameObject(); }

    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
    std::shared_ptr<RecordingSceneChange> scenes = std::make_shared<RecordingSceneChange>();
    engine::EventSystem* events = nullptr;
};
