// The program's start-up binding leaves no service on its stand-in.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/assets/AudioManager.h"
#include "game/assets/SceneMusic.h"
#include "game/assets/SpriteAtlasService.h"
#include "game/core/services/IAtlasService.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/ServiceBindings.h"
#include "game/flow/Startup.h"
#include "game/stage/StageDisplay.h"
#include "game/story/StoryPorts.h"

TEST(ServiceBindings, NothingIsBoundBeforeStartUp) {
    // Proves the report reads the slots themselves.
    for (const auto& b : flow::ServiceBindings()) EXPECT_FALSE(b.bound) << b.name;
}

TEST(ServiceBindings, StartUpBindsEveryService) {
    flow::BindServices();
    const auto bindings = flow::ServiceBindings();
    ASSERT_FALSE(bindings.empty());
    for (const auto& b : bindings) EXPECT_TRUE(b.bound) << b.name << " is left on its stand-in";
}

TEST(ServiceBindings, TheHubsNextSceneIsTheStorysHandOverTarget) {
    flow::BindServices();
    story::StoryExit::nextScene = "EventMain";
    EXPECT_EQ(SceneMusic::TrackForScene("Stopover"), std::string(SceneMusic::kEventTrack));
    story::StoryExit::nextScene.clear();
    EXPECT_EQ(SceneMusic::TrackForScene("Stopover"), std::string(SceneMusic::kHomeTrack));
}

// What main runs: start-up binds the real scene change and hub, puts the
// story on the stage display, and registers the flow's own scenes (the
// layers above register theirs; the program's are checked beside it).
TEST(ServiceBindings, StartUpReachesNoStandIn) {
    Startup::RuntimeInit();
    for (const auto& b : flow::ServiceBindings()) EXPECT_TRUE(b.bound) << b.name << " is left on its stand-in";
    EXPECT_NE(dynamic_cast<flow::ChangeSceneAsyncService*>(&SceneChangeService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<flow::StopoverHub*>(&HubSceneService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<AudioManagerSound*>(&SoundService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<SpriteAtlasService*>(&AtlasService::Get()), nullptr);
    EXPECT_NE(dynamic_cast<stage::StageDisplay*>(story::StoryServices::stage.get()), nullptr);
    std::vector<std::string> scenes = {"LanguageSelect", "Config_Main", "DateTransfer", "DownloadAssets",
                                       "Loading",        "Stopover",    "Main",         "Map"};
    for (const auto& name : scenes) EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
}
