/*
 * Gives each test a local server that answers the resource exchange and the prototype requests,
 * with the program's settings pointed at it. SetUp puts both services on the inherited server
 * before a test opens a scene. A test then places files at the server's end with Put, runs a tool
 * screen through Open, and compares the store's resources folder with the client's sync folder.
 */
#pragma once
// The development tools against the local server: the authoring fixture
// plus the resource exchange and the prototype server, with a fresh
// resource store per test.
#include <string>

#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Settings.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/ResourceSyncNames.h"
#include "testing/fakeserver/DevSync.h"
#include "testing/fakeserver/ProtoServer.h"
#include "tests/game/tools/ToolsTestSupport.h"

namespace sync_test {

using tools_test::Driver;

inline std::string Frame(const std::string& name) {
    return std::string(VELQ_BINARY_DIR) + "/tools-sync-frames/" + name + ".png";
}

class DevToolsTest : public tools_test::ToolsTest {
protected:
    void SetUp() override {
        tools_test::ToolsTest::SetUp();
        ASSERT_TRUE(velq::testing::InstallDevSync(server, store));
        ASSERT_TRUE(velq::testing::InstallProtoServer(server));
        engine::Settings::Set("proto_server_url", server.baseUrl() + velq::testing::kProtoPrefix);
        engine::Settings::Set("proto_server_timeout_seconds", 5);
        // Tests search the recent log for replies, so lines written during set-up must not count.
        engine::Log::ClearRecent();
    }

    void Put(const std::string& name, const std::string& bytes, const std::string& date) {
        ASSERT_TRUE(velq::testing::PutDevResource(store, name, bytes, date)) << name;
    }
    std::string ServerFile(const std::string& name) const { return store + "/resources/" + name; }
    std::string Local(const std::string& name) const { return engine::Files::Join(tools::SyncFolderPath(), name); }
    std::optional<std::string> LocalText(const std::string& name) const { return engine::Files::ReadText(Local(name)); }

    bool Open(const std::string& scene) {
        engine::SceneManager::LoadSceneAsync(scene);
        // The load only starts above; frames are stepped until the new scene is the active one.
        return StepUntil([&] { return tools_test::ActiveName() == scene; }, 10);
    }
};

}  // namespace sync_test
