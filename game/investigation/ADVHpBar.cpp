#include "game/investigation/ADVHpBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "game/investigation/ADVWidgets.h"

ADVHpBar* ADVHpBar::Create(engine::GameObject* parent) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, "ADVHpBar");
    auto* bar = go ? go->GetComponent<ADVHpBar>() : nullptr;
    if (bar) bar->Initialize(parent);
    return bar;
}

// At the top edge, but between the mode panel (top left) and the story's
// header buttons (top right): centred, the bar would hide Skip and Help.
void ADVHpBar::Initialize(engine::GameObject* parent) {
    const engine::Vector2 reference = investigation::ReferenceSize(parent);
    const engine::Rect r = transform()->rect();
    investigation::SetLocal(gameObject(),
                            {-reference.x * 0.5f + kLeftEdge + r.width * 0.5f, reference.y * 0.5f - r.height * 0.5f});
}

void ADVHpBar::SetHp(float value) {
    hp = value;
    Redraw();
}

void ADVHpBar::SetNextDamage(int value) {
    nextDamage = static_cast<float>(value);
    Redraw();
}

void ADVHpBar::Start() {
    hpOld = hp;
    damageOld = nextDamage;
    if (imageBarDamage) colorBlink = imageBarDamage->color;
    Redraw();
}

void ADVHpBar::Update() {
    if (hp != hpOld || nextDamage != damageOld) {
        hpOld = hp;
        damageOld = nextDamage;
        Redraw();
    }
    engine::Image* damage = imageBarDamage.get();
    if (blinkType == BlinkType::Blink) {
        const float alpha = (std::sin(blinkAnimationValue) + 1) * 0.5f;
        blinkAnimationValue += animationSpeed;
        if (damage) {
            damage->color = {colorBlink.r, colorBlink.g, colorBlink.b, alpha};
            damage->set_enabled(true);
        }
    } else {
        if (damage) damage->set_enabled(false);
        blinkAnimationValue = 0;
        colorBlink.a = 0;
    }
}

// The damage bar draws only inside the mask: the mask covers the bar from
// its right end over the fraction `mask`, so the preview shows between
// hp - nextDamage and hp.
void ADVHpBar::Redraw() {
    const float fill = max != 0 ? hp / max : 0;
    const float mask = max != 0 ? std::max(max - (hp - nextDamage), 0.0f) / max : 0;
    if (imageBarHP) imageBarHP->fillAmount = fill;
    if (imageBarDamage) imageBarDamage->fillAmount = fill;
    engine::Image* maskImage = imageBarMask.get();
    if (!maskImage) return;
    maskImage->fillAmount = mask;
    engine::RectTransform* m = maskImage->transform();
    const float left = 1 - std::clamp(mask, 0.0f, 1.0f);
    m->anchorMin = {left, 0};
    m->anchorMax = {1, 1};
    m->sizeDelta = {0, 0};
    m->anchoredPosition = {0, 0};
    m->MarkChanged();
    if (engine::Image* damage = imageBarDamage.get(); damage && left < 1) {
        // The damage bar keeps the whole bar's extent while hanging under the mask.
        engine::RectTransform* d = damage->transform();
        d->anchorMin = {-left / (1 - left), 0};
        d->anchorMax = {1, 1};
        d->sizeDelta = {0, 0};
        d->anchoredPosition = {0, 0};
        d->MarkChanged();
    }
}
