// Fixed cost of one frame when nothing happens: an empty world with the
// shared event system and a silent sound service, the story screen waiting
// on a message block, and 1,000 idle UI objects under a parked pointer.
// No renderer: drawing has its own benchmark (gfx_render, ui_frame).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryScene.h"

using namespace engine;

namespace {

// What every screen has: the shared event system and a sound service of
// silent channels routed through a small mixer tree.
void BuildServices() {
    AudioDevice::Open(AudioDeviceKind::Null);
    UI::Install();
    Input::Install();
    static AudioMixer* mixer = [] {
        AudioMixer* m = AudioMixer::Create("BenchMixer");
        for (const char* g : {"BGM", "SE", "VOICE", "SYSSE"}) m->ExposeParameter(g, m->AddGroup(g));
        return m;
    }();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    DontDestroyOnLoad(es);
    GameObject* sound = GameObject::Create("AudioManager");
    auto groups = mixer->Groups();
    for (int i = 0; i < 30; ++i) {
        auto* src = sound->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->outputAudioMixerGroup = groups[static_cast<size_t>(i) % groups.size()];
    }
    DontDestroyOnLoad(sound);
    InputDriver::MouseMove({960, 540});
}

void BM_FrameNothingOnScreen(benchmark::State& state) {
    SceneManager::Reset();
    BuildServices();
    FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameNothingOnScreen)->Unit(benchmark::kMicrosecond);

void BM_FrameStoryIdle(benchmark::State& state) {
    Log::SetQuiet(true);
    SceneManager::Reset();
    story::StorySources::authoringText = "【ハル】\nThe lamp waits for the night.\n\n";
    story::RegisterStoryScene();
    story::StoryExit::nextScene.clear();
    bench::BindStoryHandOver();
    ADVManager::BoolDic["StoryManager"] = true;
    ADVManager::scenario = "bench.txt";
    ADVManager::skip = false;
    ADVManager::forceskip = false;
    BuildServices();
    SceneManager::LoadScene("Main");
    HeadlessDriver driver;
    // Until the block has been typed out and waits for a tap.
    ADVManager* adv = story::FindStoryController();
    bool waiting = driver.StepUntil([&] { return adv && adv->messagewait && adv->messagewait->activeSelf(); }, 3000);
    driver.Step(60);
    if (!waiting) state.SkipWithError("the story never waited on its block");
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameStoryIdle)->Unit(benchmark::kMicrosecond);

void BM_FrameThousandUiObjects(benchmark::State& state) {
    SceneManager::Reset();
    BuildServices();
    GameObject* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(p), cv->transform());
        panel->transform()->sizeDelta = {1800, 100};
        panel->AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 99; ++i) {
            GameObject* go = GameObject::Create("Item" + std::to_string(i), panel->transform());
            go->AddComponent<Image>();
            if (i % 3 == 0) go->AddComponent<Button>();
        }
    }
    FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameThousandUiObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
