// Pages of the pad screens: switching, fades that end in a scene change
// (directly or through the hub), the attract movie and the page's sounds.
#include <gtest/gtest.h>

#include "game/core/ADVManagerStatics.h"
#include "game/core/AlphaMotion.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;

class CommonUITest : public FrameworkTest {
protected:
    // A page with a fade of its canvas group: SHOW fades in, HIDE fades out.
    CommonUI* Page(const std::string& name, uint8_t fade = AlphaMotion::NONE, float step = 0.25f) {
        GameObject* go = Make(name);
        if (fade != AlphaMotion::NONE) {
            // The alpha starts at the end the fade moves away from: 1 for HIDE, 0 for another
            // motion. With the default step of 0.25 the fade takes four steps.
            go->AddComponent<engine::CanvasGroup>()->alpha = fade == AlphaMotion::HIDE ? 1.0f : 0.0f;
            auto* m = go->AddComponent<AlphaMotion>();
            m->_canvasgroup = true;
            m->motiontype = fade;
            m->addalpha = step;
            m->InitAlphaUpdate();
        }
        return go->AddComponent<CommonUI>();
    }
};

// ChangeUI only asks for the switch, and both pages keep their state until the next frame.
// ChangeUIForceNoWaiting has swapped them by the time it returns, so no Step stands before its
// checks.
TEST_F(CommonUITest, ThePageSwitchWaitsOneFrameAndTheForcedOneNone) {
    CommonUI* show = Page("Show");
    CommonUI* next = Page("Next");
    next->gameObject()->SetActive(false);
    show->ChangeUI(next->gameObject());
    EXPECT_TRUE(show->gameObject()->activeSelf());
    EXPECT_FALSE(next->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(show->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());

    next->ChangeUIForceNoWaiting(show->gameObject());
    EXPECT_TRUE(show->gameObject()->activeSelf());
    EXPECT_FALSE(next->gameObject()->activeSelf());
}

// The switch is refused when two conditions meet: the target is named hide, in small or capital
// letters, and its nextscene is the shown scene "Screen". An empty or different nextscene lets it
// through, and so does the name "Leave". After a refusal the old page stays active.
TEST_F(CommonUITest, AHidePageThatWouldReloadTheShownSceneIsNeverSwitchedTo) {
    struct Case {
        const char* name;
        const char* nextscene;
        bool switched;
    };
    const Case cases[] = {
        {"hide", "Screen", false}, {"HIDE", "Screen", false}, {"hide", "", true},
        {"hide", "Other", true},   {"Leave", "Screen", true},
    };
    for (const Case& c : cases) {
        CommonUI* show = Page("Show");
        CommonUI* target = Page(c.name);
        target->nextscene = c.nextscene;
        target->gameObject()->SetActive(false);
        show->ChangeUI(target->gameObject());
        Step();
        EXPECT_EQ(target->gameObject()->activeSelf(), c.switched) << c.name << " " << c.nextscene;
        EXPECT_EQ(show->gameObject()->activeSelf(), !c.switched) << c.name << " " << c.nextscene;
    }
}

// With stopover the page loads "Stopover" first and leaves the real target, "Other", in
// HubHandOver::nextScene with nowloading set. Without it the page loads "Other" itself and the hub
// values stay as they were reset.
TEST_F(CommonUITest, ALeavingPageChangesSceneOnceItsFadeHasEnded) {
    struct Case {
        bool stopover;
        std::string load;
    };
    for (const Case& c : {Case{true, "Stopover"}, Case{false, "Other"}}) {
        // The stopover round ends with nextScene "Other" and nowloading true, and with "Stopover"
        // at the front of the loads. The direct round expects none of these, so all three are
        // reset.
        scenes->loads.clear();
        HubHandOver::nextScene.clear();
        HubHandOver::nowloading = false;
        CommonUI* hide = Page("Hide", AlphaMotion::HIDE, 0.25f);
        hide->changescene = true;
        hide->stopover = c.stopover;
        hide->SetNextScene("Other");
        // The fade steps from its second frame: four steps of 0.25 end it in
        // the fifth, and the page leaves in that frame.
        Step(4);
        EXPECT_TRUE(scenes->loads.empty()) << c.load;
        Step();
        ASSERT_FALSE(scenes->loads.empty()) << c.load;
        EXPECT_EQ(scenes->loads.front(), c.load);
        EXPECT_EQ(HubHandOver::nextScene, c.stopover ? "Other" : "");
        EXPECT_EQ(HubHandOver::nowloading, c.stopover);
        engine::Destroy(hide->gameObject());
        Step();
    }
}

// Leaving hangs on the end of a fade, not on changescene alone. This page has no AlphaMotion, so
// 30 frames pass without a load.
TEST_F(CommonUITest, ALeavingPageWithoutAFadeNeverLeaves) {
    CommonUI* hide = Page("Hide");
    hide->changescene = true;
    Step(30);
    EXPECT_TRUE(scenes->loads.empty());
}

// "Config_Main" lies over "Screen" as an additive scene. Once its page has faded out, that scene
// is unloaded and _config is cleared, while "Screen" stays loaded. A load through the scene change
// service would show in the recorded list.
TEST_F(CommonUITest, TheSettingsOverTheStoryCloseAloneAndNothingIsLoaded) {
    engine::SceneManager::Register("Config_Main", [](engine::Scene& s) {
        GameObject* go = s.CreateRoot("Hide");
        go->AddComponent<engine::CanvasGroup>()->alpha = 1.0f;
        auto* fade = go->AddComponent<AlphaMotion>();
        fade->_canvasgroup = true;
        fade->motiontype = AlphaMotion::HIDE;
        fade->addalpha = 0.5f;
        go->AddComponent<CommonUI>()->changescene = true;
    });
    ASSERT_NE(engine::SceneManager::LoadScene("Config_Main", engine::LoadSceneMode::Additive), nullptr);
    ADVManagerStatics::_config = true;
    Step(10);
    EXPECT_FALSE(ADVManagerStatics::_config);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Config_Main"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Screen"), nullptr);
    EXPECT_TRUE(scenes->loads.empty());
}

