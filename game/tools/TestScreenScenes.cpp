// The test screens: the mask transition over a picture with its start and
// story buttons, and the atlas lookup.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/TestScreenPaths.h"
#include "game/tools/TestScreens.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = test_screen_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::NameOf;

// A left-to-right ramp in red over a steady blue: the cut-out wipes it from the left.
std::shared_ptr<engine::RenderTexture> StagePicture() {
    // Red goes from 0 at x 0 to exactly 1 at x 319, which is why the division is by the width less
    // one. The cut-out compares this red with its threshold, so the ramp sets the order in which
    // columns vanish; the width must stay above 1.
    auto picture = engine::RenderTexture::Create(own::kStageWidth, own::kStageHeight);
    for (int y = 0; y < own::kStageHeight; ++y)
        for (int x = 0; x < own::kStageWidth; ++x)
            picture->SetPixel(x, y, engine::Color(static_cast<float>(x) / (own::kStageWidth - 1), 0.35f, 0.8f, 1));
    return picture;
}

}  // namespace

// Puts the picture, the mask and the transition on the one stage object, because the transition
// looks for its RawImage and Mask on its own object. If the stage is not found, nothing further is
// set up and neither button is wired.
void BuildTestTransition(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(
        ui::Build(ScreenCanvas(own::kTransitionCanvas,
                               {Label("Heading", At({60, -40}, {1800, 80}), DevLabel("TransitionTest"), 44, kAccent),
                                ui::Node{.name = NameOf(own::kStage), .place = At({60, -160}, {1280, 720})},
                                TextButton(NameOf(own::kStartButton), At({1420, -160}, {440, 90}), DevLabel("Start")),
                                TextButton(NameOf(own::kStoryButton), At({1420, -290}, {440, 90}), DevLabel("Story"))}),
                  scene));
    engine::GameObject* stage = bind.Object(widgets::Inside(own::kStage));
    if (!stage) return;
    auto picture = StagePicture();
    auto* raw = stage->AddComponent<engine::RawImage>();
    // The image shows the very texture that the transition draws into, so each blit is seen
    // without assigning it again.
    raw->texture = picture;
    // Hidden until the start button is pressed: test() switches the image on after its delay.
    raw->set_enabled(false);
    stage->AddComponent<engine::Mask>();
    auto* transition = stage->AddComponent<TestTransition>();
    transition->_material = TestTransition::CutoutMaterial();
    transition->_rendertex = picture;
    // A separate texture object made from the untouched picture, which serves as the first mask
    // and source.
    transition->_tex = std::make_shared<engine::Texture>(*picture);
    auto* story = scene.CreateRoot("Testtest")->AddComponent<Testtest>();
    engine::Ref<TestTransition> self = transition;
    // The coroutine is started on the transition itself, through a reference that is tested at the
    // press.
    widgets::OnPress(bind, own::kStartButton, [self] {
        if (self) self->StartCoroutine(self->test());
    });
    engine::Ref<Testtest> jump = story;
    widgets::OnPress(bind, own::kStoryButton, [jump] {
        if (jump) jump->testaaaaaaaaaa();
    });
}

// The test component goes on the image object because its Start looks for the Image there. The
// atlas must be assigned before Start runs; if it is null then, Start logs a warning and leaves
// the plain white box.
void BuildSpriteAtlasTest(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(
        ui::Build(ScreenCanvas(own::kAtlasCanvas,
                               {Label("Heading", At({60, -40}, {1800, 80}), DevLabel("AtlasTest"), 44, kAccent),
                                Box(NameOf(own::kAtlasImage), At({60, -160}, {600, 800}), engine::Color::white())}),
                  scene));
    engine::GameObject* image = bind.Object(widgets::Inside(own::kAtlasImage));
    if (!image) return;
    auto* test = image->AddComponent<SpriteAtlasTestScrpit>();
    test->spriteAtlas = SpriteAtlasManager::spriteAtlas_InitialData;
}

}  // namespace tools
