#pragma once
// The stamina rules of the mini-game start screen: what one game costs, which
// skip run counts the gauge can pay for, and what a shortage opens. A start
// or skip is refused before any call when the gauge cannot pay in full, so a
// decrease the gauge refuses can never leave a game unpaid.
#include <vector>

namespace events {

// Stamina per game: "randomgame/get"'s requireStamina, or 1 without the record.
int MiniGameStaminaPerGame();
// True when the gauge (after its fixed-time refill) pays for runs games.
bool MiniGameCanPay(int runs);
// Skip button i (from 0) stands for i + 1 runs; enabled when payable.
std::vector<bool> MiniGameSkipButtons(int buttons);
// On a shortage: true when the refill panel opens (gems left or unknown).
bool MiniGameShortageOpensRefill();

}  // namespace events
