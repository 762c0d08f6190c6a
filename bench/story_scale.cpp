// Story play against scenario size. Generated scenarios shaped like real
// ones (speakers, voices, sound and picture tags, labels, jumps, choices,
// macros) at three sizes; for each: time from the process's start (its
// libraries' loading included, the story's own generation not) to the first
// block, a visible read-through of 1,000 blocks (frame-time p99 and
// max, and the p99 of each block's slowest frame), a skip through the whole
// story, and peak memory. Each size runs in a fresh process so that its
// start and peak memory are its own. On the real stage (--real: the stand-in cast,
// 1080p backgrounds and CGs) each of the first 200 blocks is also drawn at
// 1920x1080 as it waits, outside the frame times, and the peak after them is
// shown.
//
//   story_scale [--real]            all three sizes
//   story_scale [--real] <lines>    one size
//
// Skip through the whole story, on the shared build machine (load 25-37):
//   real stage  11,840 lines    7,942 ms ->    918 ms  (1,490 -> 12,900 lines/s)
//              118,393 lines   56.6 s    ->  9,161 ms  (2,092 -> 12,920 lines/s)
//              473,424 lines   not done in 60 s -> 35,286 ms (13,420 lines/s)
//   null stage 118,393 lines    4,823 ms -> 2,494 ms  (24,500 -> 47,500 lines/s)
// The real stage's stage pictures are decoded once drawn, so the skip
// decodes none it replaces unseen (744 -> 2 in the frame at 11,840 lines);
// what is left is per frame: about 2 frames a line at 38 us each, a fifth
// of it the faces drawn into their textures.
//
// Then, before -> after, run side by side (load 12-21):
//   real stage  11,840 lines    747-841 ms ->    316-345 ms  (14,100-15,800 -> 34,400-37,500 lines/s)
//              118,393 lines  7,166-7,407 ms -> 4,946-5,023 ms  (16,000-16,500 -> 23,600-23,900 lines/s)
//              473,424 lines  31.1-32.4 s  -> 15.7-19.7 s  (14,600-15,200 -> 24,000-30,100 lines/s)
//   null stage 118,393 lines  2,598 ms -> 1,795 ms  (45,600 -> 66,000 lines/s)
// The frames are the same (238,112 at 118,393 lines: three a block, a
// second of frame time a choice, one after a character's side entry);
// a skip frame no longer draws faces into their textures (they are drawn
// for a frame the screen shows), a jump's look-ahead decodes nothing while
// skipping, a character's rig is read once per template, not per copy, and
// the macro file's check is one look a frame. Left per frame: the engine's
// walk over every behaviour, the copies of the templates a character's
// appearance makes, and the file checks of their pictures.
//
// Then, before -> after, run alternately (load 13-16):
//   real stage  11,840 lines    503-541 ms ->    432-492 ms  (21,900-23,500 -> 24,100-27,400 lines/s)
//              118,393 lines  5,490-5,671 ms -> 4,274-4,539 ms  (20,900-21,600 -> 26,100-27,700 lines/s)
//              473,424 lines  21.8-23.6 s  -> 18.8 s       (20,100-21,700 -> 25,200 lines/s)
// The frames are the same (238,112 at 118,393 lines). A frame's phases
// leave out the behaviours whose class does nothing in that step (most of
// the stage's), so the walk over them fell from a fifth of a skip frame to
// about a sixteenth. Per line the sizes cost alike; what is left is per
// frame: component casts in the interface's lookups, allocations, the
// behaviour list's rebuild after each appearance reorders the tree, and
// the copies of the templates a character's appearance makes.
//
// Then, before -> after, run alternately, 3 runs each (load 10-13):
//   real stage  11,840 lines    267-275 ms ->    192-224 ms  (43,000-44,300 -> 52,900-61,700 lines/s)
//              118,393 lines  3,018-4,132 ms -> 1,906-2,206 ms  (28,700-39,200 -> 53,700-62,100 lines/s)
//              473,424 lines  12.8-14.1 s  -> 9.3-11.2 s   (33,500-37,000 -> 42,200-51,000 lines/s)
// The frames are the same (238,070 at 118,393 lines). Part of the gain is
// the bench's own: its macro file, written just before the run, was read
// and parsed again every frame until its time stamp was 3 s old (118,393
// lines, old code with aged files: 2,177-2,873 ms). The rest: a component
// cast reads a row of offsets the component points to instead of a hash
// table, the interface's per-frame checks (groups, raycast, layout roots)
// make no lists, a frame's phases look only at behaviours that may take
// their step, folder look-ups of plain paths skip normalising them, and
// the story's keys are not looked up by name in a frame where nothing went
// down. Left per frame: a character's templates built at each appearance
// (a seventh of the skip), the behaviour list's walk after it joins the
// tree, the raycast after objects change, and two looks at the macro file.
//
// Peak memory (--real, 1080p), before -> after, run side by side (3 runs):
//    11,840 lines  72.5-72.7 MB -> 69.5-70.3 MB
//   118,393 lines  72.8-73.1 MB -> 72.4-72.9 MB
//   473,424 lines  81.4-83.3 MB -> 80.6-81.2 MB
// The peak is in visible play, while blocks are drawn at 1080p; at 473,424
// lines it was the skip's start, where the last story's pictures were
// still held as the new text was read (now the skip's highest is 73 MB).
// A pixel buffer kept for the next decode now waits only in the room the
// held pictures leave in the budget. At the peak (473,424 lines, RSS 81.8
// MB): files 21.9 (libraries, 1.5 of the font), heap in use 57.0: pictures
// 26.9 with the decodes under way (the budget's four screen pictures and a
// cast), kept buffers 2.1, the frame 8.3, the script text 10.2 and its
// label index 1.1, the rest 8 in small blocks; 2 MB freed but kept.
// STORY_SCALE_SKIP_ONLY=1 leaves out the read-through, to profile the skip.
// STORY_SCALE_MEMORY=1 shows where the memory is at each step.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/MemorySplit.h"
#include "bench/NullStage.h"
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

