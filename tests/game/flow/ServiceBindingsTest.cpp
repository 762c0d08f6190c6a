// The program's start-up binding leaves no service on its stand-in.
#include <gtest/gtest.h>

#include "game/assets/SceneMusic.h"
#include "game/flow/ServiceBindings.h"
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
