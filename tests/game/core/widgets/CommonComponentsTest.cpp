// Closing an additive scene, the logo, the on/off toggle, the control sounds,
// the anchor-flush rectangle and the return memory of the pad screens.
#include <gtest/gtest.h>

#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class CommonComponentsTest : public FrameworkTest {};

// --- closing an additive scene ---------------------------------------------------------------------

TEST_F(CommonComponentsTest, ClosingTheActiveOverlayHandsTheActiveRoleOn) {
    SceneManager::Register("Overlay",
                           [](engine::Scene& s) { s.CreateRoot("Closer")->AddComponent<CommonSceneScript>(); });
    ASSERT_NE(SceneManager::LoadScene("Overlay", engine::LoadSceneMode::Additive), nullptr);
    // The overlay is made active first, so that closing it really leaves the active role to be
    // passed on.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay"));
    auto* closer = engine::HeadlessDriver::Get<CommonSceneScript>("Closer");
    ASSERT_NE(closer, nullptr);
    closer->ActiveSceneClose("Screen");
    EXPECT_TRUE(closer->isProcessing);
    // Had this call been accepted, the name to hand over to would have become "Other" and the last
    // check would fail.
    closer->ActiveSceneClose("Other");  // ignored while the first runs
    // The close is spread over frames, so a few are run before the result is read.
    Step(3);
    EXPECT_EQ(SceneManager::GetSceneByName("Overlay"), nullptr);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Screen");
}

TEST_F(CommonComponentsTest, AHandOverStillWaitingWhenTheCloserGoesIsDoneThen) {
    auto* closer = Make("Closer")->AddComponent<CommonSceneScript>();
    // Set by hand to stand for a hand-over that was asked for and not yet carried out. The closer
    // lives outside the overlay, so it can be destroyed while the overlay stays loaded and active.
    closer->setActiveSceneName = "Screen";
    SceneManager::Register("Overlay", [](engine::Scene& s) { s.CreateRoot("Panel"); });
    ASSERT_NE(SceneManager::LoadScene("Overlay", engine::LoadSceneMode::Additive), nullptr);
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay"));
    engine::Destroy(closer->gameObject());
    // Destruction is carried out with the frame, and the waiting hand-over has to happen along
    // with it.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Screen");
}

// --- logo, toggle ----------------------------------------------------------------------------------------

TEST_F(CommonComponentsTest, TheLogoSendsTheMovieSceneOnItsWay) {
    GameObject* go = Make("Logo");
    // Kept inactive while the fields are filled in, so the component first wakes with its movie
    // and next scene already known.
    go->SetActive(false);
    auto* logo = go->AddComponent<CommonLogo>();
    logo->movie = "logo.mp4";
    logo->nextscene = "Loading";
    logo->canskip = false;
    go->SetActive(true);
    Step();
    // The scene service of the test records the request. What the movie scene needs travels
    // separately, in the static fields of Movie checked below.
    EXPECT_EQ(scenes->loads, std::vector<std::string>{"Movie"});
    EXPECT_EQ(Movie::nextscene, "Loading");
    EXPECT_FALSE(Movie::canskip);
    EXPECT_EQ(Movie::filename, "logo.mp4");
}

TEST_F(CommonComponentsTest, TheToggleFlipsTheObjectsOwnStateUnderAnInactiveParent) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    // With the parent off the child is not active in the tree although its own flag is still set.
    // A toggle that went by the tree state would set the flag again here instead of clearing it.
    parent->SetActive(false);
    CommonObjectOnOff::ObjectOnOff(child);
    EXPECT_FALSE(child->activeSelf());
    CommonObjectOnOff::ObjectOnOff(child);
    EXPECT_TRUE(child->activeSelf());
    // A null object is accepted and ignored; the check is that the call returns.
    CommonObjectOnOff::ObjectOnOff(nullptr);
}

// --- control sounds -----------------------------------------------------------------------------------

