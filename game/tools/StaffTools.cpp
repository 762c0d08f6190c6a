/*
 * Answers whether the staff tools are on, fixed to yes by the build flag and otherwise read from a
 * setting that defaults to false, and names their scenes.
 */
#include "game/tools/StaffTools.h"

#include "engine/platform/Settings.h"

namespace tools {

bool StaffToolsEnabled() {
#ifdef VELQ_STAFF_TOOLS
    return true;
#else
    return engine::Settings::GetBool(kStaffToolsSetting, false);
#endif
}

const std::vector<std::string>& ToolSceneNames() {
    static const std::vector<std::string> kNames = {"ScriptWorkTitle", "StoryList", "StoryManager", "ErrorBackTitle"};
    return kNames;
}

}  // namespace tools
