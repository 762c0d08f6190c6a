#pragma once
// The road tests' player: the demo world on the in-process server, and a
// fresh process of the program on the test's data folder.
#include "app/ProgramScenes.h"
#include "engine/app/World.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace road_test {

class ProgramRoadTest : public flow_test::FlowTest {
protected:
    ProgramRoadTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        server->WithModel([](velq::testing::Model& m) { m = velq::testing::Model::FromFixture("demo"); });
    }

    // The world reset, the settings and store opened again, start-up with
    // every scene the program has, and the game pointed at the server.
    void StartProcess() {
        engine::World::Reset();
        engine::Settings::Set("api_stall_timeout_seconds", 2);
        engine::Settings::Set("api_connect_timeout_seconds", 2);
        engine::Paths::SetPersistentDataPath(folder);
        engine::PlayerPrefs::Open(folder + "/prefs.sqlite");
        VELQMainSystem::appVersion = "1.0.0";
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }
};

}  // namespace road_test
