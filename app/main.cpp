// The game's main program. Its main job starts the game against a game
// server: in a window the player plays; headless it plays the start road by
// itself for up to a fixed number of frames and saves a picture of every
// screen on the way. The sample scenario and the widget gallery stay as demos.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/ProgramScenes.h"
#include "app/StartAutopilot.h"
#include "app/Usage.h"

#include "engine/app/App.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Renderer.h"
#include "engine/net/CurlLibrary.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Gallery.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ServiceBindings.h"
#include "game/flow/Startup.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StageStore.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryDemo.h"
#include "game/story/StoryScene.h"
#include "game/tools/StaffTools.h"
#include "game/tools/ToolScenes.h"

namespace {

// The address the README's main job starts the local game server on.
constexpr const char* kDefaultServer = "http://127.0.0.1:8642/";

struct Options {
    bool headless = false;
    std::string demo;  // "": the game itself
    std::string server = kDefaultServer;
    std::string data;  // "": the usual data folder; headless: DIR/data
    int frames = 9000;
    std::string out = "velq-out";
    // Staff runs: the tools on, a tool to start at, the development server.
    bool staff = false;
    std::string tool;
    std::string devServer;
};

void Usage() { std::fputs(app::UsageText(kDefaultServer).c_str(), stdout); }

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
        } else if (a == "--server" && i + 1 < argc) {
            o.server = argv[++i];
            if (o.server.empty() || o.server.back() != '/') o.server += '/';
        } else if (a == "--data" && i + 1 < argc) {
            o.data = argv[++i];
        } else if (a == "--staff") {
            o.staff = true;
        } else if (a == "--tool" && i + 1 < argc) {
            o.tool = argv[++i];
        } else if (a == "--dev-server" && i + 1 < argc) {
            o.devServer = argv[++i];
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    const bool http = o.server.rfind("http://", 0) == 0 || o.server.rfind("https://", 0) == 0;
    if (!http) std::fprintf(stderr, "--server needs an http:// or https:// address\n");
    return http && o.frames > 0 && (o.demo.empty() || o.demo == "story" || o.demo == "gallery");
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

// Start-up against the server, with the game's own data folder.
void StartGame(const Options& o) {
    if (!o.data.empty()) engine::Paths::SetPersistentDataPath(o.data);
    if (o.staff) engine::Settings::Set(tools::kStaffToolsSetting, true);
    if (!o.devServer.empty()) engine::Settings::Set("dev_server_url", o.devServer);
    Startup::RuntimeInit(&app::RegisterProgramScenes);
    VELQMainSystem::apiURL = o.server;
    if (!o.tool.empty()) tools::OpenToolAtStart(o.tool);
}

// The road ends at the home screen once a character's story has been read
// and reported.
bool RoadEnds(const app::StartAutopilot& pilot) { return pilot.RoadDone(); }

// Plays the road headless until home has been up for a moment after the
// story, or the frames run out.
int RunGameHeadless(Options o) {
    if (o.data.empty()) o.data = engine::Files::Join(o.out, "data");
    engine::App app;
    engine::AppOptions options;
    options.headless = true;
    options.maxFrames = o.frames;
    app.Init(options);
    std::printf("velq: starting against %s headless for up to %d frames\n", o.server.c_str(), o.frames);
    StartGame(o);
    app::StartAutopilot::ClearEarlierPictures(o.out);
    app::StartAutopilot pilot(o.out);
    const int frames = app.Run([&](int) {
        pilot.OnFrame();
        if (RoadEnds(pilot) && pilot.framesOnScreen() > 30) engine::Application::Quit();
        // The server answers in real time; give it some between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    const bool reached = RoadEnds(pilot);
    app.Shutdown();
    std::printf("velq: %d frames; screens:", frames);
    for (const auto& s : pilot.screens()) std::printf(" %s", s.c_str());
    std::printf("\nvelq: %zu pictures in %s\n", pilot.pictures().size(), o.out.c_str());
    if (!reached)
        std::fprintf(
            stderr,
            "velq: neither the home screen nor the end of built scenes was reached (is the server at %s running?)\n",
            o.server.c_str());
    return reached ? 0 : 1;
}

int RunHeadless(const Options& o) {
    engine::Files::CreateDirectories(o.out);
    if (o.demo.empty()) return RunGameHeadless(o);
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
    if (o.demo.empty()) {
        StartGame(o);
    } else if (o.demo == "gallery") {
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
    // Opened beside SDL's set-up and the first scene; the first request waits for it.
    engine::CurlLibrary::StartLoading();
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (!o.demo.empty()) {
        // The demos run without start-up: only the services and the dialog template.
        flow::BindServices();
        MyDialog::RegisterTemplate();
    }
    return o.headless ? RunHeadless(o) : RunWindow(o);
}