using bench::NullStage;

bool real = false;  // --real: the real stage
double loadMs = 0;  // from exec to main: libraries loaded and relocated, static set-up
constexpr int kDrawnBlocks = 200;
int readBlocks = 1000;  // STORY_SCALE_SKIP_ONLY: none, to profile the skip alone
bool memorySplits = false;  // STORY_SCALE_MEMORY: where the memory is at each step

void ShowMemory(const char* when) {
    if (memorySplits) bench::PrintMemorySplit(stdout, when, bench::TakeMemorySplit());
}

// The split when the memory was highest, sampled every `every` frames after the first ones.
struct HighestMemory {
    int every = 2048;
    bench::MemorySplit highest;
    void Sample(int frame) {
        // Every frame at first: a scene's start reads its script.
        if (!memorySplits || (frame > 256 && frame % every != 0)) return;
        const bench::MemorySplit now = bench::TakeMemorySplit();
        if (now.rssMb > highest.rssMb) highest = now;
    }
};

struct Figures {
    double startMs = 0;
    int startFrames = 0;
    double readMs = 0, p99Ms = 0, maxMs = 0, blockP99Ms = 0;
    int readBlocks = 0;
    double drawnPeakMb = 0;
    double skipMs = 0;
    int skipFrames = 0;
    bool skipDone = false;
    double peakMb = 0;
};

