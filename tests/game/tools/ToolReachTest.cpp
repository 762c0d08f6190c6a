// The tools exist only when a staff build or the staff setting turns them
// on; a player's run has none of their scenes.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Settings.h"
#include "game/assets/FileManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/tools/AuthoringScenes.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/ErrorBackTitle.h"
#include "game/tools/StaffTools.h"
#include "game/tools/ToolScenes.h"
#include "testing/driver/TestDriver.h"

namespace {

#ifndef VELQ_STAFF_TOOLS
// Built only without VELQ_STAFF_TOOLS, because that define turns the tools on whatever the setting
// says. With the setting off, registering must add no scene and must leave the preview mode alone.
TEST(ToolReach, APlayersRunRegistersNoToolAndReadsNoPreviewSettings) {
    const std::string base = engine::Paths::MakeTempFolder("reach");
    // The install path is the app folder, and the preview file written below lies in
    // ExternalResources beside it. The file asks for AllServer, so a run that read it would not
    // stay at BuildIn.
    FileManager::installDataPath = base + "/app";
    ASSERT_TRUE(engine::Files::CreateDirectories(base + "/app"));
    ASSERT_TRUE(engine::Files::WriteText(base + "/ExternalResources/config/preview_mode.txt", "AllServer\n"));
    // Set explicitly, since the other tests here switch the same setting on.
    engine::Settings::Set(tools::kStaffToolsSetting, false);
    EXPECT_FALSE(tools::StaffToolsEnabled());
    tools::RegisterToolScenes();
    for (const std::string& name : tools::ToolSceneNames())
        EXPECT_FALSE(engine::SceneManager::IsRegistered(name)) << name;
    EXPECT_EQ(WebPreViewScript::preViewMode, WebPreViewScript::BuildIn);
    EXPECT_FALSE(tools::OpenToolAtStart("ScriptWorkTitle"));
    engine::Files::RemoveAll(base);
}
#endif

// Checks the three name lists separately, so a scene that is listed but never registered is
// reported by name.
TEST(ToolReach, TheStaffSettingRegistersEveryTool) {
    engine::Settings::Set(tools::kStaffToolsSetting, true);
    tools::RegisterToolScenes();
    for (const std::string& name : tools::ToolSceneNames())
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    for (const std::string& name : tools::AuthoringSceneNames())
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    for (const std::string& name : tools::DevToolSceneNames())
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    // An ordinary game scene is refused even in a staff run; the start option accepts tools only.
    EXPECT_FALSE(tools::OpenToolAtStart("MyPage"));
    EXPECT_TRUE(tools::OpenToolAtStart("EventList")) << "a staff run may start at an authoring tool";
    EXPECT_TRUE(tools::OpenToolAtStart("ResourcesUpLoad"));
}

TEST(ToolReach, AStaffRunStartingAtAToolReplacesTheFirstScene) {
    engine::Settings::Set(tools::kStaffToolsSetting, true);
    tools::RegisterToolScenes();
    // A bare scene is enough, as the test only needs a valid first scene for the tool to replace.
    engine::SceneManager::Register("Loading", [](engine::Scene& s) { s.CreateRoot("Loading"); });
    ASSERT_TRUE(tools::OpenToolAtStart("ErrorBackTitle"));
    // The load names Loading, yet the tool must become active: OpenToolAtStart keeps its choice
    // until the first scene is loaded and puts it in that scene's place.
    engine::SceneManager::LoadSceneAsync("Loading");
    auto& driver = velq::testing::TestDriver();
    ASSERT_TRUE(driver.StepUntil(
        [] {
        return engine::SceneManager::GetActiveScene() &&
               engine::SceneManager::GetActiveScene()->name() == "ErrorBackTitle";
        },
        20));
}

TEST(ErrorReturn, TheStartSceneOpensTwoSecondsAfterTheScreenStarts) {
    engine::Settings::Set(tools::kStaffToolsSetting, true);
    tools::RegisterToolScenes();
    // The error screen moves on to this scene by name, so it has to be registered before the delay
    // runs out.
    engine::SceneManager::Register("WebTest", [](engine::Scene& s) { s.CreateRoot("WebTest"); });
    engine::SceneManager::LoadScene(tools::ErrorBackTitle::kSceneName);
    auto& driver = velq::testing::TestDriver();
    auto active = [] { return engine::SceneManager::GetActiveScene()->name(); };
    // Two seconds would be 120 frames, so at 110 the error screen must still be active. The wait
    // after it then covers the change.
    driver.Step(110);  // 1.83 s at 60 frames a second
    EXPECT_EQ(active(), "ErrorBackTitle");
    EXPECT_TRUE(driver.StepUntil([&] { return active() == "WebTest"; }, 20));
}

}  // namespace