TEST_F(CommonUITest, TheAttractMovieStartsAfterItsWholeSeconds) {
    for (int seconds : {0, 2}) {
        // A value other than the expected "Screen" is set first, so the check below proves that
        // the page wrote it.
        Movie::nextscene = "Title";
        CommonUI* page = Page("Title1");
        page->automovie = true;
        page->moviestarttime = seconds;
        // No field of the page points at these three children; it finds them itself when the movie
        // starts. Hide then carries the change to "Movie".
        GameObject* shown = Make("Show", page->gameObject());
        GameObject* normal = Make("Normal", page->gameObject());
        GameObject* hideObject = Make("Hide", page->gameObject());
        hideObject->SetActive(false);
        auto* hide = hideObject->AddComponent<CommonUI>();
        // 60 frames make a second: the movie starts in frame seconds * 60 + 1.
        Step(seconds * 60);
        EXPECT_EQ(hideObject->activeSelf(), false) << seconds;
        Step();
        EXPECT_TRUE(hideObject->activeSelf()) << seconds;
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_FALSE(normal->activeSelf());
        EXPECT_EQ(hide->nextscene, "Movie");
        EXPECT_EQ(Movie::nextscene, "Screen");
        EXPECT_FALSE(page->automovie);
        engine::Destroy(page->gameObject());
        Step();
    }
}

// PlayMovie gives the file name and makes "Movie" the target of the hiding page. The return scene
// is set through the shown page, after PlayMovie, and "MovieRoom" is the value that remains in
// Movie::nextscene.
TEST_F(CommonUITest, AMovieFromTheRoomPlaysThenReturnsWhereTheRoomSays) {
    CommonUI* show = Page("Show");
    CommonUI* hide = Page("Hide", AlphaMotion::HIDE, 0.5f);
    hide->gameObject()->SetActive(false);
    hide->changescene = true;
    hide->stopover = false;
    hide->PlayMovie("opening.mp4");
    show->SetMovieReturnScene("MovieRoom");
    show->ChangeUI(hide->gameObject());
    // One frame makes the switch, then come the fade's first frame and its two steps of 0.5, so
    // six frames are enough.
    Step(6);
    ASSERT_EQ(scenes->loads.size() >= 1, true);
    EXPECT_EQ(scenes->loads.front(), "Movie");
    EXPECT_EQ(Movie::filename, "opening.mp4");
    EXPECT_EQ(Movie::nextscene, "MovieRoom");
}

TEST_F(CommonUITest, TheTestScenarioControlSetsThePlayRequest) {
    ReturnButtonScript::retScene = "Menu";
    CommonUI* page = Page("Show");
    page->TestScenarioButton("test_story.txt");
    EXPECT_EQ(ReturnButtonScript::retScene, "");
    EXPECT_EQ(ADVManagerStatics::scenario, "test_story.txt");
    EXPECT_EQ(ADVManagerStatics::returnScene, "Screen");
}

TEST_F(CommonUITest, ThePageSoundsPlayWithoutWaiting) {
    CommonUI* page = Page("Show");
    page->PlaySysSE("sysse_ok");
    page->PlaySysVoice("sysvoice_title");
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"PlaySysSE:sysse_ok", "PlaySysVoice:sysvoice_title"}));
}

}  // namespace
