// Rendered faces: the camera's texture, its size, when it is drawn again, and
// the raw image on the body that shows it.
#include "engine/core/Resources.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/AudioManager.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;
using namespace bustup_test;

class FaceTextureTest : public BustUpTest {
protected:
    engine::GameObject* beni = nullptr;
    engine::GameObject* face = nullptr;
    CharacterRenderer* camera = nullptr;

    void SetUp() override {
        BustUpTest::SetUp();
        Look(Beni, "私服", "正面");
        auto made = Show(Beni);
        beni = made[0];
        face = made[1];
        ASSERT_TRUE(beni && face);
        camera = Child(face, "Camera")->GetComponent<CharacterRenderer>();
        ASSERT_TRUE(camera);
    }
    ChangeFace* Root() const { return Child(face, "Canvas/chara/base/face")->GetComponent<ChangeFace>(); }
    engine::RawImage* Shown() const { return Child(beni, "base/face")->GetComponent<engine::RawImage>(); }
    // The texture at a point of the face's 200 x 200 frame, y up.
    engine::Color At(int x, int y) const { return camera->GetRenderTexture()->GetPixelBottomUp(x, y); }
};

TEST_F(FaceTextureTest, TheFaceIsDrawnIntoA200By200TextureShownAtItsSizeOnTheBody) {
    const auto texture = camera->GetRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 200);
    EXPECT_EQ(texture->height(), 200);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Shown()->enabled());
    EXPECT_EQ(Shown()->texture, texture);
    EXPECT_EQ(Child(beni, "base/face")->transform()->sizeDelta, (engine::Vector2{200, 200}));
    driver.Step(1);
    // The eyes of face 0 sit 30 above the middle; the corner is clear.
    const engine::Color eye = At(100, 130);
    EXPECT_NEAR(eye.g, 0.2f, 0.02f);
    EXPECT_NEAR(eye.a, 1.0f, 0.02f);
    EXPECT_NEAR(At(2, 2).a, 0.0f, 0.01f);
}

TEST_F(FaceTextureTest, TheTextureIsDrawnAgainOnlyWhenTheFaceChanges) {
    driver.Step(1);
    const int first = camera->renderCount();
    EXPECT_EQ(first, 1);
    driver.Step(30);
    EXPECT_EQ(camera->renderCount(), first);  // nothing changed: nothing drawn
    Root()->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(camera->renderCount(), first + 1);
    EXPECT_NEAR(At(100, 130).g, 0.7f, 0.02f);
    driver.Step(20);
    EXPECT_EQ(camera->renderCount(), first + 1);
    // Writing the face already shown changes nothing.
    Root()->face_range = 1;
    driver.Step(5);
    EXPECT_EQ(camera->renderCount(), first + 1);
    // A cheek change and a blink are changes of the picture.
    Child(face, "Canvas/chara/base/cheek")->GetComponent<ChangeCheek>()->cheek_range = 1;
    driver.Step(1);
    EXPECT_EQ(camera->renderCount(), first + 2);
    int draws = 0;
    FaceRandom::SetSource([&draws] { return ++draws == 1 ? 0.001 : 0.5; });
    driver.StepSeconds(0.4);
    FaceRandom::SetSource([] { return 0.5; });
    const int afterBlink = camera->renderCount();
    EXPECT_GE(afterBlink, first + 2 + 4);  // eye frames 1, 2, 1, 0
    driver.Step(30);
    EXPECT_EQ(camera->renderCount(), afterBlink);
}

// A skip runs far more frames than the screen shows: a face changes in
// frames nobody draws without being drawn, and any draw shows it up to date.
TEST_F(FaceTextureTest, WhileSkippingAFaceIsDrawnOnlyForAFrameThatIsShown) {
    driver.Step(1);
    const int first = camera->renderCount();
    ADVManagerStatics::skip = true;
    Root()->face_range = 1;
    driver.Step(10);
    EXPECT_EQ(camera->renderCount(), first);
    driver.RenderFrame();  // a frame drawn to the screen
    EXPECT_EQ(camera->renderCount(), first + 1);
    EXPECT_NEAR(At(100, 130).g, 0.7f, 0.02f);
    // A cheek change, then a picture of the stage taken outside the frame loop.
    Child(face, "Canvas/chara/base/cheek")->GetComponent<ChangeCheek>()->cheek_range = 1;
    driver.Step(1);
    EXPECT_EQ(camera->renderCount(), first + 1);
    engine::SoftwareRenderer screen;
    screen.BeginFrame(480, 270, engine::Color::black());
    engine::UI::DrawCanvases(screen);
    screen.EndFrame();
    EXPECT_EQ(camera->renderCount(), first + 2);
    EXPECT_NEAR(At(100, 130).g, 0.7f, 0.02f);
    // Visible play again: the texture is already what the face shows.
    ADVManagerStatics::skip = false;
    driver.Step(5);
    EXPECT_EQ(camera->renderCount(), first + 2);
    // Changed after the last frame: the picture taken then shows the change.
    Child(face, "Canvas/chara/base/cheek")->SetActive(false);
    screen.BeginFrame(480, 270, engine::Color::black());
    engine::UI::DrawCanvases(screen);
    screen.EndFrame();
    EXPECT_EQ(camera->renderCount(), first + 3);
}

