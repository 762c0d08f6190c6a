#pragma once
// The real stage for the story benchmarks: the build's stage store (the
// stand-in cast, 1080p backgrounds and CGs in their archives and built-in
// folders) as the resource folder, the stage display itself, and the tag
// lines of generated stories that use them. "--real" on a story benchmark's
// command line chooses it; its figures are what a player meets.
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/stage/StageDisplay.h"
#include "game/story/StoryPorts.h"

namespace bench {

// Takes `flag` out of the arguments; true when it was there.
inline bool TakeFlag(int& argc, char** argv, const char* flag) {
    bool found = false;
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], flag) == 0)
            found = true;
        else
            argv[kept++] = argv[k];
    }
    argc = kept;
    return found;
}

inline bool TakeRealFlag(int& argc, char** argv) { return TakeFlag(argc, argv, "--real"); }

// The stage store as resource folder, its archives registered, a data folder in dir.
inline void UseStageStore(const std::string& dir) {
    engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
    engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
    MyAssetBundleManager::LoadInitialAssetBundle();
}

inline void BindRealStage() { story::StoryServices::stage = std::make_shared<stage::StageDisplay>(); }

inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Tag lines of chapter n on the real stage: every chapter a background of
// another stage or time (archive and built-in ones), a CG, the cast in
// changing looks.
struct RealTags {
    static std::string Stage(int n) {
        static const char* kStages[] = {"[灯台 昼]", "[港 夕]",   "[教室 昼]", "[灯台 夜]", "[部屋 昼]",
                                        "[港 昼]",   "[教室 夕]", "[灯台 夕]", "[港 夜]",   "[部屋 夜]"};
        return kStages[n % 10];
    }
    static std::string CG(int n) {
        static const char* kCGs[] = {"cg_lantern", "cg_letter", "cg_pier", "cg_ferry"};
        return std::string("[ev file=") + kCGs[n % 4] + " time=800]";
    }
    static std::string HaruIn(int n) {
        return std::string("[ハル ") + (n % 2 ? "制服" : "私服") + (n % 3 ? " 正面" : " 右") + " 出右 右]";
    }
    static std::string MinatoIn(int n) {
        return std::string("[ミナト ") + (n % 2 ? "私服" : "作業着") + (n % 3 ? " 正面" : " 左") + " 出左 左]";
    }
};

}  // namespace bench
