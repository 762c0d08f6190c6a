// Rules of play around blocks, macros, endings and restarts.
#include "StoryTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ScenarioTextBuilder.h"

using story::StoryExit;

namespace {

bool HasCall(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Stops every routine of the controller and reads the script again, as
// quick load, the jump to the next choice and rewind do.
void Restart(ADVManager* adv) {
    adv->StopAllCoroutines();
    adv->StartCoroutine(adv->ReadScript(ADVManager::scenario));
}

}  // namespace

TEST_F(StoryTest, FontColourHoldsForOneBlockOnly) {
    Play("[font color=#FF0000FF outlinecolor=#00FF00FF]\nRed.\n\nPlain again.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FLOAT_EQ(adv->maintext->color.r, 1.0f);
    Advance();
    EXPECT_EQ(Shown(), "Plain again.");
    auto plain = *story::ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_COLOR);
    EXPECT_FLOAT_EQ(adv->maintext->color.r, plain.r);
    EXPECT_FLOAT_EQ(adv->maintext->color.g, plain.g);
    EXPECT_FLOAT_EQ(adv->maintext->color.b, plain.b);
    EXPECT_FLOAT_EQ(adv->textColor.r, plain.r);
    EXPECT_FLOAT_EQ(adv->textOutlineColor.g, 0.0f);
}

TEST_F(StoryTest, ClearVoiceAddsWavOnlyToANameWithoutExtension) {
    Play("[clearvoice voice=ch01/v001]\n[clearvoice voice=ch01/v002.ogg]\n[clearvoice voice=v.03/v003]\nText.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_TRUE(HasCall(audio->calls, "PlayVoice:ch01/v001.wav::0"));
    EXPECT_TRUE(HasCall(audio->calls, "PlayVoice:ch01/v002.ogg::0"));
    EXPECT_TRUE(HasCall(audio->calls, "PlayVoice:v.03/v003.wav::0"));
}

TEST_F(StoryTest, InitBacklogClearsBeforeTheFirstBlock) {
    ADVManager::backlogText.push_back("from the last story");
    ADVManager::initbacklog = true;
    Play("First block.\n");
    ASSERT_TRUE(StepUntilWaiting());
    ASSERT_EQ(ADVManager::backlogText.size(), 1u);
    EXPECT_EQ(ADVManager::backlogText.front(), "First block.");
    EXPECT_FALSE(ADVManager::initbacklog);
}

TEST_F(StoryTest, EveryEndingClearsBacklogSpritesAndWarmedTemplates) {
    struct Case {
        bool normal, still;
        const char* next;
    } cases[] = {{true, false, "Story"}, {false, true, "CGmode"}, {false, false, "SceneReplayRoom"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        engine::SceneManager::Reset();
        StoryExit::nextScene.clear();
        ADVManager::isNormalPlay = c.normal;
        ADVManager::isStillRePlay = c.still;
        Play("The last block.\n", std::string(c.next) + ".txt");
        ASSERT_TRUE(StepUntilWaiting());
        FileManager::spriteDic["face_a"] = nullptr;
        FileManager::objlist.push_back(nullptr);
        Advance();
        driver.Step(2);
        EXPECT_EQ(StoryExit::nextScene, c.next);
        EXPECT_TRUE(ADVManager::backlogText.empty());
        EXPECT_TRUE(ADVManager::backlogLine.empty());
        EXPECT_TRUE(FileManager::spriteDic.empty());
        EXPECT_TRUE(FileManager::objlist.empty());
    }
}

TEST_F(StoryTest, PreloadGateOpensWhileTheReaderWaitsAndClosesAfterTheBlock) {
    FileManager* files = FileManager::Instance();
    Play("One.\n\nTwo.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_TRUE(files->preload);
    input->Tap();
    driver.StepUntil([this] { return !adv->messagewait->activeSelf(); }, 10);
    EXPECT_FALSE(files->preload);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_TRUE(files->preload);
}

TEST_F(StoryTest, MacroBodyRunsInWindowText) {
    WriteFile("macro.txt", "[macro name=note]\n@scenariotitle label=noted\n[endmacro]\n");
    Play("[textmode=1]\n[note]\nIn the window.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(ADVManager::scenarioTitle, "noted");
    EXPECT_EQ(ADVManager::textType, ADVManager::TextType::Normal);
    EXPECT_EQ(Shown(), "In the window.");
}

TEST_F(StoryTest, JumpAskedInAMacroBodyGoesOnDownTheCallingScript) {
    // The body searched itself from its top; the calling script is searched
    // from the calling line down, not from its top again.
    WriteFile("macro.txt",
              "[macro name=down]\n[next target=*below]\n; the body goes on\n[endmacro]\n"
              "[macro name=up]\n[next target=*above]\n; the body goes on\n[endmacro]\n");
    Play("*above\nStart.\n\n[down]\nSkipped.\n\n*below\nBelow.\n\n[up]\nNever.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "Start.");
    Advance();
    EXPECT_EQ(Shown(), "Below.");
    Advance();
    driver.Step(3);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(engine::Log::Contains("jump target \"*above\""));
}

TEST_F(StoryTest, MuteToggleAndLeavingTheStoryRestoresTheVolume) {
    engine::AudioMixer* mixerPtr = engine::AudioMixer::LoadFromJson(
        R"({"name":"StoryMute","groups":[{"name":"Master","parameter":"MasterVolume","volume":0}]})");
    ASSERT_NE(mixerPtr, nullptr);
    engine::AudioMixer& mixer = *mixerPtr;
    AudioManager::Mixer = mixerPtr;
    Play("Text.\n");
    float level = 1;
    mixer.SetFloat("MasterVolume", -20);
    adv->MutoOnOff();
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", level));
    EXPECT_FLOAT_EQ(level, -80);
    adv->MutoOnOff();
    mixer.GetFloat("MasterVolume", level);
    EXPECT_FLOAT_EQ(level, 0);
    adv->MutoOnOff();
    engine::SceneManager::Reset();
    mixer.GetFloat("MasterVolume", level);
    EXPECT_FLOAT_EQ(level, 0);
    AudioManager::Mixer = nullptr;
}

TEST_F(StoryTest, RestartsInsideAMacroLeaveMacrosWorking) {
    WriteFile("macro.txt", "[macro name=slow]\n@varadd value=1 trust charaNo=7\n[wait time=2000]\n[endmacro]\n");
    Play("[slow]\nAfter.\n");
    for (int i = 0; i < 40; ++i) {
        driver.Step(3);
        Restart(adv);
    }
    EXPECT_EQ(ADVManager::trustPoint[7], 41);
    EXPECT_LE(adv->macroDepth, 1);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "After.");
    EXPECT_FALSE(engine::Log::Contains("nests deeper"));
}

TEST_F(StoryTest, RestartDuringAChoicePressTakesLaterChoices) {
    Play("[seladd text=A target=*a]\n[seladd text=B target=*b]\n[select]\n*a\nA.\n\n*b\nB.\n");
    ASSERT_TRUE(driver.StepUntil([this] { return adv->SelectPanel() != nullptr; }, 10));
    adv->PushSelectButton(0);
    driver.Step(5);  // inside the press's one-second wait
    Restart(adv);
    ASSERT_TRUE(driver.StepUntil([this] { return adv->SelectPanel() != nullptr; }, 10));
    EXPECT_TRUE(VELQMainSystem::eventSystemObj == nullptr || VELQMainSystem::eventSystemObj->activeSelf());
    adv->PushSelectButton(1);
    ASSERT_TRUE(StepUntilWaiting(200));
    EXPECT_EQ(Shown(), "B.");
    EXPECT_FALSE(adv->target.has_value());
}

namespace {

class ServerStoryRules : public StoryTest {
protected:
    void PlayRecord(const std::string& scenarioID) {
        VELQMainSystem::ScenarioStart sd;
        sd.scenarioID = scenarioID;
        sd.storyID = "story_01";
        sd.route1ScenarioData = "【ミナト】\nroute text\n\nmore route text";
        sd.choice1Item = "one";
        sd.choice1ScenarioData = "branch one";
        sd.choice2Item = "two";
        sd.choice2ScenarioData = "branch two";
        sd.afterChoiceScenarioData = "after text";
        VELQMainSystem::scenarioStart = std::make_shared<VELQMainSystem::ScenarioStart>(sd);
        StoryExit::nextScene.clear();
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        driver.Step(1);
    }
    // Skips from the first block on (skip mode starts once the story is
    // up), pressing the first choice; true when the story ended without
    // skip stopping.
    bool SkipsThrough() {
        if (!StepUntilWaiting()) return false;
        ADVManager::skip = true;
        for (int frame = 0; frame < 3000 && !Ended(); ++frame) {
            if (!ADVManager::skip) return false;
            if (ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
            driver.Step(1);
        }
        return Ended();
    }
    void ReadThrough() {
        for (int frame = 0; frame < 5000 && !Ended(); ++frame) {
            if (ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
            if (adv->messagewait->activeSelf()) input->Tap();
            driver.Step(1);
        }
        ASSERT_TRUE(Ended());
    }
};

}  // namespace

TEST_F(ServerStoryRules, ReadServerStorySkipsAndAnotherStoryDoesNot) {
    PlayRecord("sc_first");
    ReadThrough();
    engine::SceneManager::Reset();
    PlayRecord("sc_first");
    EXPECT_TRUE(SkipsThrough());
    engine::SceneManager::Reset();
    PlayRecord("sc_second");
    EXPECT_FALSE(SkipsThrough());
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "more route text");
}

TEST_F(ServerStoryRules, RestartKeepsTheRecordedChoice) {
    PlayRecord("sc_choice");
    for (int frame = 0; frame < 3000 && !adv->SelectPanel(); ++frame) {
        if (adv->messagewait->activeSelf()) input->Tap();
        driver.Step(1);
    }
    ASSERT_NE(adv->SelectPanel(), nullptr);
    adv->PushSelectButton(1);
    ASSERT_TRUE(StepUntilWaiting(200));
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post->choice.has_value());
    EXPECT_EQ(*VELQMainSystem::scenarioFinish_Post->choice, 2);
    Restart(adv);
    ASSERT_TRUE(StepUntilWaiting());
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post->choice.has_value());
    EXPECT_EQ(*VELQMainSystem::scenarioFinish_Post->choice, 2);
}

TEST(BuiltInScenarioIndex, NamesEveryTextInTheStoreOrder) {
    std::string previous = engine::Paths::ResourcesPath();
    std::string root = engine::Paths::MakeTempFolder("scenario_index_");
    ASSERT_FALSE(root.empty());
    for (const char* file : {"scenario/ep01.txt", "scenario/sub/ep02.txt", "scenario/ep03.json", "scenario/art.png"})
        ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(root, file), "text\n"));
    engine::Paths::SetResourcesPath(root);
    ADVManager::ScenarioID.clear();
    ADVManager::IndexBuiltInScenarios();
    std::map<std::string, int> want;
    int position = 0;
    for (const auto& [path, text] : engine::Resources::LoadAllText("scenario"))
        want[story::FileStem(path)] = position++;
    EXPECT_EQ(ADVManager::ScenarioID, want);
    EXPECT_FALSE(ADVManager::ScenarioID.count("art"));
    EXPECT_TRUE(ADVManager::ScenarioID.count("ep02"));
    engine::Paths::SetResourcesPath(previous);
    std::filesystem::remove_all(root);
}

TEST_F(StoryTest, ResumeAfterAMovieKeepsTheTextStillToPlay) {
    ADVManager::advReturn = true;
    ADVManager::advReturnLine = 4;
    Play("One.\n\n[movie file=m]\nAfter the movie.\n\nLast.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "After the movie.");
    EXPECT_EQ(adv->skipCheckStr, "\nLast.\n");
    EXPECT_EQ(ADVManager::loadblock, 1);
    EXPECT_FALSE(ADVManager::advReturn);
}
