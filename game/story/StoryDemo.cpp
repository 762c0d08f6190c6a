#include "game/story/StoryDemo.h"

#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/gfx/TextDrawer.h"
#include "engine/gfx/TextLayout.h"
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

engine::Color ToColor(const Rgba& c, float alpha) { return engine::Color(c.r, c.g, c.b, c.a * alpha); }

// Canvas rectangle of a child of the 1920 x 1080 canvas (centre anchors).
engine::Rect RectOf(engine::RectTransform* t) {
    engine::Vector2 p{0, 0};
    for (auto* r = t; r && r->parent(); r = r->parent()) p = p + r->anchoredPosition;
    engine::Vector2 size = t->sizeDelta;
    return engine::Rect(kStoryWidth / 2.0f + p.x - size.x / 2, kStoryHeight / 2.0f + p.y - size.y / 2, size.x, size.y);
}

void DrawLabel(engine::Renderer& r, TextLabel* label, float alpha) {
    if (!label || label->text.empty() || !label->gameObject()->activeInHierarchy() || alpha <= 0) return;
    engine::TextSettings settings;
    settings.fontSize = label->fontSize;
    settings.lineSpacing = label->lineSpacing < 0.5f ? 1.0f : label->lineSpacing + 0.4f;
    settings.color = ToColor(label->color, 1);
    engine::Rect box = RectOf(label->transform());
    settings.boxSize = {box.width, box.height};
    engine::TextLayout layout(label->text, settings);
    engine::TextDrawOptions options;
    options.tint = engine::Color(1, 1, 1, alpha);
    engine::DrawTextLayout(r, layout, box, options);
}

void DrawStory(engine::SoftwareRenderer& r, ADVManager& adv, const RecordingStage* stage) {
    r.BeginFrame(kStoryWidth, kStoryHeight, engine::Color::black());
    engine::Rect full(0, 0, kStoryWidth, kStoryHeight);
    engine::Color now = StageColor(stage ? stage->background : "");
    auto* trans = adv.transition.get();
    if (trans && ADVManager::universal && trans->_PrevRT) {
        // The frozen picture, with the new stage revealed through the rule.
        r.DrawTexture(*trans->_PrevRT, engine::CornersOf(full));
        engine::Texture next(4, 4, now);
        r.DrawTexture(next, engine::CornersOf(full), {}, engine::Color::white(), trans->material.get());
    } else {
        r.FillRect(full, now);
    }
    if (auto* window = adv.messagescript.get()) {
        float a = window->GetComponent<GroupAlpha>()->alpha * (adv.messageCanvasGroup ? adv.messageCanvasGroup->alpha : 1);
        if (a > 0) {
            r.FillRect(RectOf(window->transform()), engine::Color(0.95f, 0.95f, 1.0f, 0.85f * a));
            if (adv.nameplate && adv.nameplate->activeInHierarchy())
                r.FillRect(RectOf(adv.nameplate->transform()), engine::Color(0.2f, 0.35f, 0.55f, a));
            DrawLabel(r, adv.charaname.get(), a);
            DrawLabel(r, adv.maintext.get(), a);
        }
    }
    if (adv.extraTextCanvasGroup) DrawLabel(r, adv.extratext.get(), adv.extraTextCanvasGroup->alpha);
}

}  // namespace

bool RunStoryDemo(const std::string& outDir, int frames) {
    engine::Files::CreateDirectories(outDir);
    auto stage = std::make_shared<RecordingStage>();
    StoryServices::stage = stage;
    StoryServices::FillStandIns();
    auto input = std::dynamic_pointer_cast<ScriptedInput>(StoryServices::input);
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
        if (!message && waiting && waitedFrames == 20 && !adv->maintext->text.empty()) {
            DrawStory(renderer, *adv, stage.get());
            message = renderer.SaveFramePng(engine::Files::Join(outDir, "message.png"));
        }
        if (waitedFrames == 30 && input) input->Tap();
        // A date cut-in waits for a tap too.
        if (adv->DateCutIn && adv->DateCutIn->activeSelf() && f % 30 == 0 && input) input->Tap();
    }
    engine::FrameLoop::RemoveHook(hook);
    return message && transition;
}

}  // namespace story