// Presses the first choice whenever one is up.
void PressChoice(ADVManager* adv) {
    if (adv && ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
}

ADVManager* Load(const std::string& dir) {
    engine::SceneManager::Reset();
    story::StoryExit::nextScene.clear();
    if (real)
        bench::BindRealStage();
    else
        story::StoryServices::stage = std::make_shared<NullStage>();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    bench::BindStoryHandOver();
    ADVManager::scenario = "scale.txt";
    ADVManager::ScenarioID["scale"] = 0;
    ADVManager::messageSpeed = 1;
    engine::SceneManager::LoadScene("Main");
    return story::FindStoryController();
}

Figures Measure(int lines, double limitSeconds) {
    Figures f;
    // Written to its file a chapter at a time, never whole in memory: the peak is the game's.
    const std::string dir = bench::WriteScaleStory("story_scale_", lines, real);
    // An installed game's texts are not seconds old: a macro file written
    // just now is read again at each check until its time stamp is safely
    // in the past, which no player's session sees.
    for (const char* name : {"scale.txt", "macro.txt"}) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::path(dir) / name;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1),
                                         ec);
    }
    // Start to the first block (the process's loading, the driver, the
    // scene), then 1,000 blocks read by taps.
    auto t0 = Clock::now();
    story::RegisterStoryScene();
    engine::HeadlessDriver driver;
    ADVManager* adv = Load(dir);
    auto waiting = [&adv] { return adv && adv->messagewait && adv->messagewait->activeSelf(); };
    while (!waiting() && f.startFrames < 100000) {
        driver.Step(1);
        ++f.startFrames;
    }
    f.startMs = loadMs + Ms(Clock::now() - t0);
    ShowMemory("at the first block");
    std::vector<double> frames, blockSlowest{0};
    bool wasWaiting = true;
    engine::SoftwareRenderer renderer;
    HighestMemory readMemory{8};
    auto readStart = Clock::now();
    while (f.readBlocks < readBlocks && story::StoryExit::nextScene.empty()) {
        if (waiting() && !ADVManager::enterkey) ADVManager::enterkey = true;
        PressChoice(adv);
        auto a = Clock::now();
        driver.Step(1);
        frames.push_back(Ms(Clock::now() - a));
        readMemory.Sample(static_cast<int>(frames.size()));
        blockSlowest.back() = std::max(blockSlowest.back(), frames.back());
        bool now = waiting();
        const bool shown = now && !wasWaiting;
        if (shown) {
            ++f.readBlocks;
            blockSlowest.push_back(0);
            if (f.readBlocks == kDrawnBlocks) {
                f.drawnPeakMb = bench::PeakRssMb();
                ShowMemory("after the blocks drawn");
            }
        }
        wasWaiting = now;
        // Each of the first blocks is drawn once, as it waits for the player.
        if (real && shown && f.readBlocks <= kDrawnBlocks) {
            const auto d = Clock::now();
            renderer.BeginFrame(1920, 1080, engine::Color::black());
            engine::UI::DrawCanvases(renderer);
            renderer.EndFrame();
            readStart += Clock::now() - d;  // the draw is not the read's time
        }
        if (Ms(Clock::now() - readStart) > limitSeconds * 1000) break;
    }
    f.readMs = Ms(Clock::now() - readStart);
    if (memorySplits) bench::PrintMemorySplit(stdout, "highest in the read-through", readMemory.highest);
    ShowMemory("after the read-through");
    auto p99 = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    f.blockP99Ms = p99(blockSlowest);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        f.p99Ms = p99(frames);
        f.maxMs = frames.back();
    }

    // The whole story in skip mode, unread text included.
    adv = Load(dir);
    ADVManager::forceskip = true;
    ShowMemory("at the skip's start");
    HighestMemory skipMemory;
    auto s0 = Clock::now();
    while (story::StoryExit::nextScene.empty()) {
        ADVManager::skip = true;
        PressChoice(adv);
        driver.Step(1);
        ++f.skipFrames;
        skipMemory.Sample(f.skipFrames);
        if (Ms(Clock::now() - s0) > limitSeconds * 1000) break;
    }
    f.skipDone = !story::StoryExit::nextScene.empty();
    f.skipMs = Ms(Clock::now() - s0);
    f.peakMb = bench::PeakRssMb();
    if (memorySplits) bench::PrintMemorySplit(stdout, "highest in the skip", skipMemory.highest);
    ShowMemory("after the skip");
    std::filesystem::remove_all(dir);
    return f;
}

void Report(int lines, const Figures& f) {
    std::printf(
        "%8d lines | start %8.1f ms (loading %4.1f) in %3d frames | read %4d blocks %9.1f ms, frame p99 %7.2f ms max "
        "%8.2f ms, "
        "block's slowest p99 %7.2f ms | skip %s %10.1f ms in %6d frames | peak %7.1f MB",
        lines, f.startMs, loadMs, f.startFrames, f.readBlocks, f.readMs, f.p99Ms, f.maxMs, f.blockP99Ms,
        f.skipDone ? "    " : "DNF ", f.skipMs, f.skipFrames, f.peakMb);
    if (real) {
        const engine::PictureCache::Counts c = engine::PictureCache::Stats();
        std::printf(
            " | after %d blocks drawn at 1080p %7.1f MB | pictures decoded in the frame %ld, ahead %ld (%ld used)",
            kDrawnBlocks, f.drawnPeakMb, c.decodedNow, c.aheadStarted, c.aheadUsed);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const long long mainNs = bench::SteadyNs();
    engine::CurlLibrary::StartLoading();
    const std::vector<std::string> args(argv, argv + argc);
    // The start counts the process's own loading: run afresh, stamped, when
    // not started that way.
    const std::optional<long long> stamp = bench::FreshStamp();
    if (!stamp) bench::ExecFresh(args);
    loadMs = static_cast<double>(mainNs - *stamp) / 1e6;
    engine::Log::SetQuiet(true);
    real = bench::TakeRealFlag(argc, argv);
    if (std::getenv("STORY_SCALE_SKIP_ONLY")) readBlocks = 0;
    memorySplits = std::getenv("STORY_SCALE_MEMORY") != nullptr;
    // Each phase stops after this many seconds (marked DNF for the skip).
    const double limit = std::getenv("STORY_SCALE_LIMIT_S") ? std::atof(std::getenv("STORY_SCALE_LIMIT_S")) : 120.0;
    if (argc > 1) {
        int lines = std::atoi(argv[1]);
        Report(lines, Measure(lines, limit));
        return 0;
    }
    bench::ForEachScaleSizeApart(args);
    return 0;
}
