// The interstitial hook: it shows only on its three screens, only when its
// trigger is set and a video is ready, after the dialog's notice.
#include "game/economy/ShowInterstitialScript.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using economy::ShowInterstitialScript;
using engine::AdKind;

// Drives the interstitial hook with the recording ad client and counts the shows from its call
// list. The hook fires when three things meet: one of its screens is loaded, isShowInterstitial is
// set and a video is ready. The notice dialog then comes up before the show. One hook object
// serves the whole test across scene loads.
class InterstitialTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        for (const char* name : {"Story", "ScenarioAlbum"})
            engine::SceneManager::Register(name, [](engine::Scene& s) { s.CreateRoot("Screen"); });
        hook = ShowInterstitialScript::Instance();
    }
    void TearDown() override {
        // The hook outlives scene changes, so it is destroyed by hand, and a frame is stepped for
        // the removal to take effect before the base fixture shuts down.
        engine::Destroy(hook->gameObject());
        Frames();
        EconomyTest::TearDown();
    }
    size_t Shows() const { return std::count(ads->calls.begin(), ads->calls.end(), "Show Interstitial"); }

    ShowInterstitialScript* hook = nullptr;
};

TEST_F(InterstitialTest, ShowsOnlyOnItsScreensWhenAskedAndReady) {
    EXPECT_EQ(ShowInterstitialScript::Instance(), hook);
    EXPECT_NE(engine::GameObject::Find(ShowInterstitialScript::kObjectName), nullptr);
    ads->MakeReady(AdKind::Interstitial);
    Load("Blank");
    // The trigger is not used up on a screen without interstitials. It stays set and takes effect
    // once Story is loaded.
    hook->isShowInterstitial = true;
    Frames(5);
    EXPECT_EQ(Shows(), 0u) << "not on this screen";
    EXPECT_TRUE(hook->isShowInterstitial);

    Load("Story");
    ASSERT_TRUE(Driver().StepUntilWithin([&] { return DialogUp(); }, 5)) << "the notice comes first";
    EXPECT_EQ(Shows(), 0u);
    ASSERT_TRUE(Driver().StepUntilWithin([&] { return Shows() == 1; }, 10));
    EXPECT_FALSE(hook->isShowInterstitial);
    ads->FinishShow(AdKind::Interstitial, true);
    Frames(5);
    EXPECT_EQ(Shows(), 1u) << "once per trigger";

    // Asked again with nothing loaded: it waits.
    Load("ScenarioAlbum");
    // The one ready video has been shown, so the trigger alone starts nothing and the count stays
    // at 1.
    hook->isShowInterstitial = true;
    Frames(10);
    EXPECT_EQ(Shows(), 1u);
    hook->LoadInterstitial();
    EXPECT_NE(std::find(ads->calls.begin(), ads->calls.end(), "Load Interstitial"), ads->calls.end());
}

}  // namespace
