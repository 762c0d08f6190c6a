// The game's main program. For now its main job plays the sample scenario:
// headless it steps a fixed number of frames and saves pictures of what the
// story showed; with a display it plays in a window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/Gallery.h"
#include "game/core/MyDialog.h"
#include "game/flow/ServiceBindings.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StageStore.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryDemo.h"
#include "game/story/StoryScene.h"

namespace {

struct Options {
    bool headless = false;
    std::string demo = "story";
    int frames = 6000;
    std::string out = "velq-out";
};

void Usage() {
    std::printf(
        "usage: velq [--headless] [--frames N] [--out DIR] [--demo story|gallery]\n"
        "  --headless   no window: step frames offscreen and save PNGs\n"
        "  --frames N   frames to run headless (default 6000)\n"
        "  --out DIR    where headless pictures go (default ./velq-out)\n"
        "  --demo NAME  story (the sample scenario, default) or gallery (the widget gallery)\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            o.out = argv[++i];
        } else if (a == "--demo" && i + 1 < argc) {
            o.demo = argv[++i];
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return o.frames > 0 && (o.demo == "story" || o.demo == "gallery");
}

int RunGalleryHeadless(const Options& o) {
    engine::App app;
    engine::AppOptions options;
    options.headless = true;
    options.maxFrames = std::min(o.frames, 120);
    app.Init(options);
    engine::RegisterWidgetGallery();
    engine::SceneManager::LoadScene("WidgetGallery");
    int frames = app.Run();
    std::string png = o.out + "/gallery.png";
    bool saved = engine::App::renderer()->SaveFramePng(png);
    app.Shutdown();
    std::printf("velq: drew the widget gallery for %d frames; %s\n", frames,
                saved ? ("saved " + png).c_str() : "could not save the picture");
    return saved ? 0 : 1;
}

int RunHeadless(const Options& o) {
    engine::Files::CreateDirectories(o.out);
    if (o.demo == "gallery") return RunGalleryHeadless(o);
    std::printf("velq: playing the sample scenario headless for up to %d frames\n", o.frames);
    // A data folder of the run's own: no earlier download cache changes what it shows.
    engine::Paths::SetPersistentDataPath(engine::Files::Join(o.out, "data"));
    stage::UseStageStore();
    bool ok = story::RunStoryDemo(o.out, o.frames, std::make_shared<stage::StageDisplay>());
    std::printf("velq: %s; pictures in %s (message.png, transition.png)\n",
                ok ? "done" : "the scenario did not reach both pictures", o.out.c_str());
    return ok ? 0 : 1;
}

int RunWindow(const Options& o) {
    engine::App app;
    engine::AppOptions options;
    options.title = "velq";
    if (!app.Init(options) || app.headless()) {
        app.Shutdown();
        return RunHeadless(o);
    }
    if (o.demo == "gallery") {
        engine::RegisterWidgetGallery();
        engine::SceneManager::LoadScene("WidgetGallery");
    } else if (stage::UseStageStore(), !story::StartStoryDemoInWindow(o.out, std::make_shared<stage::StageDisplay>())) {
        app.Shutdown();
        std::fprintf(stderr, "velq: the story scene could not start\n");
        return 1;
    }
    int frames = app.Run();
    app.Shutdown();
    std::printf("velq: ran %d frames\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    flow::BindServices();
    // The common dialog's template, which the file store instantiates.
    MyDialog::RegisterTemplate();
    return o.headless ? RunHeadless(o) : RunWindow(o);
}