TEST_F(CommonComponentsTest, EachSoundOperationReachesItsChannel) {
    auto* audio = Make("Audio")->AddComponent<CommonPlayAudio>();
    // Gives the voice a length, so that it counts as playing when it is looked at below.
    sound->voiceSeconds["v_hello"] = 5;
    audio->PlaySE("se_door");
    audio->PlaySysSE("sysse_page");
    audio->PlaySysSE_OK();
    audio->PlaySysSE_Change();
    audio->PlaySysSE_Cancel();
    audio->PlayVOICE("v_hello");
    audio->PlayBGM("bgm_town");
    audio->PlayLSE("lse_rain");
    audio->StopSE("ignored");
    audio->StopLSE("ignored");
    // Has to be read before the stop. StopVOICE adds no entry to the list of calls, so its effect
    // can be seen only in voicePlaying.
    EXPECT_EQ(sound->voicePlaying, "v_hello");
    audio->StopVOICE("ignored");
    EXPECT_EQ(sound->voicePlaying, "");
    audio->StopBGM("ignored");
    // The names given to the stop calls do not turn up here: a stop acts on the whole channel,
    // whatever name it is handed.
    const std::vector<std::string> want = {
        "PlaySE:se_door:0",
        "PlaySysSE:sysse_page",
        "PlaySysSE:sysse_ok",
        "PlaySysSE:sysse_change",
        "PlaySysSE:sysse_cancel",
        "PlayVoice:v_hello::0",
        "PlayBGM:bgm_town",
        "PlayLSE:lse_rain:0",
        "StopSE:0:0",
        "StopLSE:0:0",
        "StopBGM:1000",
    };
    EXPECT_EQ(sound->calls, want);
}

// --- anchor-flush placement ------------------------------------------------------------------------------

struct AdjustCase {
    // The point both anchors are set to, and the position expected for a box of 101 by 51 with
    // addY = 10.
    engine::Vector2 anchor;
    engine::Vector2 want;
};

