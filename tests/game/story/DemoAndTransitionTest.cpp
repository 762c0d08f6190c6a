/*
 * Checks the blend between two stages, first as a change over time and then as a picture. The
 * transition tests play small scripts and step frame by frame, using ADVManager::universal to see
 * when a blend starts and ends. The sample test replaces the script source and reloads the Main
 * scene, so it must fetch the new controller before it goes on. The two demo tests have
 * RunStoryDemo write its pictures, each into a folder of its own, and look at the files
 * afterwards.
 */
#include <cmath>
#include "StoryTestSupport.h"

#include "engine/core/Resources.h"
#include "engine/gfx/Texture.h"
#include "game/core/Config.h"
#include "game/story/StoryDemo.h"

TEST_F(StoryTest, RuleTransitionBlendsOverTheGivenTime) {
    Play("Before.\n\n[begintrans]\n[bg file=night]\n[endtrans universal rule=rule/none time=1000]\nAfter.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // The blend belongs to the block after "Before.", so the story has to be moved on before
    // universal can turn true.
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return ADVManager::universal; }, 100));
    // The queued background routine starts at [endtrans], under the transition.
    EXPECT_EQ(stage->CallsStartingWith("BGFunc:[bg file=night]").size(), 1u);
    int start = engine::Time::frameCount;
    // Starts below any value the range can have at first, so the first reading is not taken for a
    // step back. Equal readings are allowed; only a fall clears the flag.
    float last = -1;
    bool increasing = true;
    while (ADVManager::universal && engine::Time::frameCount - start < 200) {
        float now = adv->transition->alpharange;
        if (now < last) increasing = false;
        last = now;
        driver.Step(1);
    }
    int frames = engine::Time::frameCount - start;
    EXPECT_TRUE(increasing);
    // 1000 ms at 60 frames a second are 60 steps, and one more ends the blend.
    EXPECT_NEAR(frames, 61, 3);
    // The range runs past 1 at the end, so no part of the old picture is left when the transition
    // object is switched off.
    EXPECT_GT(adv->transition->alpharange, 1.0f);
    EXPECT_EQ(adv->transition->material->GetTexture("_MaskTex"), nullptr);
    EXPECT_FALSE(adv->transitionObj->activeSelf());
}

TEST_F(StoryTest, SkipEndsTheBlendOnItsFirstStep) {
    ADVManager::forceskip = true;
    Play("[begintrans]\n[endtrans universal time=5000]\nAfter.\n");
    ADVManager::skip = true;
    // 5000 ms would take about 300 frames. Text within 30 frames is possible only when skip cuts
    // the blend short.
    ASSERT_TRUE(driver.StepUntil([this] { return !Shown().empty(); }, 30));
}

TEST_F(StoryTest, SampleScenarioPlaysToItsEnd) {
    // The built-in sample and its macros, not the fixture folder, as a Japanese player reads it.
    Config::languageType = Config::Japanese;
    // The source is replaced before Main is loaded again, so the new controller reads the built-in
    // scripts. The reload also makes the old adv pointer stale, which is why it is looked up anew.
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    ASSERT_TRUE(StepUntilWaiting(600));
    std::vector<std::string> shown;
    for (int i = 0; i < 20 && !Ended(); ++i) {
        // A block that leaves the main text empty is recorded from extratext. The bound of 20
        // blocks keeps a story that never ends from hanging the test.
        shown.push_back(Shown().empty() ? adv->extratext->text : Shown());
        // An open date cut-in takes a tap of its own before the story can be advanced.
        if (adv->DateCutIn->activeSelf()) input->Tap();
        Advance();
    }
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ADVManager::scenarioTitle, "灯台の夜");
    auto has = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
    EXPECT_TRUE(has("Rain begins to fall against the glass."));  // from a nested macro
    EXPECT_TRUE(has("— The last night —"));
    EXPECT_TRUE(has("Good night, keeper."));
    EXPECT_FALSE(has("This line is never read: the jump passes over it."));
    EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "PlayLSE:rain.wav:1"), audio->calls.end());
}

TEST(StoryDemo, SavesAMessageBlockAndAMidBlend) {
    engine::Log::SetQuiet(true);
    std::string out = std::string(VELQ_BINARY_DIR) + "/story_demo_test";
    ASSERT_TRUE(story::RunStoryDemo(out, 6000));
    EXPECT_TRUE(engine::Files::Exists(out + "/message.png"));
    EXPECT_TRUE(engine::Files::Exists(out + "/transition.png"));
}

// The mid-blend picture shows the frozen stage and the new one side by side
// through the rule picture, not one even mix of the two.
TEST(StoryDemo, MidBlendShowsTheStageBeforeAndAfter) {
    engine::Log::SetQuiet(true);
    std::string out = std::string(VELQ_BINARY_DIR) + "/story_demo_blend_test";
    ASSERT_TRUE(story::RunStoryDemo(out, 6000));
    auto png = engine::Texture::FromFile(out + "/transition.png");
    ASSERT_TRUE(png);
    // The sample blends from the rainy scene to the night.
    const engine::Color before = story::DemoStageColor("lighthouse_rain");
    const engine::Color after = story::DemoStageColor("lighthouse_night");
    // Adds up the differences of the three channels: 0.02 in one channel passes, 0.02 in two gives
    // 0.04 and fails.
    auto near = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.03f;
    };
    // If the two colours were near each other, one pixel would count for both stages and the
    // counts below would prove nothing.
    ASSERT_FALSE(near(before, after));
    int nBefore = 0, nAfter = 0, total = 0;
    // Every ninth pixel in both directions is enough for a share and saves reading the whole
    // picture.
    for (int y = 0; y < png->height(); y += 9)
        for (int x = 0; x < png->width(); x += 9) {
            engine::Color c = png->GetPixel(x, y);
            nBefore += near(c, before);
            nAfter += near(c, after);
            ++total;
        }
    // The share is a tenth and not a half because the blend's edge and whatever is drawn over the
    // stage match neither colour.
    EXPECT_GT(nBefore, total / 10) << "the frozen picture shows";
    EXPECT_GT(nAfter, total / 10) << "the new stage shows";
}