TEST_F(FaceTextureTest, ATemplateSetSizeIsTheSizeShownOnTheBody) {
    namespace ui = engine::ui;
    engine::Resources::RegisterTemplate("test/small_face", [](engine::RectTransform* parent) {
        engine::BuildScope scope;
        engine::GameObject* top = ui::Build(
            ui::Node{
                .name = "small", .place = {ui::Anchor::Center, {0, 0}, {120, 80}}, .children = {{.name = "Camera"}}},
            parent);
        auto* r = top->transform()->Find("Camera")->gameObject()->AddComponent<CharacterRenderer>();
        r->RenderTextureWidth = 120;
        r->RenderTextureHeight = 80;
        return top;
    });
    engine::GameObject* small = engine::Instantiate(*engine::Resources::LoadTemplate("test/small_face"),
                                                    B().layers()._CharaRenderer->transform());
    auto* shown = Child(beni, "base/face")->GetComponent<charatest>();
    ASSERT_TRUE(shown);
    shown->SetRawImage(small);
    const auto texture = Child(small, "Camera")->GetComponent<CharacterRenderer>()->GetRenderTexture();
    EXPECT_EQ(Shown()->texture, texture);
    EXPECT_EQ(Child(beni, "base/face")->transform()->sizeDelta, (engine::Vector2{120, 80}));
    // Back to the first face: its texture replaces the small one.
    shown->SetRawImage(face);
    EXPECT_EQ(Shown()->texture, camera->GetRenderTexture());
    EXPECT_EQ(Child(beni, "base/face")->transform()->sizeDelta, (engine::Vector2{200, 200}));
    // A face object without a camera changes nothing.
    shown->SetRawImage(beni);
    EXPECT_EQ(Shown()->texture, camera->GetRenderTexture());
}

TEST_F(FaceTextureTest, AParkedFaceIsNotDrawnAndARemovedOneStopsBeingDrawn) {
    driver.Step(1);
    const long before = CharacterRenderer::totalRenders;
    face->SetActive(false);
    Root()->face_range = 1;
    driver.Step(3);
    EXPECT_EQ(CharacterRenderer::totalRenders, before);
    face->SetActive(true);
    driver.Step(1);
    EXPECT_EQ(CharacterRenderer::totalRenders, before + 1);
    engine::Destroy(face);
    driver.Step(3);
    EXPECT_EQ(CharacterRenderer::totalRenders, before + 1);
    // The body keeps the last picture rather than a dangling one.
    EXPECT_TRUE(Shown()->texture);
}

TEST_F(FaceTextureTest, EveryBodyCarriesTheSwitchedOffTalkingTint) {
    EXPECT_TRUE(TalkCharaColorChange::ChangeOff);
    auto* tint = beni->GetComponent<TalkCharaColorChange>();
    ASSERT_TRUE(tint);
    const engine::Color before = Child(beni, "base")->GetComponent<engine::Image>()->color;
    ADVManagerStatics::talkobjname = "chara1";
    driver.Step(5);
    EXPECT_EQ(Child(beni, "base")->GetComponent<engine::Image>()->color, before);
}

namespace {

// The story voice channel at a position the test sets.
class ScriptedVoice : public SilentSound {
public:
    float time = 0;
    bool GetVoiceisPlay(int channel) override { return channel == 0; }
    float GetVoiceTime(int channel) override { return channel == 0 ? time : 0.0f; }
};

}  // namespace

TEST_F(FaceTextureTest, ASpeakingFaceIsDrawnOncePerMouthChange) {
    auto voice = std::make_shared<ScriptedVoice>();
    SoundService::Bind(voice);
    WriteStoreText("voicecsv/v1.vol.txt", "0,0,0,1,1,1,1,2,2,3,3,3,3,3,0,0,0,0,0,0,0,0,0,0");
    AudioManager::voicename = "v1";
    ADVManagerStatics::talkobjname = "chara1";
    ADVManagerStatics::lipSync = true;
    auto* mouth = Child(face, "Canvas/chara/base/face/parts/mouse")->GetComponent<engine::Image>();
    driver.Step(2);  // the lip sync starts
    const int before = camera->renderCount();
    int changes = 0;
    const engine::Sprite* last = mouth->sprite.get();
    for (int k = 0; k < 24; ++k) {
        voice->time = static_cast<float>(k) / 60.0f;
        driver.Step(1);
        if (mouth->sprite.get() != last) ++changes;
        last = mouth->sprite.get();
    }
    EXPECT_GE(changes, 4);  // 0, 1, 2, 3, 0
    EXPECT_EQ(camera->renderCount() - before, changes);
    SoundService::Bind(audio);
}
