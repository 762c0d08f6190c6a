/*
 * Decides from a scene's name whether a bar may show there. The bar's own list of excluded scenes
 * is checked first, then a flag that hides both bars, and last a saved preference that keeps them
 * hidden until the player has got far enough.
 */
#include "game/ui/HeaderHooterCommonScript.h"

#include <algorithm>
#include <array>

#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"

namespace {

// The event screens keep the footer and drop the header.
constexpr std::array<const char*, 17> kNoHeader = {
    "Top",
    "BirthDayRegist",
    "HowToPlay",
    "EventEndMission",
    "Main",
    "EventEndingAfter",
    "Loading",
    "EventRoute",
    "Stopover",
    "PrologueEnd",
    "LoginBonus",
    "DownloadAssets",
    "ScriptWorkTitle",
    "EventMain",
    "EventMission",
    "PrivacyPolicy",
    "EventData",
};
constexpr std::array<const char*, 11> kNoFooter = {
    "Top",        "BirthDayRegist", "HowToPlay",       "Main",          "Loading", "Stopover", "PrologueEnd",
    "LoginBonus", "DownloadAssets", "ScriptWorkTitle", "PrivacyPolicy",
};

// The array sizes above must equal their number of names: a larger size would leave null pointers
// at the end, and comparing a string with one is undefined.
template <size_t N>
bool Listed(const std::array<const char*, N>& list, const std::string& scene) {
    return std::any_of(list.begin(), list.end(), [&](const char* name) { return scene == name; });
}

}  // namespace

bool HeaderHooterCommonScript::CheckHeaderFooter(const std::string& scene, int type) {
    if (type == Header) {
        if (Listed(kNoHeader, scene)) return false;
    } else if (type == Footer) {
        if (Listed(kNoFooter, scene)) return false;
    } else {
        return false;
    }
    // Checked before the preferences, so it hides both bars even on the language screen.
    if (ADVManagerStatics::advReturn) return false;
    // The language screen of the first start comes before any character.
    if (scene == "LanguageSelect") return engine::PlayerPrefs::GetInt("velq_first_startup", 0) != 0;
    return engine::PlayerPrefs::GetInt("velq_chara_selected", 0) != 0;
}
