// The canvas that waits for localised pictures, the navigation sound, the
// turn towards a target, the kept group and the render target let go.
#include "game/core/widgets/SceneHelpers.h"

#include "engine/core/RectTransform.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/ui/Selectable.h"
#include "game/core/widgets/LocalisedImageLoads.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using SceneHelpersTest = FrameworkTest;

// Checks five small scene components by changing what each one watches and stepping frames: a
// loading flag, the focus, a target's position, a group on the same object and the life of its own
// object. Sounds are not played but recorded in lists by the fixture, so a test can also show that
// none was asked for.
TEST_F(SceneHelpersTest, TheCanvasShowsOnlyOnceNoLocalisedPictureLoads) {
    // The flag is shared by the whole program and is raised before the component is added, so the
    // canvas is hidden from the outset.
    LocalisedImageLoads::isProcessing = true;
    engine::GameObject* canvas = Make("Canvas");
    auto* fade = canvas->AddComponent<CanvasGroupAutoLoadSceneAlpha>();
    auto* group = canvas->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "a group is added where the object has none";
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Step(3);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(fade->updated);
    LocalisedImageLoads::isProcessing = false;
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(fade->updated);
    // A half value is neither the hidden 0 nor the shown 1, so any further write by the component
    // would show.
    group->alpha = 0.5f;  // acts once a scene load
    LocalisedImageLoads::isProcessing = true;
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST_F(SceneHelpersTest, AMoveThatTakesTheFocusAwayPlaysTheSelectSound) {
    engine::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* top = Make("Top", canvas);
    engine::GameObject* bottom = Make("Bottom", canvas);
    // Places the first button above the second, so a move down finds a neighbour and a move up
    // finds none.
    top->transform()->anchoredPosition = {0, 200};
    top->AddComponent<engine::Button>();
    top->AddComponent<OnMovePlaySysSEButtonEvent>();
    bottom->AddComponent<engine::Button>();
    Step();
    events->SetSelectedGameObject(top);
    Driver().PressButton("Dup");  // nothing above: the focus stays
    EXPECT_EQ(Selected(), top);
    EXPECT_TRUE(sound->sysSE.empty());
    Driver().PressButton("Ddown");
    EXPECT_EQ(Selected(), bottom);
    // The list holds a single entry, so the move up that kept the focus added nothing.
    EXPECT_EQ(sound->sysSE, std::vector<std::string>{"sysse_select"});
}

TEST_F(SceneHelpersTest, TheObjectTurnsItsUpSideToTheTarget) {
    engine::GameObject* eye = Make("Eye");
    engine::GameObject* target = Make("Target");
    struct Case {
        engine::Vector2 at;
        // The angle is that of the direction to the target less 90 degrees, as the object's up
        // side is what points there. Left is 180 - 90 = 90, and straight down is -90 - 90 = -180,
        // not 180.
        float degrees;
    } cases[] = {{{0, 100}, 0}, {{-100, 0}, 90}, {{100, 0}, -90}, {{0, -100}, -180}};
    auto* look = eye->AddComponent<LookAt>();
    look->target = target;
    for (const auto& c : cases) {
        target->transform()->anchoredPosition = c.at;
        target->transform()->MarkChanged();
        Step();
        EXPECT_NEAR(eye->transform()->localRotationZ, c.degrees, 0.01f) << c.at.x << "," << c.at.y;
    }
}

TEST_F(SceneHelpersTest, TheGroupIsKeptAndTheRenderTargetLetGo) {
    engine::GameObject* go = Make("Layer");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* fade = go->AddComponent<GroupFade>();
    auto* raw = go->AddComponent<engine::RawImage>();
    raw->texture = engine::RenderTexture::Create(4, 4);
    engine::GameObject* holder = Make("Camera");
    auto* unload = holder->AddComponent<CameraTargetTextureUnLoad>();
    // The field takes the image that shows the texture, not the texture itself.
    unload->targetTexture = raw;
    Step();
    EXPECT_EQ(fade->canvasgroup.get(), group);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The image sits on another object that lives on, so it can still be read: its texture must be
    // gone although nothing else touched it.
    engine::Destroy(holder);
    Step();
    EXPECT_EQ(raw->texture, nullptr);
}

}  // namespace
