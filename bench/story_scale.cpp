// Story play against scenario size. Generated scenarios shaped like real
// ones (speakers, voices, sound and picture tags, labels, jumps, choices,
// macros) at three sizes; for each: time from loading the story scene to the
// first block, a visible read-through of 1,000 blocks (frame-time p99 and
// max), a skip through the whole story, and peak memory. Each size runs in a
// process of its own so that peak memory is its own.
//
//   story_scale            all three sizes
//   story_scale <lines>    one size
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using bench::NullStage;

const char* kMacros =
    "[macro name=greet]\n"
    "[se file=chime]\n"
    "[bg file=hall time=300]\n"
    "[endmacro]\n"
    "[macro name=night]\n"
    "[bgm file=night_theme]\n"
    "[ミナ 出左]\n"
    "[endmacro]\n";

// One chapter of about 60 lines: a scene set-up, spoken blocks with voices,
// a macro call, a two-way choice whose branches meet again, narration.
void AppendChapter(std::string& s, int n, int& lines) {
    const std::string id = std::to_string(n);
    auto add = [&](const std::string& line) {
        s += line;
        s += '\n';
        ++lines;
    };
    add("*chapter" + id + "|scene " + id);
    add("@scenariotitle label=Chapter" + id);
    add("[bgm file=theme" + std::to_string(n % 4) + "]");
    add("[bg file=room" + std::to_string(n % 7) + " time=500]");
    add("[ハル 出右 voice=v" + id + "_1]");
    add("【ハル】");
    add("The lighthouse lamp turned once more, " + id + " nights after the storm.");
    add("Its beam swept the harbour and the empty pier.");
    add("");
    add("[ミナ voice=v" + id + "_2]");
    add("【ミナ】");
    add("You kept it lit all this time?");
    add("");
    add("[greet]");
    add("; the keeper answers slowly");
    add("【ハル】");
    add("Someone had to. Ships still pass at night.");
    add("");
    add("[se file=wave channel=1]");
    add("The wind rattled the glass of the lantern room.");
    add("");
    add("[seladd text=\"Climb the stairs\" target=*up" + id + "]");
    add("[seladd text=\"Stay below\" target=*down" + id + "]");
    add("[select]");
    add("*up" + id);
    add("【ミナ】");
    add("Then show me the lamp.");
    add("");
    add("[next target=*meet" + id + "]");
    add("*down" + id);
    add("【ミナ】");
    add("I will wait here, where it is warm.");
    add("");
    add("*meet" + id);
    add("[night]");
    add("[wait time=100]");
    add("[ソラ 出左速 voice=v" + id + "_3]");
    add("【ソラ】");
    add("There you both are. The tide is turning.");
    add("");
    add("[ソラ 消左]");
    add("[lse file=rain channel=0]");
    add("Rain began to fall on the sea.");
    add("");
    add("[lse stop channel=0 time=500]");
    add("@replayflag label=chapter" + id);
}

std::string Generate(int wanted) {
    std::string s;
    int lines = 0;
    for (int n = 0; lines + 60 < wanted; ++n) AppendChapter(s, n, lines);
    while (lines < wanted) {
        s += "; end\n";
        ++lines;
    }
    return s;
}

struct Figures {
    double startMs = 0;
    double readMs = 0, p99Ms = 0, maxMs = 0;
    int readBlocks = 0;
    double skipMs = 0;
    int skipFrames = 0;
    bool skipDone = false;
    double peakMb = 0;
};

// Presses the first choice whenever one is up.
void PressChoice(ADVManager* adv) {
    if (adv && ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
}

ADVManager* Load(const std::string& dir) {
    engine::SceneManager::Reset();
    story::StoryExit::nextScene.clear();
    story::StoryServices::stage = std::make_shared<NullStage>();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(dir);
    bench::BindStoryHandOver();
    ADVManager::scenario = "scale.txt";
    ADVManager::ScenarioID["scale"] = 0;
    ADVManager::messageSpeed = 1;
    engine::SceneManager::LoadScene("Main");
    return story::FindStoryController();
}

Figures Measure(int lines, double limitSeconds) {
    Figures f;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("story_scale_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::Files::WriteText(engine::Files::Join(dir, "scale.txt"), Generate(lines));
    engine::Files::WriteText(engine::Files::Join(dir, "macro.txt"), kMacros);
    story::RegisterStoryScene();
    engine::HeadlessDriver driver;

    // Start to the first block, then 1,000 blocks read by taps.
    auto t0 = Clock::now();
    ADVManager* adv = Load(dir);
    auto waiting = [&adv] { return adv && adv->messagewait && adv->messagewait->activeSelf(); };
    driver.StepUntil(waiting, 100000);
    f.startMs = Ms(Clock::now() - t0);
    std::vector<double> frames;
    bool wasWaiting = true;
    auto readStart = Clock::now();
    while (f.readBlocks < 1000 && story::StoryExit::nextScene.empty()) {
        if (waiting() && !ADVManager::enterkey) ADVManager::enterkey = true;
        PressChoice(adv);
        auto a = Clock::now();
        driver.Step(1);
        frames.push_back(Ms(Clock::now() - a));
        bool now = waiting();
        if (now && !wasWaiting) ++f.readBlocks;
        wasWaiting = now;
        if (Ms(Clock::now() - readStart) > limitSeconds * 1000) break;
    }
    f.readMs = Ms(Clock::now() - readStart);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        f.p99Ms = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        f.maxMs = frames.back();
    }

    // The whole story in skip mode, unread text included.
    adv = Load(dir);
    ADVManager::forceskip = true;
    auto s0 = Clock::now();
    while (story::StoryExit::nextScene.empty()) {
        ADVManager::skip = true;
        PressChoice(adv);
        driver.Step(1);
        ++f.skipFrames;
        if (Ms(Clock::now() - s0) > limitSeconds * 1000) break;
    }
    f.skipDone = !story::StoryExit::nextScene.empty();
    f.skipMs = Ms(Clock::now() - s0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    f.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(dir);
    return f;
}

void Report(int lines, const Figures& f) {
    std::printf(
        "%8d lines | start %8.1f ms | read %4d blocks %9.1f ms, frame p99 %7.2f ms max %8.2f ms | "
        "skip %s %10.1f ms in %6d frames | peak %7.1f MB\n",
        lines, f.startMs, f.readBlocks, f.readMs, f.p99Ms, f.maxMs, f.skipDone ? "    " : "DNF ", f.skipMs,
        f.skipFrames, f.peakMb);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    // Each phase stops after this many seconds (marked DNF for the skip).
    const double limit = std::getenv("STORY_SCALE_LIMIT_S") ? std::atof(std::getenv("STORY_SCALE_LIMIT_S")) : 120.0;
    if (argc > 1) {
        int lines = std::atoi(argv[1]);
        Report(lines, Measure(lines, limit));
        return 0;
    }
    for (int lines : {11840, 118393, 473424}) {
        pid_t pid = fork();
        if (pid == 0) {
            Report(lines, Measure(lines, limit));
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
