/*
 * Answers the start screen's stamina questions from the records and gauge held by VELQMainSystem.
 */
#include "game/events/MiniGameStamina.h"

#include "game/core/VELQMainSystem.h"

namespace events {

int MiniGameStaminaPerGame() {
    const auto& record = VELQMainSystem::randomGameGet;
    return record ? record->requireStamina : 1;
}

bool MiniGameCanPay(int runs) {
    // At a cost of 2, three runs need a gauge of 6 or more. The runs > 0 test comes first because
    // a zero or negative total could otherwise pass.
    return runs > 0 && VELQMainSystem::MiniGameGaugeGet() >= runs * MiniGameStaminaPerGame();
}

std::vector<bool> MiniGameSkipButtons(int buttons) {
    std::vector<bool> enabled;
    for (int i = 0; i < buttons; ++i) enabled.push_back(MiniGameCanPay(i + 1));
    return enabled;
}

bool MiniGameShortageOpensRefill() {
    const auto& status = VELQMainSystem::userStatus;
    return !(status && status->coin && *status->coin <= 0);
}

}  // namespace events
