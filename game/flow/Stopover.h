#pragma once
// The hub scene "Stopover": a short loading screen between two screens where
// the server must be told something first. One pass checks the version,
// reports what has just finished (a scenario, side story or event scenario),
// fetches what the next screen needs, decides the real next scene, refreshes
// the player status and loads that scene under a progress bar.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/Gauges.h"
#include "game/story/StoryPorts.h"

class Stopover : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "Stopover";
    static constexpr const char* kDigestID = "main_digest_01";

    // The story's hand-over is the hub's request: one value for both.
    static inline std::string& nextScene = story::StoryExit::nextScene;
    static inline bool& nowloading = story::StoryExit::nowloading;
    static inline bool isChangeSceneAsyncResetReturnScene = true;

    engine::Ref<engine::GameObject> NowLoading;
    engine::Ref<engine::Text> text;
    engine::Ref<GaugeMaskScript> gaugeMaskScript;
    engine::AsyncOp loadsceneasync;

    engine::Routine StopOverFunc();

    // What a branch decided (also read by tests).
    struct Pass {
        bool newPassForHome = false;
        bool stop = false;  // the pass ends where it is (a declined retry)
        engine::AsyncOp missionOccurrence;
    };

protected:
    void Start() override;
};

namespace flow {
// The hub scene's builder under "Stopover".
void RegisterStopoverScene();
}  // namespace flow
