// A story frame with three characters on stage: moving (a long move and a
// shake each) and standing still; the frame's logic and layout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/StageBenchScene.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/stage/FaceParts.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;

// Three characters of plain template bodies with a face of their own.
constexpr const char* kCast =
    "charaname\tアオイ\ndress\t私服\t正面\tbody=\"aoi.prefab\"\tface=\"bench_face.prefab\"\n"
    "charaname\tカイ\ndress\t私服\t正面\tbody=\"kai.prefab\"\tface=\"bench_face.prefab\"\n"
    "charaname\tリン\ndress\t私服\t正面\tbody=\"rin.prefab\"\tface=\"bench_face.prefab\"\n";

// Both variants have two text blocks with the same words, so the set-up takes the same path and
// only the motion tags differ. The first block places the characters with time=0, so no entrance
// is still running when the second begins.
std::string Script(bool moving) {
    std::string s =
        "[灯台 夜]\n[アオイ 私服 正面 出 左 time=0]\n[カイ 私服 正面 出 中 time=0]\n[リン 私服 正面 出 右 time=0]\n"
        "Three on stage.\n\n";
    if (moving)
        s += "[アオイ xpos=600 time=3600000]\n[カイ ガクガク time=3600000]\n[カイ xpos=-600 time=3600000 accel=-1]\n"
             "[リン 左外 time=3600000]\n[リン ガクガク大 time=3600000]\n";
    return s + "Moving.\n";
}

// Builds a body from one plain 600 x 1000 rectangle under a group, so no picture file is needed
// for the cast.
engine::GameObject* Body(engine::RectTransform* parent) {
    return ui::Build(
        {.name = "body",
         .place = {ui::Anchor::Center, {0, 0}, {600, 1000}},
         .group = ui::GroupSpec{},
         .children = {{.name = "base",
                       .place = {ui::Anchor::Center, {0, 0}, {600, 1000}},
                       .image = ui::ImageSpec{.color = engine::Color(0.8f, 0.7f, 0.6f, 1), .raycast = false}}}},
        parent);
}
// The face carries its two components but no images, which leaves the cost of drawing a face out
// of the motion figures.
engine::GameObject* Face(engine::RectTransform* parent) {
    engine::GameObject* go = engine::GameObject::Create("face", parent);
    go->AddComponent<stage::ChangeFace>();
    engine::GameObject::Create("cheek", go->transform())->AddComponent<stage::ChangeCheek>();
    return go;
}

// The story scene at its second block, over a store of the build's stage
// pictures with the bench's own cast.
struct MotionScene {
    std::string dir = engine::Paths::MakeTempFolder("stage_motion_bench");
    std::shared_ptr<stage::StageDisplay> display = std::make_shared<stage::StageDisplay>();
    bool ready = false;

    explicit MotionScene(bool moving) {
        engine::Log::SetQuiet(true);
        const fs::path store = fs::path(dir) / "store";
        // The chara folder is the bench's own, so that the cast list written next takes the place
        // of the build's.
        bench::LinkStageStore(store.string(), {"chara"});
        engine::Files::WriteText((store / "chara" / "chara_info.txt").string(), kCast);
        engine::Paths::SetResourcesPath(store.string());
        engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
        MyAssetBundleManager::LoadInitialAssetBundle();
        // The names match the prefab names in kCast without their ending. They are registered
        // before the story starts, as its first block already puts the characters on stage.
        for (const char* stem : {"aoi", "kai", "rin"})
            engine::Resources::RegisterTemplate(std::string("chara/") + stem, Body);
        engine::Resources::RegisterTemplate("chara/bench_face", Face);
        engine::HeadlessDriver driver;
        ADVManager* adv = bench::StartStoryAtText(dir, display, Script(moving), driver);
        ready = adv != nullptr;
        // Leaves before adv is used below; the destructor still cleans up.
        if (!ready) return;
        auto waiting = [adv] { return adv->messagewait && adv->messagewait->activeSelf(); };
        engine::HeadlessDriver::QueueTap({960, 540});
        // The tap needs these frames to take effect. Testing at once could find the wait mark of
        // the first block still up and take it for that of the second.
        driver.Step(2);
        // Gives up after 3000 frames, which leaves ready false.
        ready = driver.StepUntil(waiting, 3000);
        driver.Step(30);
        // The scene counts as ready only if slots 0, 1 and 2 are all filled.
        for (size_t i = 0; i < 3; ++i) ready = ready && display->slots.OnStage(i);
    }
    ~MotionScene() {
        engine::SceneManager::Reset();
        engine::Files::RemoveAll(dir);
    }
};

// Both benchmarks share this loop, so the difference between their times is the cost of the
// motion. Building the scene lies outside the timed loop, and nothing is drawn in it.
void Run(benchmark::State& state, bool moving) {
    MotionScene s(moving);
    if (!s.ready) {
        state.SkipWithError("the three characters did not come on stage");
        return;
    }
    for (auto _ : state) {
        engine::FrameLoop::Step(1.0 / 60.0);
        engine::UI::PrepareFrame();
    }
}

void BM_StageThreeCharactersMoving(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_StageThreeCharactersMoving)->Unit(benchmark::kMicrosecond);

void BM_StageThreeCharactersStanding(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_StageThreeCharactersStanding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
