// The stage tour repeated to about 50,000 lines, read in skip mode with every
// block already read, on the real stage with the shipped stand-in cast:
// characters come on and leave the stage all the way. Lines per second and
// peak memory; the run must reach the script's last line and block.
//
// On the shared build machine: 1,246 -> 12,854 lines/s and peak 66.6 ->
// 45.5 MB once the stage pictures a skip replaces unseen are not decoded
// and component look-ups cast once per type (95,640 frames either way).
// Then (load 15-16): 12,530-12,640 -> 19,390-20,140 lines/s, peak 45.9-46.5
// -> 40.1 MB, faces drawn into their textures 5,508 -> 0, once a skip frame
// draws faces only for a frame the screen shows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/stage/FaceTexture.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace {

constexpr int kTargetLines = 50000;

// Calls f on every line of text (without its line end).
template <typename F>
void EachLine(std::string_view text, F f) {
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

// The scene's opening comments and system lines once, then its body again
// and again, each copy's labels with a suffix of their own so a label search
// finds the copy it means.
struct Repeated {
    std::string text;
    long lines = 0;
    int blocks = 0;  // message blocks; the reader numbers them from 0
};

Repeated Repeat(std::string_view scene, int targetLines) {
    std::string head, body;
    bool inHead = true;
    long bodyLines = 0;
    EachLine(scene, [&](std::string_view line) {
        if (inHead && !line.empty() && (line[0] == ';' || line[0] == '@')) {
            head.append(line).append("\n");
            return;
        }
        inHead = false;
        body.append(line).append("\n");
        ++bodyLines;
    });
    Repeated r;
    r.text = head;
    for (int copy = 0; r.lines < targetLines && bodyLines > 0; ++copy) {
        EachLine(body, [&](std::string_view line) {
            if (story::ClassifyLine(line) == story::LineKind::Label) {
                const size_t bar = std::min(line.find('|'), line.size());
                r.text.append(line.substr(0, bar)).append("_" + std::to_string(copy)).append(line.substr(bar));
            } else {
                r.text.append(line);
            }
            r.text += "\n";
        });
        r.lines += bodyLines;
    }
    r.lines = 0;
    bool inBlock = false;
    EachLine(r.text, [&](std::string_view line) {
        ++r.lines;
        if (line.empty()) {
            inBlock = false;
        } else if (!inBlock && story::ClassifyLine(line) == story::LineKind::Text) {
            ++r.blocks;
            inBlock = true;
        }
    });
    return r;
}

void BM_SkipStageTourWithCast(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::optional<std::string> scene =
        engine::Files::ReadText(engine::Files::Join(VELQ_STAGE_STORE, "scenario/stage_tour.txt"));
    if (!scene) {
        state.SkipWithError("no stage tour in the stage store");
        return;
    }
    const Repeated script = Repeat(*scene, kTargetLines);
    const std::string dir = engine::Paths::MakeTempFolder("story_skip_chara_bench");
    engine::Files::WriteText(engine::Files::Join(dir, "bench.txt"), script.text);
    engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
    engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
    MyAssetBundleManager::LoadInitialAssetBundle();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    story::RegisterStoryScene();
    bench::BindStoryHandOver();
    // Generous: skip mode passes several lines a frame.
    const int frameLimit = static_cast<int>(script.lines) * 4;
    long frames = 0;
    const long facesBefore = stage::CharacterRenderer::totalRenders;
    bool reached = true;
    for (auto _ : state) {
        engine::SceneManager::Reset();
        story::StoryExit::nextScene.clear();
        story::StoryServices::stage = std::make_shared<stage::StageDisplay>();
        ADVManager::BoolDic["StoryManager"] = true;
        ADVManager::scenario = "bench.txt";
        ADVManager::ScenarioID["bench"] = 0;
        for (int b = 0; b <= script.blocks; ++b) ADVManager::AlreadyRead["0_" + std::to_string(b)] = 1;
        ADVManager::forceskip = false;
        engine::SceneManager::LoadScene("Main");
        engine::HeadlessDriver driver;
        driver.Step(2);
        ADVManager::skip = true;
        for (frames = 2; frames < frameLimit && story::StoryExit::nextScene != "StoryManager"; ++frames) driver.Step(1);
        reached = reached && story::StoryExit::nextScene == "StoryManager" && ADVManager::loadline == script.lines &&
                  ADVManager::loadblock == script.blocks - 1;
    }
    state.counters["script_lines"] = static_cast<double>(script.lines);
    state.counters["script_blocks"] = static_cast<double>(script.blocks);
    state.counters["lines_reached"] = static_cast<double>(ADVManager::loadline);
    state.counters["blocks_reached"] = static_cast<double>(ADVManager::loadblock + 1);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_limit"] = static_cast<double>(frameLimit);
    state.counters["face_renders"] = static_cast<double>(stage::CharacterRenderer::totalRenders - facesBefore);
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(script.lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    engine::SceneManager::Reset();
    story::StoryServices::stage.reset();
    engine::Files::RemoveAll(dir);
    if (!reached) {
        // Kept past the call: the library may keep the pointer.
        static std::string why;
        why = "skip mode stopped at line " + std::to_string(ADVManager::loadline) + " of " +
              std::to_string(script.lines) + ", block " + std::to_string(ADVManager::loadblock) + " of 0.." +
              std::to_string(script.blocks - 1) + ", after " + std::to_string(frames) + " frames";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_SkipStageTourWithCast)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
