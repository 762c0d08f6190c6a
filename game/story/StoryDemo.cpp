#include "game/story/StoryDemo.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace story {

namespace {

constexpr const char* kCircleRule = "rule/circle";

// The sample scenario's rule picture: dark at the centre, light at the
// corners, so the new stage opens as a growing circle.
engine::Texture CircleRule(int width, int height) {
    engine::Texture rule(width, height);
    const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2;
    const float reach = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float v = std::sqrt(dx * dx + dy * dy) / reach;
            rule.SetPixel(x, y, engine::Color(v, v, v, 1));
        }
    return rule;
}

// Pictures are not kept in the repository, so the rule picture the sample
// scenario names is generated into a store of the demo's own: the built-in
// store's entries linked in, plus the picture. Empty when the built-in store
// has the picture already or the store cannot be made.
std::string DemoStore(const std::string& outDir) {
    namespace fs = std::filesystem;
    if (engine::Resources::FindFile(kCircleRule, engine::Resources::TextExtensions())) return {};
    std::error_code ec;
    const fs::path real = fs::absolute(engine::Paths::ResourcesPath(), ec);
    const fs::path store = fs::absolute(fs::path(outDir) / "store", ec);
    fs::remove_all(store, ec);  // links only: remove_all never follows them
    fs::create_directories(store / "rule", ec);
    if (ec) return {};
    auto link = [&](const fs::path& from, const fs::path& to) {
        std::error_code e;
        fs::create_symlink(from, to, e);
        if (e) engine::Log::Warning("story demo: cannot link " + to.string() + ": " + e.message());
    };
    for (const auto& entry : fs::directory_iterator(real, ec)) {
        if (entry.path().filename() != "rule") {
            link(entry.path(), store / entry.path().filename());
            continue;
        }
        for (const auto& rule : fs::directory_iterator(entry.path(), ec))
            link(rule.path(), store / "rule" / rule.path().filename());
    }
    if (!engine::ImageCodec::SavePng(CircleRule(kStoryWidth / 4, kStoryHeight / 4), (store / kCircleRule).string()))
        return {};
    return store.string();
}

engine::Image* Background() {
    auto* go = engine::GameObject::Find("Canvas/CameraLayer/_UITransition/bgimage");
    if (!go) go = engine::GameObject::Find("Canvas/CameraLayer/_UITransition/StageLayers/bgimage");
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// What the stage camera sees: the stand-in's scene colour, or the stage's background picture.
engine::TexturePtr StageView(const RecordingStage* stage) {
    if (stage) return std::make_shared<engine::Texture>(4, 4, DemoStageColor(stage->background));
    engine::Image* bg = Background();
    if (bg && bg->sprite && bg->sprite->texture) return bg->sprite->texture;
    return std::make_shared<engine::Texture>(4, 4, bg ? bg->color : engine::Color::black());
}

// One picture of the story canvases; during a rule transition the frozen
// picture and the new stage through the rule go beneath them.
void DrawStory(engine::SoftwareRenderer& r, ADVManager& adv, const RecordingStage* stage) {
    engine::Image* bg = Background();
    const engine::Color now = stage ? DemoStageColor(stage->background) : bg ? bg->color : engine::Color::black();
    if (bg) bg->color = now;
    engine::UI::PrepareFrame();
    r.BeginFrame(kStoryWidth, kStoryHeight, engine::Color::black());
    auto* trans = adv.transition.get();
    if (trans && ADVManager::universal && trans->_PrevRT) {
        engine::Rect full(0, 0, kStoryWidth, kStoryHeight);
        r.DrawTexture(*trans->_PrevRT, engine::CornersOf(full));
        r.DrawTexture(*StageView(stage), engine::CornersOf(full), {}, engine::Color::white(), trans->material.get());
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

engine::Color DemoStageColor(const std::string& background) {
    // The sample's three scenes get colours of their own; other names a colour from their hash.
    if (background.empty()) return engine::Color(0.05f, 0.05f, 0.08f, 1);
    if (background.find("evening") != std::string::npos) return engine::Color(0.85f, 0.48f, 0.25f, 1);
    if (background.find("rain") != std::string::npos) return engine::Color(0.42f, 0.5f, 0.56f, 1);
    if (background.find("night") != std::string::npos) return engine::Color(0.07f, 0.1f, 0.26f, 1);
    size_t h = std::hash<std::string>{}(background);
    return engine::Color(0.2f + static_cast<float>(h % 97) / 160.0f, 0.2f + static_cast<float>((h / 97) % 89) / 160.0f,
                         0.3f + static_cast<float>((h / 9000) % 83) / 160.0f, 1);
}

namespace {

// Loads the sample scenario on the stage display; null when it cannot start.
ADVManager* StartDemoScene(const std::shared_ptr<IStageDisplay>& stage) {
    StoryServices::stage = stage;
    StoryServices::FillStandIns();
    RegisterStoryScene();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    return FindStoryController();
}

}  // namespace

bool StartStoryDemoInWindow(const std::string& workDir, std::shared_ptr<IStageDisplay> display) {
    engine::Files::CreateDirectories(workDir);
    if (std::string store = DemoStore(workDir); !store.empty()) engine::Paths::SetResourcesPath(store);
    if (display) return StartDemoScene(display) != nullptr;
    auto stage = std::make_shared<RecordingStage>();
    if (!StartDemoScene(stage)) return false;
    // The stand-in stage shows its scene's colour behind the story canvases.
    engine::FrameLoop::AddHook(engine::FramePhase::LateUpdate, [stage] {
        if (engine::Image* bg = Background()) bg->color = DemoStageColor(stage->background);
    });
    return true;
}

bool RunStoryDemo(const std::string& outDir, int frames, std::shared_ptr<IStageDisplay> display) {
    engine::Files::CreateDirectories(outDir);
    struct RestoreStore {
        std::string builtIn = engine::Paths::ResourcesPath();
        ~RestoreStore() { engine::Paths::SetResourcesPath(builtIn); }
    } restore;
    if (std::string store = DemoStore(outDir); !store.empty()) engine::Paths::SetResourcesPath(store);
    std::shared_ptr<RecordingStage> stage = display ? nullptr : std::make_shared<RecordingStage>();
    ADVManager* adv = StartDemoScene(display ? display : stage);
    if (!adv) return false;

    // The stage camera: renders what the stage shows into its current target.
    size_t hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [stage] {
        ADVManager* a = FindStoryController();
        if (!a || !a->transition || !a->transition->_MainCamera) return;
        auto& target = a->transition->_MainCamera->targetTexture;
        if (!target) return;
        engine::SoftwareRenderer r(target);
        r.BeginFrame(target->width(), target->height(), engine::Color::black());
        engine::Rect full(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()));
        r.DrawTexture(*StageView(stage.get()), engine::CornersOf(full));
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
        if (!message && waiting && waitedFrames == 20 && !adv->maintext->text.empty() &&
            !adv->charaname->text.empty()) {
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
