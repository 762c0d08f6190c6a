// Block advance on the real stage (the stand-in cast, 1080p backgrounds and
// CGs): the generated scale story read block by block with taps, each tap
// once the pictures decoded ahead are done (a player reads a block for longer
// than they take). For each
// block the slowest frame from the tap to the waiting block (p99 and max;
// also in the frame thread's own processor time, which leaves out the time
// the machine gave to others),
// the frames the first block waits, the pictures decoded in a frame against
// those decoded ahead, and the peak memory once the first 200 blocks were
// each drawn at 1920x1080 (with the script's size and the pages of mapped
// files in it). Each size runs in a fresh process so that peak memory
// is its own, its libraries' pages included.
//
//   stage_block [--no-draw] [lines [blocks]]   --no-draw: frames only (for a profiler)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/RealStage.h"
#include "bench/ScaleStory.h"
#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/net/CurlLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The processor time this thread has had, in ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kDrawnBlocks = 200;
bool draw = true;

struct Figures {
    int startFrames = 0;
    int blocks = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    double cpuP99Ms = 0, cpuMaxMs = 0;  // in the frame thread's processor time
    double peakMb = 0;
    double scriptMb = 0, filesMb = 0;  // what of the peak is the script, and pages of mapped files
    engine::PictureCache::Counts pictures;
};

double Quantile(std::vector<double> v, int percent) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(percent) / 100)];
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Resident pages of mapped files (libraries, fonts), from the process status.
double MappedFilesMb() {
    std::FILE* in = std::fopen("/proc/self/status", "r");
    if (!in) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, in))
        if (std::sscanf(line, "RssFile: %ld kB", &kb) == 1) break;
    std::fclose(in);
    return static_cast<double>(kb) / 1024.0;
}

Figures Measure(int lines, int blocks) {
    Figures f;
    const std::string dir = bench::WriteScaleStory("stage_block_", lines, true);
    f.scriptMb =
        static_cast<double>(engine::Files::Size(engine::Files::Join(dir, "scale.txt")).value_or(0)) / (1 << 20);
    story::RegisterStoryScene();
    engine::HeadlessDriver driver;
    engine::SceneManager::Reset();
    bench::BindRealStage();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    bench::BindStoryHandOver();
    ADVManager::scenario = "scale.txt";
    ADVManager::ScenarioID["scale"] = 0;
    ADVManager::messageSpeed = 1;
    engine::SceneManager::LoadScene("Main");
    ADVManager* adv = story::FindStoryController();
    auto waiting = [&adv] { return adv && adv->messagewait && adv->messagewait->activeSelf(); };
    while (!waiting() && f.startFrames < 100000) {
        driver.Step(1);
        ++f.startFrames;
    }
    engine::SoftwareRenderer renderer;
    auto takePeak = [&f] {
        f.peakMb = bench::PeakRssMb();
        f.filesMb = MappedFilesMb();
    };
    std::vector<double> slowest{0}, slowestCpu{0};
    bool wasWaiting = true;
    while (f.blocks < blocks && story::StoryExit::nextScene.empty()) {
        if (waiting() && !ADVManager::enterkey) {
            // A player reads longer than the pictures ahead take to decode.
            while (engine::PictureCache::UnderWay() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            ADVManager::enterkey = true;
        }
        if (ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
        const auto a = Clock::now();
        const double cpu = ThreadCpuMs();
        driver.Step(1);
        slowest.back() = std::max(slowest.back(), Ms(Clock::now() - a));
        slowestCpu.back() = std::max(slowestCpu.back(), ThreadCpuMs() - cpu);
        const bool now = waiting();
        if (now && !wasWaiting) {
            ++f.blocks;
            slowest.push_back(0);
            slowestCpu.push_back(0);
            if (draw && f.blocks <= kDrawnBlocks) {
                renderer.BeginFrame(1920, 1080, engine::Color::black());
                engine::UI::DrawCanvases(renderer);
                renderer.EndFrame();
            }
            if (f.blocks == kDrawnBlocks) takePeak();
        }
        wasWaiting = now;
    }
    slowest.pop_back();
    slowestCpu.pop_back();
    f.cpuP99Ms = Quantile(slowestCpu, 99);
    f.cpuMaxMs = Max(slowestCpu);
    f.p50Ms = Quantile(slowest, 50);
    f.p99Ms = Quantile(slowest, 99);
    f.maxMs = Max(slowest);
    if (f.peakMb == 0) takePeak();
    f.pictures = engine::PictureCache::Stats();
    std::filesystem::remove_all(dir);
    return f;
}

void Report(int lines, const Figures& f) {
    const engine::PictureCache::Counts& c = f.pictures;
    std::printf(
        "%7d lines | first block after %3d frames | %4d blocks: slowest frame p50 %6.2f ms p99 %6.2f ms max %6.2f "
        "ms (own processor time p99 %5.2f ms max %5.2f ms) | peak %6.1f MB%s (script %4.1f MB, mapped files %4.1f MB) "
        "| decoded in the frame %ld, ahead %ld (%ld "
        "used)\n",
        lines, f.startFrames, f.blocks, f.p50Ms, f.p99Ms, f.maxMs, f.cpuP99Ms, f.cpuMaxMs, f.peakMb,
        draw ? " after 200 blocks drawn at 1080p" : "", f.scriptMb, f.filesMb, c.decodedNow, c.aheadStarted,
        c.aheadUsed);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    engine::CurlLibrary::StartLoading();
    const std::vector<std::string> args(argv, argv + argc);
    engine::Log::SetQuiet(true);
    draw = !bench::TakeFlag(argc, argv, "--no-draw");
    const int blocks = argc > 2 ? std::atoi(argv[2]) : 400;
    if (argc > 1) {
        const int lines = std::atoi(argv[1]);
        Report(lines, Measure(lines, blocks));
        return 0;
    }
    bench::ForEachScaleSizeApart(args);
    return 0;
}
