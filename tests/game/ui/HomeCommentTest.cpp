// The home screen's character line: which character is shown, the arrows'
// wrap-around, its text and its voice on the sound service.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/core/services/ISoundService.h"
#include "game/ui/HomeCommentScript.h"
#include "testing/driver/TestDriver.h"

namespace {

// The sound service and the replies are static, so they are set afresh for each test and nothing
// leaks from one to the next.
class HomeCommentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Screen", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
        sound = std::make_shared<RecordingSound>();
        SoundService::Bind(sound);
        auto get = std::make_shared<VELQMainSystem::CharacterGet>();
        // Four characters sit at indexes 0 to 3, but only 1 and 3 get lines below. That leaves a
        // gap at the start and one in the middle for the search to skip.
        for (const char* id : {"ch00", "ch01", "ch02", "ch03"}) get->characters.push_back({.characterID = id});
        VELQMainSystem::characterGet = get;
        auto voices = std::make_shared<VELQMainSystem::HomeVoiceGet>();
        for (const char* id : {"ch01", "ch03"})
            voices->voices.push_back({.charaID = id,
                                      .comment = std::string("hello from ") + id,
                                      .commentImage = "home/face_" + std::string(id) + ".png",
                                      .voiceFile = "voice/home_" + std::string(id) + ".ogg"});
        VELQMainSystem::homeVoiceGet = voices;
    }

    // The selection and the text target are set before the one step, because in that frame the
    // script picks its character, writes the line and plays the voice.
    HomeCommentScript* Make(int selected) {
        VELQMainSystem::selectCharaNumber = selected;
        engine::GameObject* go = engine::GameObject::Create("HomeComment");
        auto* script = go->AddComponent<HomeCommentScript>();
        script->commentText = engine::GameObject::Create("Comment")->AddComponent<engine::Text>();
        velq::testing::TestDriver().Step();
        return script;
    }

    std::shared_ptr<RecordingSound> sound;
};

TEST_F(HomeCommentTest, ASelectedCharacterWithoutLinesShowsTheFirstOneWithLines) {
    HomeCommentScript* script = Make(2);
    EXPECT_EQ(script->characterNo, 1);
    EXPECT_EQ(script->commentText->text, "hello from ch01");
    // The sound service gets the bare file name: "voice/home_ch01.ogg" loses its folder and its
    // extension.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"PlayVoice:home_ch01::0"}));
}

TEST_F(HomeCommentTest, TheSelectedCharacterWithLinesIsShown) {
    HomeCommentScript* script = Make(3);
    EXPECT_EQ(script->characterNo, 3);
    EXPECT_EQ(script->commentText->text, "hello from ch03");
}

TEST_F(HomeCommentTest, TheArrowWrapsPastTheLastCharacterToTheFirstWithLines) {
    HomeCommentScript* script = Make(3);
    // Forward from 3 runs past the end to 0, which has no lines, and so stops at 1. Backward from
    // 1 skips 0 in the same way and wraps to 3.
    script->CharacterChange(1);
    EXPECT_EQ(script->characterNo, 1);
    script->CharacterChange(-1);
    EXPECT_EQ(script->characterNo, 3);
}

TEST_F(HomeCommentTest, NoLinesAtAllLeaveTheTextEmptyAndPlayNothing) {
    // With an empty reply no character matches, so the search has to give up instead of going
    // round for ever.
    VELQMainSystem::homeVoiceGet = std::make_shared<VELQMainSystem::HomeVoiceGet>();
    HomeCommentScript* script = Make(1);
    EXPECT_EQ(script->commentText->text, "");
    EXPECT_TRUE(sound->calls.empty());
}

}  // namespace
