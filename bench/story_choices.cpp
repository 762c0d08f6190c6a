// A script that offers a huge number of options at one [select]: the
// longest story frame from loading the scene until the buttons are up and
// one is pressed and the story goes on. Each count runs in a fresh world.
//
//   story_choices            10,000 and 100,000 options
//   story_choices <count>    one count
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/NullStage.h"
#include "bench/StoryHandOver.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every option leads to the same label, so the story goes on alike whichever is pressed. With
// options = 2 the lines are "Option 0" and "Option 1", followed by the one [select].
std::string Script(int options) {
    std::string s = "*start|choices\n【ハル】\nPick one.\n\n";
    for (int i = 0; i < options; ++i) s += "[seladd text=\"Option " + std::to_string(i) + "\" target=*after]\n";
    s += "[select]\n*after\n【ハル】\nDone.\n\n";
    return s;
}

struct Figures {
    double longestMs = 0;
    int longestFrame = 0;  // 0: the frame that loads the scene and reads the script
    int shownFrame = -1;  // the frame that put the buttons up
    int frames = 0;
    bool shown = false, pressed = false;
};

Figures Measure(int options) {
    // The process id in the name keeps the folders of separate runs and of the forked children
    // apart.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("story_choices_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::Files::WriteText(engine::Files::Join(dir, "choices.txt"), Script(options));
    engine::Files::WriteText(engine::Files::Join(dir, "macro.txt"), "");
    story::RegisterStoryScene();
    engine::HeadlessDriver driver;
    // The old scene goes first; the services, the scenario name and the message speed are then set
    // before the load in frame 0 can read them.
    engine::SceneManager::Reset();
    story::StoryExit::nextScene.clear();
    story::StoryServices::stage = std::make_shared<bench::NullStage>();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    bench::BindStoryHandOver();
    ADVManager::scenario = "choices.txt";
    ADVManager::ScenarioID["choices"] = 0;
    ADVManager::messageSpeed = 1;

    Figures f;
    // Times one step and keeps the longest. The index is stored before the counter goes up, so the
    // first call is frame 0, and on a tie the earlier frame stays.
    auto frame = [&](auto&& step) {
        const auto start = Clock::now();
        step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms > f.longestMs) {
            f.longestMs = ms;
            f.longestFrame = f.frames;
        }
        ++f.frames;
    };
    frame([] { engine::SceneManager::LoadScene("Main"); });
    ADVManager* adv = story::FindStoryController();
    for (int i = 0; i < 3000 && adv && !f.pressed; ++i) {
        // Presses on whenever the wait mark is up, to get past the text before the options.
        if (adv->messagewait && adv->messagewait->activeSelf()) ADVManager::enterkey = true;
        if (ADVManager::select && adv->SelectPanel()) {
            f.shown = true;
            // The test runs between frames, so the buttons came up in the frame just finished:
            // with frames = 5 that is frame 4.
            f.shownFrame = f.frames - 1;
            // The press itself is not timed. The step at the end of this same pass is the first
            // frame to run after it.
            adv->PushSelectButton(0);
            f.pressed = true;
        }
        frame([&] { driver.Step(1); });
    }
    // These frames belong to the measurement too, so a slow removal of the buttons or a slow
    // return to the story can still become the longest frame.
    for (int i = 0; i < 120; ++i) frame([&] { driver.Step(1); });
    std::filesystem::remove_all(dir);
    return f;
}

void Report(int options) {
    const Figures f = Measure(options);
    std::printf("%7d options | %s | longest frame %9.2f ms (frame %d; buttons up in frame %d) over %d frames\n",
                options, f.pressed ? "shown, pressed" : "NOT SHOWN     ", f.longestMs, f.longestFrame, f.shownFrame,
                f.frames);
    // The child leaves through _exit, which does not flush stdio, so without this the line could
    // be lost when the output goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    if (argc > 1) {
        Report(std::atoi(argv[1]));
        return 0;
    }
    for (int options : {10000, 100000}) {
        // Each count gets its own child process, so statics and memory from one count cannot
        // affect the next. The parent waits for each child, so the two measurements never run side
        // by side.
        const pid_t pid = fork();
        if (pid == 0) {
            Report(options);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
