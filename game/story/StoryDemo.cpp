#include "game/story/StoryDemo.h"

#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace story {

namespace {

engine::Color StageColor(const std::string& background) {
    if (background.empty()) return engine::Color(0.05f, 0.05f, 0.08f, 1);
    size_t h = std::hash<std::string>{}(background);
    return engine::Color(0.2f + static_cast<float>(h % 97) / 160.0f, 0.2f + static_cast<float>((h / 97) % 89) / 160.0f,
                         0.3f + static_cast<float>((h / 9000) % 83) / 160.0f, 1);
}

engine::Image* Background() {
    auto* go = engine::GameObject::Find("Canvas/CameraLayer/_UITransition/bgimage");
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// One picture of the story canvases; during a rule transition the frozen
// picture and the new stage through the rule go beneath them.
void DrawStory(engine::SoftwareRenderer& r, ADVManager& adv, const RecordingStage* stage) {
    engine::Color now = StageColor(stage ? stage->background : "");
    engine::Image* bg = Background();
    if (bg) bg->color = now;
    engine::UI::PrepareFrame();
    r.BeginFrame(kStoryWidth, kStoryHeight, engine::Color::black());
    auto* trans = adv.transition.get();
    if (trans && ADVManager::universal && trans->_PrevRT) {
        engine::Rect full(0, 0, kStoryWidth, kStoryHeight);
        r.DrawTexture(*trans->_PrevRT, engine::CornersOf(full));
        engine::Texture next(4, 4, now);
        r.DrawTexture(next, engine::CornersOf(full), {}, engine::Color::white(), trans->material.get());
        if (bg) bg->color.a = 0;
    }
    engine::UI::DrawCanvases(r);
    r.EndFrame();
    if (bg) bg->color = now;
}

// A tap in the middle of the screen, on the story's tap area.
void Tap() {
    engine::InputDriver::TouchDown({kStoryWidth / 2.0f, kStoryHeight / 2.0f});
    engine::InputDriver::TouchUp({kStoryWidth / 2.0f, kStoryHeight / 2.0f});
}

}  // namespace

bool RunStoryDemo(const std::string& outDir, int frames) {
    engine::Files::CreateDirectories(outDir);
    auto stage = std::make_shared<RecordingStage>();
    StoryServices::stage = stage;
    StoryServices::FillStandIns();
    StoryExit::loadScene = [](const std::string& scene) {
        StoryExit::nextScene = scene;
        engine::Log::Info("story demo: the story hands over to " + scene);
    };
    RegisterStoryScene();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    ADVManager* adv = FindStoryController();
    if (!adv) return false;

    // The stage camera: renders the stage colour into its current target.
    size_t hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [stage] {
        ADVManager* a = FindStoryController();
        if (!a || !a->transition || !a->transition->_MainCamera) return;
        auto& target = a->transition->_MainCamera->targetTexture;
        if (!target) return;
        engine::SoftwareRenderer r(target);
        r.BeginFrame(target->width(), target->height(), StageColor(stage->background));
    });

    engine::HeadlessDriver driver;
    engine::SoftwareRenderer renderer;
    bool message = false, transition = false;
    int waitedFrames = 0;
    for (int f = 0; f < frames && StoryExit::nextScene.empty(); ++f) {
        driver.Step(1);
        adv = FindStoryController();
        if (!adv) break;
        if (!transition && ADVManager::universal && adv->transition && adv->transition->alpharange >= 0.5f) {
            DrawStory(renderer, *adv, stage.get());
            transition = renderer.SaveFramePng(engine::Files::Join(outDir, "transition.png"));
        }
        bool waiting = adv->messagewait && adv->messagewait->activeSelf();
        waitedFrames = waiting ? waitedFrames + 1 : 0;
        if (!message && waiting && waitedFrames == 20 && !adv->maintext->text.empty() && !adv->charaname->text.empty()) {
            DrawStory(renderer, *adv, stage.get());
            message = renderer.SaveFramePng(engine::Files::Join(outDir, "message.png"));
        }
        if (waitedFrames == 30) Tap();
        // A date cut-in waits for a tap too.
        if (adv->DateCutIn && adv->DateCutIn->activeSelf() && f % 30 == 0) Tap();
    }
    engine::FrameLoop::RemoveHook(hook);
    return message && transition;
}

}  // namespace story
