// A restore to the last block of a long generated scenario: the restart,
// the silent replay from the top (jumps, choices made, macro bodies) and the
// stage rebuild, until the block waits for the player. Reports the whole
// restore in wall time, the replay frame alone with its lines per second,
// and the process's peak memory; 50,000 and 200,000 lines show the cost is
// linear. With --real the story plays on the real stage (the stand-in cast,
// 1080p backgrounds and CGs) and the frames from the restart to the waiting
// block are counted too, by phase: the restart up to the frame of the
// silent pass (its steps, the stage clear and the two cache clears: 12
// frames), the rebuild (1), the block's text put up (0) and its typing
// ("The end.": 8 characters at 0.04 s, 24 frames, and the frame before the
// wait mark).
//
// Before the folder listings answered the rebuild's existence tests and
// picture keys (118k lines, --real, the same two CPUs, three runs each):
// 90 status calls a restore, restore_ms 15.5-20.4, first_ms 34-50,
// steady_ms 9.9-13.2; after: 4 (the script folder's "macro.txt", which an
// editor may change), restore_ms 12.4-14.6, first_ms 28-31, steady_ms
// 8.9-11.6. The steady restore is the silent pass (7-10 ms) and stays so.
// 38 frames to the waiting block, 13 to its text, before and after.
//
// Before and after the memo found the main text's tag lines by their line
// number (2 bytes a line) and grew without hashing its lines again (--real,
// 5 restores a run, old and new runs alternated, medians of 6 and 2 runs,
// load 6-12 on 15 CPUs): 118k restore_ms 12.1 -> 11.3 (9.9 -> 9.2 in a
// quieter set), first_ms 23.6 -> 23.1, steady_ms 9.1 -> 8.4 (7.6 -> 6.3),
// steady_pass_ms 7.5 -> 6.5 (6.3 -> 5.1); 473k restore_ms 40.6 -> 34.1,
// steady_ms 36.4 -> 28.7, steady_pass_ms 34.8 -> 27.1. memo_kb at 118k
// 1,536 -> 2,023.
// A quick load whose pictures are not decoded (STORY_RESTORE_COLD, as the
// code before did any quick load) against one after a quick save
// (STORY_RESTORE_QUICK: the save works out the tag lines, the load asks for
// the saved stage's pictures before the restart's frames; medians of 5 and
// 2 runs): 118k first_pass_ms 13.7 -> 7.6, steady_ms 28.1 -> 15.7; 473k
// first_pass_ms 50.9 -> 28.7, steady_ms 57.4 -> 36.1; memo_kb after the
// save 2,023 -> 2,599 (118k), 7,965 -> 10,461 (473k). The frames are not
// paced here: the hinted decode only overlaps the replay pass; in play the
// restart's 12 frames (0.2 s) pass first and the block's frame finds the
// pictures decoded.
//
// On a shared machine the figures depend on the CPU the process runs on:
// the same build is steady at one time on some CPUs and about 1.6 times
// slower on those that others keep busy, within one run when it moves
// between them. "cpu" reports the CPU of the last restore; compare builds
// pinned to one CPU (taskset -c N).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/NullStage.h"
#include "bench/RealStage.h"
#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/PictureCache.h"
#include "engine/net/CurlLibrary.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

using Clock = std::chrono::steady_clock;

bool real = false;  // --real: the real stage

// About 30 lines a chapter: set-up tags, spoken blocks with voices, a macro
// call, a choice whose branches meet again, a jump.
std::string Generate(int lines) {
    using bench::RealTags;
    std::string s;
    int n = 0, count = 0;
    auto add = [&](const std::string& line) {
        s += line;
        s += '\n';
        ++count;
    };
    const std::string mina = real ? "ミナト" : "ミナ";
    while (count < lines) {
        const std::string id = std::to_string(n);
        add("*chapter" + id);
        add("[bgm file=theme" + std::to_string(n % 4) + "]");
        add(real ? RealTags::Stage(n) : "[bg file=room" + std::to_string(n % 7) + " time=500]");
        add(real ? RealTags::HaruIn(n) : "[ハル 出右]");
        add("[ハル voice=v" + id + "]");
        add("【ハル】");
        add("The lamp turned once more, " + id + " nights after the storm.");
        add("Its beam swept the harbour.");
        add("");
        add("[greet]");
        add(real ? RealTags::CG(n) : "[ev file=cg" + std::to_string(n % 5) + "]");
        add("The wind rattled the glass.");
        add("");
        add("[seladd text=\"Up\" target=*up" + id + "]");
        add("[seladd text=\"Down\" target=*down" + id + "]");
        add("[select]");
        add("*up" + id);
        add("【" + mina + "】");
        add("Then show me the lamp.");
        add("");
        add("[next target=*meet" + id + "]");
        add("*down" + id);
        add("I will wait here.");
        add("");
        add("*meet" + id);
        add(real ? RealTags::MinatoIn(n) : "[ミナ 出左]");
        add("[lse file=rain channel=" + std::to_string(n % 3) + "]");
        add("Rain began to fall on the sea.");
        add("");
        add("[" + mina + " 消]");
        ++n;
    }
    add("The end.");
    return s;
}

