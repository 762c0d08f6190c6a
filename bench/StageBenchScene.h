#pragma once
// Shared by the stage benchmarks: a store of links to the build's stage
// pictures with folders of the bench's own, the story scene started on a
// script and stopped at its first text, and the draw of its canvases.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace bench {

// Links every entry of the build's stage store into `store` but the `own`
// folders, which are made empty for the bench to fill.
inline void LinkStageStore(const std::string& store, const std::set<std::string>& own) {
    namespace fs = std::filesystem;
    fs::create_directories(store);
    for (const auto& entry : fs::directory_iterator(VELQ_STAGE_STORE)) {
        const std::string name = entry.path().filename().string();
        if (!own.count(name)) fs::create_symlink(fs::absolute(entry.path()), fs::path(store) / name);
    }
    for (const std::string& folder : own) fs::create_directories(fs::path(store) / folder);
}

// Writes the script into dir and plays it in the story scene on the display
// until it waits at its first text: the controller, or null when it never does.
inline ADVManager* StartStoryAtText(const std::string& dir, std::shared_ptr<stage::StageDisplay> display,
                                    const std::string& script, engine::HeadlessDriver& driver) {
    engine::Files::WriteText(engine::Files::Join(dir, "bench.txt"), script);
    story::StoryServices::stage = std::move(display);
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    story::RegisterStoryScene();
    ADVManager::scenario = "bench.txt";
    engine::SceneManager::LoadScene("Main");
    ADVManager* adv = story::FindStoryController();
    const bool waiting = adv &&
                         driver.StepUntil([adv] { return adv->messagewait && adv->messagewait->activeSelf(); }, 3000);
    return waiting ? adv : nullptr;
}

// How a bench's frames are drawn: each one whole, or only what changed.
enum class Redraw { Whole, Changed };

// The software renderer's draw of the story canvases at width x height, once
// an iteration, in at most `bands` bands at once.
inline void DrawStoryCanvases(benchmark::State& state, int width, int height, Redraw redraw = Redraw::Whole,
                              int bands = 1 << 10) {
    engine::SoftwareRenderer r;
    r.SetMostBands(bands);
    const int screenWidth = engine::Screen::width, screenHeight = engine::Screen::height;
    engine::Screen::width = width;
    engine::Screen::height = height;
    engine::UI::PrepareFrame();
    for (auto _ : state) {
        if (redraw == Redraw::Whole) r.RedrawAll();
        r.BeginFrame(width, height, engine::Color::black());
        engine::UI::DrawCanvases(r);
        r.EndFrame();
    }
    state.counters["quads"] = static_cast<double>(r.drawnQuads());
    engine::Screen::width = screenWidth;
    engine::Screen::height = screenHeight;
    engine::UI::PrepareFrame();
}

inline void DrawStoryCanvases1080p(benchmark::State& state) { DrawStoryCanvases(state, 1920, 1080); }

}  // namespace bench
