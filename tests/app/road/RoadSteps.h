#pragma once
// The steps a road test takes as a player: wait until a screen has settled,
// tap a control once it is up and input is on.
#include <string>

#include "tests/game/flow/FlowTestSupport.h"

namespace road_test {

inline std::string In(const char* root, const std::string& path) { return std::string(root) + "/" + path; }

class RoadStepsTest : public flow_test::FlowTest {
protected:
    RoadStepsTest() { startsWithRuntimeInit = true; }

    static bool Up(const std::string& path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(path);
        return go && go->activeInHierarchy();
    }
    static bool Calm() { return flow_test::InputActive() && !ChangeSceneAsync::isProcessing; }
    // The scene is active and has stayed calm a while (its opening notices answered).
    bool Reach(const std::string& scene, double seconds = 60) {
        int still = 0;
        return StepUntil([&] { return (still = flow_test::ActiveName() == scene && Calm() ? still + 1 : 0) >= 15; },
                         seconds);
    }
    bool TapUp(const std::string& path) {
        return StepUntil([&] { return Up(path) && Calm(); }) && flow_test::Driver().Tap(path);
    }
};

}  // namespace road_test
