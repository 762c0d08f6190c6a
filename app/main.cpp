// The game's main program. For now its main job plays the sample scenario:
// headless it steps a fixed number of frames and saves pictures of what the
// story showed; with a display it plays in a window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryDemo.h"
#include "game/story/StoryScene.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 6000;
    std::string out = "velq-out";
};

void Usage() {
    std::printf(
        "usage: velq [--headless] [--frames N] [--out DIR]\n"
        "  --headless   no window: step frames offscreen and save PNGs\n"
        "  --frames N   frames to run headless (default 6000)\n"
        "  --out DIR    where headless pictures go (default ./velq-out)\n");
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
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return o.frames > 0;
}

int RunHeadless(const Options& o) {
    std::printf("velq: playing the sample scenario headless for up to %d frames\n", o.frames);
    bool ok = story::RunStoryDemo(o.out, o.frames);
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
    story::RegisterStoryScene();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    int frames = app.Run();
    app.Shutdown();
    std::printf("velq: ran %d frames\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    return o.headless ? RunHeadless(o) : RunWindow(o);
}
