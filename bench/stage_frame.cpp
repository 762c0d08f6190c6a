// A story frame with a background, a CG and two cut-ins on screen and nothing
// changing: the frame's logic and layout, and the software renderer's draw of
// the story canvases at 1920x1080.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/StageBenchScene.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

constexpr const char* kScript =
    "[灯台 夜]\n[ev file=cg_lantern time=0]\n[cutin file=cutin_gull layer=0 time=0]\n"
    "[cutin file=cutin_compass layer=1 time=0]\nThe lamp turns over the water.\n";

// The story scene stopped at its first text block over the four pictures.
struct StageScene {
    std::string dir = engine::Paths::MakeTempFolder("stage_bench");
    std::shared_ptr<stage::StageDisplay> display = std::make_shared<stage::StageDisplay>();
    bool ready = false;

    StageScene() {
        engine::Log::SetQuiet(true);
        engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
        engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
        MyAssetBundleManager::LoadInitialAssetBundle();
        engine::HeadlessDriver driver;
        ready = bench::StartStoryAtText(dir, display, kScript, driver) != nullptr;
        driver.Step(30);
        stage::StageLayers& L = display->layers();
        ready = ready && L.bgimage->sprite && L.cgimage->sprite && L.cutinimage[0]->sprite && L.cutinimage[1]->sprite;
    }
    ~StageScene() {
        engine::SceneManager::Reset();
        engine::Files::RemoveAll(dir);
    }
};

void BM_StageFrameLogicAndLayout(benchmark::State& state) {
    StageScene s;
    if (!s.ready) {
        state.SkipWithError("the stage did not show its four pictures");
        return;
    }
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        engine::UI::PrepareFrame();
    }
}
BENCHMARK(BM_StageFrameLogicAndLayout)->Unit(benchmark::kMillisecond);

void BM_StageFrameDraw1080p(benchmark::State& state) {
    StageScene s;
    if (!s.ready) {
        state.SkipWithError("the stage did not show its four pictures");
        return;
    }
    bench::DrawStoryCanvases1080p(state);
}
BENCHMARK(BM_StageFrameDraw1080p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
