#pragma once
// The texts of a finished stress check: the server's comments as one block,
// and the close dialogs that follow it (the once-per-device disclaimer, then
// the hearts the check earned).
#include <string>
#include <vector>

#include "game/core/MyDialog.h"
#include "game/core/records/MiniGameRecords.h"

namespace events {

// comment + "\n" for each of A, B, C, D, all present, in that order.
std::string StressCheckResultText(const ServerRecords::CheckFinish& finish);

struct StressCheckPopup {
    MyDialog::POPSIZE size;
    std::string text;
};

// The dialogs to show, in order. Marks the disclaimer seen ("velq_mental_alert").
std::vector<StressCheckPopup> StressCheckResultPopups(const ServerRecords::CheckFinish& finish);

}  // namespace events
