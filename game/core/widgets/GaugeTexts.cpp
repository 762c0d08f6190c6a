/*
 * Turns the gauge state of the main system into display strings. Each component finds its text on
 * waking, writes once when enabled even if input is blocked, and then refreshes every frame while
 * input is allowed. The two count texts share one formatter and keep their last string to avoid
 * needless writes; the countdown builds its own string from the next refill time and the clock.
 */
#include "game/core/widgets/GaugeTexts.h"

#include <cstdio>

#include "engine/data/Clock.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace {

// Two digits after the sign, as "00" formats a negative: -1 is "-01".
std::string TwoDigits(long long v) {
    // 24 bytes hold the sign, the 19 digits of the largest long long and the terminator.
    char buf[24];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buf;
}

bool InputAllowed() {
    // Without an input object nothing can be blocking, so the texts keep running.
    const auto& input = VELQMainSystem::eventSystemObj;
    return !input || input->activeSelf();
}

// Writes only a changed string: the texts run every frame.
void WriteIfChanged(engine::Text* text, std::string& last, std::string now) {
    if (now == last) return;
    last = std::move(now);
    if (text) text->text = last;
}

}  // namespace

// Any count other than 0 gives the plain form: 3 of 5 is "3/5". At 0 with 75 minutes left, [hours]
// becomes 75 / 60 = 1 and [minutes] becomes 75 % 60 = 15.
std::string VELQMiniGameGaugeTextUpdate::GetRemainTimeText(int current, int max, int remainMinutes) {
    if (current != 0) return std::to_string(current) + "/" + std::to_string(max);
    const std::string text =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.hourMinutesSimple);
    const std::string hours = SystemTextManager::TextReplace(text, "[hours]", {std::to_string(remainMinutes / 60)});
    return SystemTextManager::TextReplace(hours, "[minutes]", {std::to_string(remainMinutes % 60)});
}

void VELQMiniGameGaugeTextUpdate::Awake() {
    // A text assigned beforehand wins over the one on the same object.
    if (!MiniGameGaugeCountText) MiniGameGaugeCountText = GetComponent<engine::Text>();
}

void VELQMiniGameGaugeTextUpdate::OnEnable() {
    if (MiniGameGaugeCountText) SetText();
}

void VELQMiniGameGaugeTextUpdate::Update() {
    if (InputAllowed()) SetText();
}

void VELQMiniGameGaugeTextUpdate::SetText() {
    const int current = VELQMainSystem::MiniGameGaugeGet();
    WriteIfChanged(
        MiniGameGaugeCountText.get(), textData,
        GetRemainTimeText(current, VELQMainSystem::miniGameGaugeMax, VELQMainSystem::MiniGameGaugeRecoverMinutes));
}

void VELQStoryGaugeTextUpdate::Awake() {
    if (!StoryGaugeCountText) StoryGaugeCountText = GetComponent<engine::Text>();
}

void VELQStoryGaugeTextUpdate::OnEnable() {
    if (StoryGaugeCountText) SetText();
}

void VELQStoryGaugeTextUpdate::Update() {
    if (InputAllowed()) SetText();
}

void VELQStoryGaugeTextUpdate::SetText() {
    const int current = VELQMainSystem::StoryGaugeGet();
    WriteIfChanged(StoryGaugeCountText.get(), textData,
                   VELQMiniGameGaugeTextUpdate::GetRemainTimeText(current, VELQMainSystem::storyGaugeMax,
                                                                  VELQMainSystem::StoryGaugeRecoverMinutes));
}

// Shows only the hour and minute parts, dropping seconds: 3725 s is 62 whole minutes, so minute 2
// and hour 1, giving "01 h 02 m" between the two words.
std::string VELQStoryGaugeAfterMinTextUpdate::Format(const std::string& before, long long spanSeconds,
                                                     const std::string& after) {
    // The span's components truncate toward zero: 30 s past is minute 0, 90 s past is -1.
    const long long minutes = (spanSeconds / 60) % 60;
    // A refill time already passed, such as -90 s with minute -1, shows a fixed zero text rather
    // than a negative time.
    if (minutes < 0) return before + " 00h:00m " + after;
    const long long hours = (spanSeconds / 3600) % 24;
    return before + " " + TwoDigits(hours) + " h " + TwoDigits(minutes) + " m " + after;
}

void VELQStoryGaugeAfterMinTextUpdate::Awake() {
    if (!thisText) thisText = GetComponent<engine::Text>();
}

void VELQStoryGaugeAfterMinTextUpdate::OnEnable() {
    if (thisText) SetText();
}

void VELQStoryGaugeAfterMinTextUpdate::Update() {
    if (InputAllowed()) SetText();
}

void VELQStoryGaugeAfterMinTextUpdate::SetText() {
    if (!thisText) return;
    // With no refill time known the span is 0, which Format prints as "00 h 00 m".
    const auto& next = VELQMainSystem::StoryGaugeResetNextDateTime;
    const long long span = next ? static_cast<long long>(next->SecondsSince(engine::Clock::Now()))
                                : 0;  // whole seconds, toward zero
    std::string text = Format(beforeword, span, afterword);
    // A full gauge has no refill to wait for, so the text is blanked, words included.
    if (VELQMainSystem::storyGauge >= VELQMainSystem::storyGaugeMax) text.clear();
    thisText->text = text;
}
