#pragma once
// The generated stories of the scale benchmarks: chapters of about 60 lines
// shaped like real ones (speakers, voices, sound and picture tags, labels,
// jumps, choices, macros), for the null stage or the real one.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/RealStage.h"

namespace bench {

inline const char* ScaleMacros(bool real) {
    if (real)
        return "[macro name=greet]\n"
               "[se file=chime]\n"
               "[教室 夕]\n"
               "[endmacro]\n"
               "[macro name=night]\n"
               "[bgm file=night_theme]\n"
               "[ミナト 作業着 正面 出左 左]\n"
               "[endmacro]\n";
    return "[macro name=greet]\n"
           "[se file=chime]\n"
           "[bg file=hall time=300]\n"
           "[endmacro]\n"
           "[macro name=night]\n"
           "[bgm file=night_theme]\n"
           "[ミナ 出左]\n"
           "[endmacro]\n";
}

// One chapter: a scene set-up, spoken blocks with voices, a macro call, a
// two-way choice whose branches meet again, narration.
inline void AppendScaleChapter(std::string& s, int n, int& lines, bool real) {
    const std::string id = std::to_string(n);
    const std::string mina = real ? "ミナト" : "ミナ";
    auto add = [&](const std::string& line) {
        s += line;
        s += '\n';
        ++lines;
    };
    add("*chapter" + id + "|scene " + id);
    add("@scenariotitle label=Chapter" + id);
    add("[bgm file=theme" + std::to_string(n % 4) + "]");
    add(real ? RealTags::Stage(n) : "[bg file=room" + std::to_string(n % 7) + " time=500]");
    add(real ? RealTags::HaruIn(n) : "[ハル 出右 voice=v" + id + "_1]");
    add("【ハル】");
    add("The lighthouse lamp turned once more, " + id + " nights after the storm.");
    add("Its beam swept the harbour and the empty pier.");
    add("");
    add("[" + mina + " voice=v" + id + "_2]");
    add("【" + mina + "】");
    add("You kept it lit all this time?");
    add("");
    add("[greet]");
    add(real ? RealTags::CG(n) : "; the keeper answers slowly");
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
    add("【" + mina + "】");
    add("Then show me the lamp.");
    add("");
    add("[next target=*meet" + id + "]");
    add("*down" + id);
    add("【" + mina + "】");
    add("I will wait here, where it is warm.");
    add("");
    add("*meet" + id);
    add("[night]");
    add(real ? "[ev hide time=300]" : "[wait time=100]");
    add(real ? "[ソラ 私服 正面 出左速 左]" : "[ソラ 出左速 voice=v" + id + "_3]");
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

// Where ExecFresh passes the clock reading (steady, in ns) taken just
// before it ran this program again.
inline constexpr const char* kFreshStampVar = "VELQ_BENCH_EXEC_NS";

inline long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// That reading, or nullopt when the program was started some other way.
inline std::optional<long long> FreshStamp() {
    const char* v = std::getenv(kFreshStampVar);
    if (!v || !*v) return std::nullopt;
    return std::atoll(v);
}

// Replaces this process with a fresh run of this program on args, the clock
// stamped first, so that the new process's start (loading its libraries,
// their relocations, static set-up) can be counted. Returns only on failure.
[[noreturn]] inline void ExecFresh(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv(kFreshStampVar, std::to_string(SteadyNs()).c_str(), 1);
    execv("/proc/self/exe", argv.data());
    std::perror("exec /proc/self/exe");
    _exit(127);
}

// Runs this program on args plus each of the three story sizes, each in a
// fresh process: its peak memory counts its own libraries' pages, and its
// start its own loading, as a player's does. A child forked without exec
// would share the parent's pages and skip the loading.
inline void ForEachScaleSizeApart(std::vector<std::string> args) {
    args.emplace_back();
    for (int lines : {11840, 118393, 473424}) {
        args.back() = std::to_string(lines);
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) ExecFresh(args);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

// Writes the story to `path` a chapter at a time: a whole story built in
// one string first would raise this process's peak memory by its size, and
// the peak the scale benches show is to be the game's own.
//
// Peak memory of story_scale --real (1080p), runs on the shared machine:
// before; with the story written straight to its file; with the read marks
// also kept a bit per block instead of a map node and key per block:
//    11,840 lines  73.1 MB -> 72.3 MB       -> 72.2 MB
//   118,393 lines  75.3 MB -> 76.1 MB       -> 75.0-77.0 MB
//   473,424 lines  86.8 MB -> 86.5-90.6 MB  -> 83.4-84.9 MB
// With a skip also letting go of pictures no layer shows: 72.2-75.7,
// 75.0-77.0 and 82.9 MB (the peak of the reading varies by 3 MB run to run).
// At 473,424 lines the skip now adds 2-5 MB to the peak of the reading
// (was 5-7). What is left (heap profile): pictures 30-38 MB (the picture
// cache's budget for visible play), the script text 10.2 MB, the 1080p
// frame 8.3 MB, the label index 1.7 MB, and ~22 MB of libraries and fonts.
inline void WriteScaleStoryFile(const std::string& path, int wanted, bool real) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::string chapter;
    int lines = 0;
    for (int n = 0; lines + 60 < wanted; ++n) {
        chapter.clear();
        AppendScaleChapter(chapter, n, lines, real);
        std::fwrite(chapter.data(), 1, chapter.size(), out);
    }
    for (; lines < wanted; ++lines) std::fputs("; end\n", out);
    if (std::fclose(out) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// A fresh folder under the temporary one holding the generated story as
// "scale.txt" beside its macros; the real stage's store is set up there too.
inline std::string WriteScaleStory(const std::string& prefix, int lines, bool real) {
    const std::string dir = (std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    WriteScaleStoryFile(engine::Files::Join(dir, "scale.txt"), lines, real);
    engine::Files::WriteText(engine::Files::Join(dir, "macro.txt"), ScaleMacros(real));
    if (real) UseStageStore(dir);
    return dir;
}

}  // namespace bench
