// Cost of one frame step: objects with Update calls and running routines.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Does as little as possible in both Update and the routine, so that the time measured is mostly
// the engine's own calling and resuming.
class Ticker : public MonoBehaviour {
public:
    int updates = 0;
    long resumes = 0;
    void Update() override { ++updates; }
    // Runs without end, one resume per NextFrame; the count goes up only after the first wait.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// Loads a fresh scene with `objects` tickers under one root, then starts Loop on the first
// `routines` of them. Asking for more routines than there are objects starts one per object.
void BuildScene(int objects, int routines) {
    SceneManager::Reset();
    SceneManager::Register("Bench", [objects, routines](Scene& s) {
        auto* root = s.CreateRoot("Root");
        for (int i = 0; i < objects; ++i) {
            auto* go = GameObject::Create("Obj" + std::to_string(i), root->transform());
            auto* t = go->AddComponent<Ticker>();
            (void)t;
        }
        (void)routines;
    });
    SceneManager::LoadScene("Bench");
    auto tickers = GameObject::Find("Root")->GetComponentsInChildren<Ticker>();
    for (int i = 0; i < routines && i < static_cast<int>(tickers.size()); ++i)
        tickers[static_cast<size_t>(i)]->StartCoroutine(tickers[static_cast<size_t>(i)]->Loop());
}

// With 1000 objects in both cases, the difference between 100 routines and none is the cost of
// resuming those 100.
void BM_FrameStep(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    // The rate is frames per second and kInvert turns it over into seconds per frame: 1000 frames
    // in 0.05 s are 20,000 a second, shown as 0.00005 s with a unit prefix.
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Args({1000, 100})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// Every object carries one routine, so a frame also pays for as many Update calls as resumes, and
// the rate includes both.
void BM_RoutineResume(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    BuildScene(routines, routines);
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * routines);  // items/s = routine resumes per second
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
