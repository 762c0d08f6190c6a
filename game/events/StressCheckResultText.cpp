#include "game/events/StressCheckResultText.h"

#include "engine/data/PlayerPrefs.h"
#include "game/events/StressCheckHistory.h"

namespace events {

namespace {
constexpr const char* kAlertKey = "velq_mental_alert";
constexpr const char* kDisclaimer =
    "・当アプリのストレスチェックを実施したことで、法令で定められているストレスチェックを行ったことにはなりません。"
    "\n・当ストレスチェックは診断ではございません。お客様の判断で必要に応じて専門の医療機関を受診ください。";
}  // namespace

std::string StressCheckResultText(const ServerRecords::CheckFinish& finish) { return StressCheckComments(finish); }

std::vector<StressCheckPopup> StressCheckResultPopups(const ServerRecords::CheckFinish& finish) {
    std::vector<StressCheckPopup> popups;
    if (engine::PlayerPrefs::GetInt(kAlertKey) == 0) {
        engine::PlayerPrefs::SetInt(kAlertKey, 1);
        popups.push_back({MyDialog::M, kDisclaimer});
    }
    if (finish.addPoint.value_or(0) != 0)
        popups.push_back({MyDialog::SS, "ストレスチェックの実施によりハートを" + std::to_string(*finish.addPoint) +
                                            "個獲得しました"});
    return popups;
}

}  // namespace events
