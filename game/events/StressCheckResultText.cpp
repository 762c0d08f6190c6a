/*
 * Turns a finished check into its comment block and its list of dialogs, using a stored flag to
 * decide whether the disclaimer is among them.
 */
#include "game/events/StressCheckResultText.h"

#include "engine/data/PlayerPrefs.h"
#include "game/core/SystemTextManager.h"
#include "game/events/MiniGameLabels.h"
#include "game/events/StressCheckHistory.h"

namespace events {

namespace {
constexpr const char* kAlertKey = "velq_mental_alert";
}  // namespace

std::string StressCheckResultText(const ServerRecords::CheckFinish& finish) { return StressCheckComments(finish); }

// Building the list already sets the flag, so a second call leaves the disclaimer out; call it
// once per result.
std::vector<StressCheckPopup> StressCheckResultPopups(const ServerRecords::CheckFinish& finish) {
    std::vector<StressCheckPopup> popups;
    if (engine::PlayerPrefs::GetInt(kAlertKey) == 0) {
        engine::PlayerPrefs::SetInt(kAlertKey, 1);
        popups.push_back({MyDialog::M, MiniGameCaption("StressCheckDisclaimer")});
    }
    // Missing or zero points add no dialog; 5 puts "5" in place of "[num]".
    if (finish.addPoint.value_or(0) != 0)
        popups.push_back({MyDialog::SS, SystemTextManager::CountReplace(MiniGameCaption("StressCheckHeartsGained"),
                                                                        "[num]", *finish.addPoint)});
    return popups;
}

}  // namespace events