const char* kMacros =
    "[macro name=greet]\n"
    "[se file=chime]\n"
    "[ソラ 出]\n"
    "[endmacro]\n";
const char* kRealMacros =
    "[macro name=greet]\n"
    "[se file=chime]\n"
    "[ソラ 私服 正面 出 中]\n"
    "[endmacro]\n";

// The resident memory now, to see whether anything piles up between restores.
double Resident() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Peak() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RestoreToLastBlock(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int lines = static_cast<int>(state.range(0));
    story::StorySources::authoringText = Generate(lines);
    story::RegisterStoryScene();
    bench::BindStoryHandOver();
    auto stage = std::make_shared<bench::NullStage>();
    // The macros as a local "macro.txt".
    const std::string dir = (std::filesystem::temp_directory_path() / "story_restore_bench").string();
    std::filesystem::create_directories(dir);
    engine::Files::WriteText(dir + "/macro.txt", real ? kRealMacros : kMacros);
    if (real) {
        bench::UseStageStore(dir);
        bench::BindRealStage();
    } else {
        story::StoryServices::stage = stage;
    }
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    engine::SceneManager::Reset();
    ADVManager::BoolDic["StoryManager"] = true;
    ADVManager::scenario = "bench.txt";
    const double before = Peak();
    engine::SceneManager::LoadScene("Main");
    engine::HeadlessDriver driver;
    ADVManager* adv = story::FindStoryController();
    auto waiting = [adv] { return adv->messagewait && adv->messagewait->activeSelf() && !adv->inputDisable; };
    driver.StepUntil(waiting, 2000);
    // Play took the second button at every choice: each chapter of 30 lines
    // shows 4 blocks, its choice after the second, its first [seladd on its
    // 14th line.
    const int chapters = (lines + 29) / 30;
    auto& route = ADVManager::routeChoices["bench.txt"];
    route.clear();
    for (int k = 0; k < chapters; ++k) route.push_back({4 * k + 1, 30 * k + 14, 1});
    const int lastBlock = 4 * chapters;
    double replayFrame = 0, whole = 0;
    long replayLines = 0, frames = 0;
    int restores = 0;
    std::vector<double> each, slowestFrames;  // every restore's wall time and its slowest frame, s
    std::vector<double> passes;  // every restore's silent pass, s
    // Frames up to the silent pass, of the rebuild, to the block's text, and
    // of its typing, summed over the restores.
    long phaseFrames[4] = {0, 0, 0, 0};
    // STORY_RESTORE_COLD: every restore finds no picture decoded, as a quick
    // load to a block whose stage play left a while ago. STORY_RESTORE_QUICK:
    // the same after a quick save: the first restore finds the script's tag
    // lines worked out, and from the second on the pictures of the stage the
    // save at the block found are asked ahead as the load does.
    const bool quick = std::getenv("STORY_RESTORE_QUICK") != nullptr;
    const bool cold = quick || std::getenv("STORY_RESTORE_COLD") != nullptr;
    std::optional<story::StageRecord> saved;
    if (quick) {
        // The save works out the script's tag lines for the replay, a slice a frame.
        adv->StartCoroutine(adv->WarmReplayMemo());
        driver.Step(lines / 20000 + 2);
    }
    for (auto _ : state) {
        ADVManager::_loadline = 1;
        ADVManager::_loadblock = lastBlock;
        const int rebuilds = stage->rebuilds;
        if (cold) engine::PictureCache::Clear();
        const auto start = Clock::now();
        if (saved) story::StoryServices::stage->DecodeRecordAhead(*saved);
        adv->StartRestart();
        adv->lastReplay = {};
        // The real stage counts no rebuilds: the replay's figures mark its end.
        auto rebuilt = [&] { return real ? adv->lastReplay.lines > 0 : stage->rebuilds > rebuilds; };
        double slowest = 0;
        int frame = 0, passAt = 0, rebuiltAt = 0, textAt = 0;
        while (!(rebuilt() && waiting())) {
            const auto f = Clock::now();
            driver.Step(1);
            ++frames;
            ++frame;
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - f).count());
            if (!passAt && adv->lastReplay.lines > 0) passAt = frame;
            if (passAt && !rebuiltAt && !ADVManager::skipToPoint) rebuiltAt = frame;
            if (rebuiltAt && !textAt && adv->maintext && adv->maintext->text == "The end.") textAt = frame;
        }
        phaseFrames[0] += passAt;
        phaseFrames[1] += rebuiltAt - passAt;
        phaseFrames[2] += textAt - rebuiltAt;
        phaseFrames[3] += frame - textAt;
        each.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        whole += each.back();
        if (std::getenv("STORY_RESTORE_EACH"))
            std::fprintf(stderr, "restore %d: %.2f ms, resident %.1f MB\n", restores, each.back() * 1000, Resident());
        replayFrame += slowest;
        slowestFrames.push_back(slowest);
        replayLines = adv->lastReplay.lines;
        passes.push_back(adv->lastReplay.seconds);
        ++restores;
        if (quick) saved = adv->stageRecord;
        if (!adv->lastReplay.found) state.SkipWithError("the restore point was not reached");
    }
    state.counters["restore_ms"] = whole / restores * 1000;
    // The first restore of a run decodes the rebuilt stage's pictures; the
    // later ones find them decoded. The last against the steady one shows
    // whether something piles up from one restore to the next.
    state.counters["first_ms"] = each.front() * 1000;
    std::vector<double> later(each.begin() + 1, each.end());
    std::sort(later.begin(), later.end());
    state.counters["steady_ms"] = later.empty() ? 0 : later[later.size() / 2] * 1000;
    state.counters["fastest_ms"] = later.empty() ? 0 : later.front() * 1000;
    state.counters["last_ms"] = each.back() * 1000;
    state.counters["frames_to_block"] = static_cast<double>(frames) / restores;
    state.counters["frames_restart"] = static_cast<double>(phaseFrames[0]) / restores;
    state.counters["frames_rebuild"] = static_cast<double>(phaseFrames[1]) / restores;
    state.counters["frames_to_text"] = static_cast<double>(phaseFrames[0] + phaseFrames[1] + phaseFrames[2]) / restores;
    state.counters["frames_typing"] = static_cast<double>(phaseFrames[3]) / restores;
    state.counters["replay_frame_ms"] = replayFrame / restores * 1000;
    state.counters["lines_per_s"] = static_cast<double>(replayLines) / (replayFrame / restores);
    // The scan alone: the replay frame of the steady restores.
    std::vector<double> laterFrames(slowestFrames.begin() + 1, slowestFrames.end());
    std::sort(laterFrames.begin(), laterFrames.end());
    if (!laterFrames.empty())
        state.counters["steady_lines_per_s"] = static_cast<double>(replayLines) / laterFrames[laterFrames.size() / 2];
    // The silent pass alone: the first works out the script's tag lines,
    // the later ones find them in the memo.
    std::vector<double> laterPasses(passes.begin() + 1, passes.end());
    std::sort(laterPasses.begin(), laterPasses.end());
    state.counters["first_pass_ms"] = passes.front() * 1000;
    if (!laterPasses.empty()) {
        state.counters["steady_pass_ms"] = laterPasses[laterPasses.size() / 2] * 1000;
        state.counters["steady_pass_lines_per_s"] =
            static_cast<double>(replayLines) / laterPasses[laterPasses.size() / 2];
    }
    state.counters["memo_entries"] = static_cast<double>(adv->ReplayMemo().size());
    state.counters["memo_kb"] = static_cast<double>(adv->ReplayMemo().bytes()) / 1024.0;
    state.counters["lines_replayed"] = static_cast<double>(replayLines);
    state.counters["blocks"] = lastBlock;
    state.counters["cpu"] = sched_getcpu();
    state.counters["peak_rss_mb"] = Peak();
    state.counters["rss_growth_mb"] = Peak() - before;
}

// STORY_RESTORE_ITERATIONS overrides the restores per size (for profiles);
// STORY_RESTORE_EACH prints every restore's time.
int Iterations() {
    const char* v = std::getenv("STORY_RESTORE_ITERATIONS");
    const int n = v ? std::atoi(v) : 0;
    return n > 1 ? n : real ? 5 : 20;
}

}  // namespace

int main(int argc, char** argv) {
    engine::CurlLibrary::StartLoading();
    real = bench::TakeRealFlag(argc, argv);
    benchmark::RegisterBenchmark(real ? "BM_RestoreToLastBlock/real" : "BM_RestoreToLastBlock", BM_RestoreToLastBlock)
        ->Arg(11840)
        ->Arg(118393)
        ->Arg(473424)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(Iterations());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
