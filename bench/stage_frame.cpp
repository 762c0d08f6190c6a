// A story frame on the real stage with a background, a CG, three characters
// and the message window with its text, nothing changing: the frame's logic
// and layout, and the software renderer's draw of the story canvases at
// 1920x1080 and 3840x2160, whole (in bands, and in one band), and with
// nothing changed since the last frame. Then the stage's opening: the first
// 40 frames of the story, drawn as a window draws them.
//
// Measured on the shared 15-core build machine under a load of 19 (wall
// time; the frame thread's own CPU time in brackets), before the drawing
// went to bands, wide loops and redraws of what changed, and after:
//   1080p whole frame     22.7 ms  ->  1.5 ms (0.5 ms); in one band 4.0 ms
//   4K whole frame        483 ms   ->  15.7 ms (4.4 ms); in one band 46.6 ms
//   1080p, nothing moved  22.8 ms  ->  0.075 ms, no quad drawn
//   opening, 40 frames    685 ms   ->  129-145 ms
// (Under a load of 30 to 45 the banded frames took 2.5-3.6 ms and 21-43 ms.)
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
    "[灯台 夜]\n[ev file=cg_lantern time=0]\n[ハル 制服 正面 出右 右]\n[ミナト 作業着 正面 出左 左]\n"
    "[ソラ 私服 正面 出左速 中]\n"
    "The lamp turns over the water, and the three of them watch the ferry come round the point.\n";

void UseStore(const std::string& dir) {
    engine::Log::SetQuiet(true);
    engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
    engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
    MyAssetBundleManager::LoadInitialAssetBundle();
}

// The story scene stopped at its first text block over the pictures.
struct StageScene {
    std::string dir = engine::Paths::MakeTempFolder("stage_bench");
    std::shared_ptr<stage::StageDisplay> display = std::make_shared<stage::StageDisplay>();
    bool ready = false;

    StageScene() {
        UseStore(dir);
        engine::HeadlessDriver driver;
        ready = bench::StartStoryAtText(dir, display, kScript, driver) != nullptr;
        driver.Step(30);
        stage::StageLayers& L = display->layers();
        ready = ready && L.bgimage->sprite && L.cgimage->sprite;
        if (const char* png = std::getenv("VELQ_BENCH_FRAME")) driver.SaveFrame(png);
    }
    ~StageScene() {
        engine::SceneManager::Reset();
        engine::Files::RemoveAll(dir);
    }
};

void BM_StageFrameLogicAndLayout(benchmark::State& state) {
    StageScene s;
    if (!s.ready) {
        state.SkipWithError("the stage did not show its pictures");
        return;
    }
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        engine::UI::PrepareFrame();
    }
}
BENCHMARK(BM_StageFrameLogicAndLayout)->Unit(benchmark::kMillisecond);

// Arguments: width, height, most bands at once (0: as many as the machine
// draws), and 1 to draw only what changed.
void BM_StageFrameDraw(benchmark::State& state) {
    StageScene s;
    if (!s.ready) {
        state.SkipWithError("the stage did not show its pictures");
        return;
    }
    const int bands = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 1 << 10;
    bench::DrawStoryCanvases(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                             state.range(3) ? bench::Redraw::Changed : bench::Redraw::Whole, bands);
}
BENCHMARK(BM_StageFrameDraw)
    ->ArgNames({"w", "h", "bands", "changed"})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 1, 0})
    ->Args({3840, 2160, 0, 0})
    ->Args({3840, 2160, 1, 0})
    ->Args({1920, 1080, 0, 1})
    ->Unit(benchmark::kMillisecond);

// The first 40 frames of the story from its start: the stage fades in.
// Argument: 1 to draw only what changed, as the window does.
void BM_StageOpeningFade(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = engine::Paths::MakeTempFolder("stage_fade_bench");
        UseStore(dir);
        engine::Files::WriteText(engine::Files::Join(dir, "bench.txt"), kScript);
        story::StoryServices::stage = std::make_shared<stage::StageDisplay>();
        story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
        story::RegisterStoryScene();
        ADVManager::scenario = "bench.txt";
        engine::SoftwareRenderer r;
        engine::HeadlessDriver driver;
        engine::UI::SetRenderer(&r);
        engine::SceneManager::LoadScene("Main");
        state.ResumeTiming();
        for (int f = 0; f < 40; ++f) {
            if (!state.range(0)) r.RedrawAll();
            driver.Step(1);
        }
        state.PauseTiming();
        engine::UI::SetRenderer(nullptr);
        engine::SceneManager::Reset();
        engine::Files::RemoveAll(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StageOpeningFade)->ArgName("changed")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
