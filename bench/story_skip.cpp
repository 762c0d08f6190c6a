// A generated 50,000-line scenario read from start to end in skip mode with
// every block already read: lines per second and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

std::string Generate(int lines) {
    std::string s;
    int n = 0;
    while (n < lines) {
        s += "【ハル】\nLine " + std::to_string(n) + " of the long night.\n\n[bg file=room]\n";
        n += 4;
    }
    return s;
}

void BM_SkipThroughReadScenario(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int lines = 50000;
    std::string script = Generate(lines);
    story::StorySources::authoringText = script;
    story::RegisterStoryScene();
    bench::BindStoryHandOver();
    for (auto _ : state) {
        engine::SceneManager::Reset();
        // Cleared before each pass, since a "StoryManager" left here would meet the StepUntil
        // condition before anything is read.
        story::StoryExit::nextScene.clear();
        ADVManager::BoolDic["StoryManager"] = true;
        ADVManager::scenario = "bench.txt";
        ADVManager::ScenarioID["bench"] = 0;
        // The keys join the scenario's ID, 0, to a block number: "0_0" to "0_12501", slightly more
        // than the 12,500 passages. With forceskip off, the skip depends on these marks.
        for (int b = 0; b <= lines / 4 + 1; ++b) ADVManager::AlreadyRead["0_" + std::to_string(b)] = 1;
        ADVManager::forceskip = false;
        engine::SceneManager::LoadScene("Main");
        engine::HeadlessDriver driver;
        driver.Step(2);
        ADVManager::skip = true;
        driver.StepUntil([] { return story::StoryExit::nextScene == "StoryManager"; }, 200000);
    }
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, for the whole process, so the generated script counts
    // too.
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SkipThroughReadScenario)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