TEST_F(CommonComponentsTest, TheRectangleSitsFlushWithItsAnchorPoint) {
    // Half the size is cut to whole numbers, 50 and 25, and pushes the box inwards from its
    // anchor. At the bottom y = 25 + 10 = 35, at the top -25 + 10 = -15, in the middle 0 + 10. At
    // the left x = 50, at the right -50.
    const AdjustCase cases[] = {
        {{0.5f, 0}, {0, 35}},    {{0, 1}, {50, -15}}, {{1, 1}, {-50, -15}},  {{0, 0.5f}, {50, 10}},
        {{0.5f, 0.5f}, {0, 10}}, {{1, 0}, {-50, 35}}, {{0.5f, 1}, {0, -15}},
    };
    for (const AdjustCase& c : cases) {
        GameObject* go = Make("Box");
        go->transform()->anchorMin = go->transform()->anchorMax = c.anchor;
        go->transform()->sizeDelta = {101, 51};
        // addY has to be set before the component wakes, because the position is expected as soon
        // as the object is switched on, without a frame.
        go->SetActive(false);
        go->AddComponent<CommonRectTransformAdjust>()->addY = 10;
        go->SetActive(true);
        EXPECT_EQ(go->transform()->anchoredPosition, c.want) << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(CommonComponentsTest, StretchedAnchorsKeepTheTopLeftPlacementAndResizingPlacesAgain) {
    GameObject* parent = Make("Parent");
    parent->transform()->sizeDelta = {400, 200};
    GameObject* go = Make("Box", parent);
    // The anchors span the parent's full width, so a sizeDelta.x of 0 makes the box 400 wide.
    go->transform()->anchorMin = {0, 0};
    go->transform()->anchorMax = {1, 0};
    go->transform()->sizeDelta = {0, 60};
    auto* adjust = go->AddComponent<CommonRectTransformAdjust>();
    // Spread anchors match none of the single points, so the type stays at TopLeft: x = 400 / 2 =
    // 200 and y = -60 / 2 = -30.
    EXPECT_EQ(adjust->type, CommonRectTransformAdjust::TopLeft);
    EXPECT_EQ(go->transform()->anchoredPosition, (engine::Vector2{200, -30}));
    // A new height alone has to trigger the placement in the next frame. Half of 81 is cut to 40,
    // hence -40.
    go->transform()->sizeDelta = {0, 81};
    Step();
    EXPECT_EQ(go->transform()->anchoredPosition, (engine::Vector2{200, -40}));
}

// --- return memory ----------------------------------------------------------------------------------------

class ReturnMemoryTest : public FrameworkTest {
protected:
    // A back button on a new screen: its object and its page.
    ReturnButtonScript* BackButton() {
        GameObject* go = Make("Back");
        return go->AddComponent<ReturnButtonScript>();
    }
};

TEST_F(ReturnMemoryTest, TheBackButtonLeadsToTheScreenThatLeftItsNameOnce) {
    auto* leaving = Make("Opener")->AddComponent<ReturnButtonScript>();
    // Stores the name of the active scene in a static field, which is how it survives the scene
    // change below.
    leaving->SetReturnScene();
    EXPECT_EQ(ReturnButtonScript::retScene, "Screen");

    SceneManager::LoadScene("Other");  // screen B
    ReturnButtonScript* back = BackButton();
    auto* page = Make("Page")->AddComponent<CommonUI>();
    Step();
    EXPECT_TRUE(back->gameObject()->activeSelf());
    // The button has taken the name over and emptied the shared memory, so it keeps its own copy
    // for ReturnScene, and the next screen finds nothing.
    EXPECT_EQ(ReturnButtonScript::retScene, "");
    back->ReturnScene(page);
    EXPECT_EQ(page->nextscene, "Screen");

    SceneManager::LoadScene("Screen");  // screen C, opened from B without a new memory
    ReturnButtonScript* hidden = BackButton();
    Step();
    // With no name left there is nowhere to go back to, so the button hides itself.
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

class ReturnPanelsTest : public FrameworkTest {
protected:
    // Call it after the remembered names are set: they are applied during the load, and the tests
    // read the panels without stepping a frame.
    void Build() {
        SceneManager::Register("Title", [](engine::Scene& s) {
            GameObject* root = s.CreateRoot("Canvas");
            // The component is added before its list is filled, so it must not go through the
            // panels until the builder has finished.
            auto* memory = root->AddComponent<ReturnSelectUI>();
            for (const char* name : {"Title1", "Title2", "Title3"}) {
                GameObject* panel = GameObject::Create(name, root->transform());
                // Starts closed in every panel, so an open "Show" can only be the work of the
                // memory.
                GameObject::Create("Show", panel->transform())->SetActive(false);
                // The first panel alone starts open, so the tests can tell a panel that was
                // switched from one left as built.
                if (std::string(name) == "Title1")
                    panel->SetActive(true);
                else
                    panel->SetActive(false);
                memory->returnUI.emplace_back(panel);
            }
        });
        SceneManager::LoadScene("Title");
    }
    static GameObject* At(const std::string& path) {
        auto* t = engine::HeadlessDriver::Find("Canvas")->transform()->Find(path);
        // Gives null for a path that leads nowhere, so a misspelt path must not be dereferenced.
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(ReturnPanelsTest, TheRememberedPanelAndItsChildOpenAndTheOthersClose) {
    ReturnSelectUI::SetReturnUIName("Title2");
    ReturnSelectUI::SetReturnType("Show");
    // Title1 was built open and Title2 closed, so both have to change.
    Build();
    EXPECT_FALSE(At("Title1")->activeSelf());
    EXPECT_TRUE(At("Title2")->activeSelf());
    EXPECT_TRUE(At("Title2/Show")->activeSelf());
    EXPECT_FALSE(At("Title3")->activeSelf());
    EXPECT_EQ(ReturnSelectUI::returnUIName, "Title2") << "the memory stays for later loads";
}

TEST_F(ReturnPanelsTest, APanelWithoutTheRememberedChildOpensAlone) {
    ReturnSelectUI::SetReturnUIName("Title3");
    // No panel has a child of this name. The panel still opens, and its "Show" child stays closed
    // instead of being taken as a substitute.
    ReturnSelectUI::SetReturnType("Missing");
    Build();
    EXPECT_TRUE(At("Title3")->activeSelf());
    EXPECT_FALSE(At("Title3/Show")->activeSelf());
    EXPECT_FALSE(At("Title1")->activeSelf());
}

TEST_F(ReturnPanelsTest, WithNothingRememberedThePanelsStayAsBuilt) {
    // The default type differs from the child "Show" in its first letter. It also has to be back
    // in place here, whatever the tests before have stored in the static fields.
    EXPECT_EQ(ReturnSelectUI::returnShowType, "show");
    Build();
    EXPECT_TRUE(At("Title1")->activeSelf());
    EXPECT_FALSE(At("Title2")->activeSelf());
    EXPECT_FALSE(At("Title1/Show")->activeSelf());
}

}  // namespace
