/*
 * Draws a gauge by shifting a mask and shifting its contents back by the same amount, and keeps
 * two balance counters up to date. The gauge takes its value from the slider, if there is one, and
 * skips the work while value and direction are unchanged. The counters read the last player status
 * each frame while input is allowed, and also once on enabling.
 */
#include "game/core/widgets/Gauges.h"

#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/LayoutHelpers.h"

float GaugeMaskScript::StaminaStep(float v) {
    // The comparisons are exact, so only these very float values are mapped; 0.5, for example,
    // passes through.
    if (v == 0.2f) return 0.3f;
    if (v == 0.4f) return 0.48f;
    if (v == 0.6f) return 0.65f;
    if (v == 0.8f) return 0.84f;
    return v;
}

void GaugeMaskScript::LateUpdate() {
    if (slider) value = slider->value();
    if (value == prevValue && type == prevType) return;
    const float v = isStoryOrMiniGame ? StaminaStep(value) : value;
    engine::RectTransform* mask = transform();
    const bool horizontal = type == LeftToRight || type == RightToLeft;
    // The hidden share of the mask's size: at width 200 and value 0.25 it is 150, so LeftToRight
    // puts the mask at x -150 and the targets at +150.
    float offset = (1.0f - v) * (horizontal ? mask->sizeDelta.x : mask->sizeDelta.y);
    if (type == RightToLeft || type == BottomToTop) offset = -offset;
    const float maskX = horizontal ? -offset : 0, maskY = horizontal ? 0 : -offset;
    RectTransformExtension::SetAnchoredPositionX(mask, maskX);
    RectTransformExtension::SetAnchoredPositionY(mask, maskY);
    for (auto& t : targets) {
        if (!t) continue;
        // Positions are overwritten on both axes, not added to, so an offset of the target's own
        // is lost.
        RectTransformExtension::SetAnchoredPositionX(t->transform(), -maskX);
        RectTransformExtension::SetAnchoredPositionY(t->transform(), -maskY);
    }
    prevValue = v;
    prevType = type;
}

namespace {

bool InputAllowed() {
    const auto& input = VELQMainSystem::eventSystemObj;
    return !input || input->activeSelf();
}

}  // namespace

void VELQGemTextUpdate::Awake() {
    if (!gemCountText) gemCountText = GetComponent<engine::Text>();
}

void VELQGemTextUpdate::Update() {
    if (InputAllowed()) SetText();
}

void VELQGemTextUpdate::SetText() {
    if (!gemCountText) return;
    const auto& status = VELQMainSystem::userStatus;
    if (useSystemText) {
        // A missing balance reads "0" here, while the plain form below leaves the old text
        // standing.
        const std::string count = status && status->coin ? std::to_string(*status->coin) : "0";
        const std::string text =
            SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.possessionDiamond);
        gemCountText->text = SystemTextManager::TextReplace(text, "[num]", {count});
        return;
    }
    if (!status || !status->coin) return;
    gemCountText->text = beforeText + std::to_string(*status->coin) + afterText;
}

void VELQHeartTextUpdate::Awake() {
    if (!heartCountText) heartCountText = GetComponent<engine::Text>();
}

void VELQHeartTextUpdate::Update() {
    if (InputAllowed()) SetText();
}

void VELQHeartTextUpdate::SetText() {
    const auto& status = VELQMainSystem::userStatus;
    if (!heartCountText || !status || !status->point) return;
    heartCountText->text = beforeText + std::to_string(*status->point) + afterText;
}
