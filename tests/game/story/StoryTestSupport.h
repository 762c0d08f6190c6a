#pragma once
// A story scene driven frame by frame by the test driver over fixture
// scripts in a temporary folder, with recording sound and stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"
#include "testing/driver/TestDriver.h"

// Presses by the story's names: what is pressed before a frame is seen in
// that frame. A tap is the driver's tap with the stepping left to the test;
// it lands in the middle of the screen unless told where.
struct TestInput {
    static engine::KeyCode Key(const std::string& name) { return story::StoryKey(name); }
    void Press(const std::string& name) {
        if (auto k = Key(name); k != engine::KeyCode::None)
            engine::InputDriver::TapKey(k);
        else
            engine::InputDriver::TapButton(name);
    }
    void Hold(const std::string& name) {
        if (auto k = Key(name); k != engine::KeyCode::None)
            engine::InputDriver::PressKey(k);
        else
            engine::InputDriver::PressButton(name);
    }
    void Release(const std::string& name) {
        if (auto k = Key(name); k != engine::KeyCode::None)
            engine::InputDriver::ReleaseKey(k);
        else
            engine::InputDriver::ReleaseButton(name);
    }
    static engine::Vector2 Centre() { return {960, 540}; }
    void Tap(engine::Vector2 at = Centre()) { engine::HeadlessDriver::QueueTap(at); }
    void TouchDown(engine::Vector2 at = Centre()) { engine::InputDriver::TouchDown(at); }
    void TouchUp(engine::Vector2 at = Centre()) { engine::InputDriver::TouchUp(at); }
};

class StoryTest : public ::testing::Test {
protected:
    std::unique_ptr<TestInput> input = std::make_unique<TestInput>();
    std::shared_ptr<RecordingSound> audio = std::make_shared<RecordingSound>();
    std::shared_ptr<story::RecordingStage> stage = std::make_shared<story::RecordingStage>();
    std::string dir;
    engine::HeadlessDriver& driver = velq::testing::TestDriver();
    ADVManager* adv = nullptr;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        dir =
            (std::filesystem::temp_directory_path() / ("story_test_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SoundService::Bind(audio);
        SceneChangeService::Bind(std::make_shared<DirectSceneChange>());
        story::StoryServices::stage = stage;
        story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
        story::RegisterStoryScene();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void WriteFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(dir, name), text));
    }

    // Loads "Main" over the script and steps the first frame.
    void Play(const std::string& script, const std::string& name = "fixture.txt") {
        WriteFile(name, script);
        ADVManager::scenario = name;
        if (!ADVManager::ScenarioID.count(story::FileStem(name)))
            ADVManager::ScenarioID[story::FileStem(name)] = static_cast<int>(ADVManager::ScenarioID.size());
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        driver.Step(1);
    }

    // The message text as far as the typewriter has revealed it.
    std::string Shown() const { return adv->maintext->VisibleText(); }
    std::string Speaker() const { return adv->charaname->text; }
    bool Ended() const { return story::StoryExit::nextScene == "Story"; }

    // Steps until the whole current block is shown and waits for the player.
    bool StepUntilWaiting(int maxFrames = 2000) {
        return driver.StepUntil([this] { return adv->messagewait && adv->messagewait->activeSelf(); }, maxFrames);
    }
    // Taps and steps until the next block waits (or the story ends).
    void Advance() {
        input->Tap();
        driver.Step(1);
        driver.StepUntil([this] { return Ended() || !adv->messagewait->activeSelf(); }, 300);
        driver.StepUntil([this] { return Ended() || (adv->messagewait && adv->messagewait->activeSelf()); }, 3000);
    }
};
