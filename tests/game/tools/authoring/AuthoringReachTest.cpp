// The authoring scenes exist only when the staff tools are on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/platform/Settings.h"
#include "game/tools/AuthoringScenes.h"
#include "game/tools/StaffTools.h"
#include "game/tools/ToolScenes.h"

namespace {

// Written out by hand instead of taken from AuthoringSceneNames(), so the second test compares two
// separate sources. A scene added or renamed on one side alone fails there until the other
// follows. The order here is free, since both lists are sorted before they are compared.
const std::vector<std::string> kScenes = {"EventList",
                                          "EventManager",
                                          "EventRoute_List",
                                          "EventRoute_Manager",
                                          "EventRoute_Scenario_List",
                                          "EventRoute_Scenario_Manager",
                                          "ShopList",
                                          "ShopManager",
                                          "ItemList",
                                          "ItemManager",
                                          "CommentList",
                                          "CommentManager",
                                          "StillManager"};

#ifndef VELQ_STAFF_TOOLS
TEST(AuthoringReach, APlayersRunHasNoAuthoringScene) {
    // Neither test puts the setting back or unregisters a scene, so each one sets the value it
    // needs before it calls RegisterToolScenes().
    engine::Settings::Set(tools::kStaffToolsSetting, false);
    tools::RegisterToolScenes();
    for (const std::string& name : kScenes) EXPECT_FALSE(engine::SceneManager::IsRegistered(name)) << name;
}
#endif

TEST(AuthoringReach, TheStaffSettingRegistersEveryAuthoringScene) {
    engine::Settings::Set(tools::kStaffToolsSetting, true);
    tools::RegisterToolScenes();
    auto names = tools::AuthoringSceneNames();
    auto expected = kScenes;
    // Sorting both sides ignores the order of registration but still catches a missing, extra or
    // doubled name, which the loop below alone would not.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : kScenes) EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
}

}  // namespace
