#pragma once
// The reasoning mode's HP gauge at the top edge of the screen, with a blinking
// preview of the next damage.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class ADVHpBar : public engine::MonoBehaviour {
public:
    enum class BlinkType : int { None = 0, Blink = 1 };
    enum class Place : int { Top = 0 };
    static constexpr const char* kTemplate = "ADVHpBar";
    // The bar's left end, from the left of the reference screen: clear of the mode panel.
    static constexpr float kLeftEdge = 450;

    engine::Ref<engine::Image> imageBarHP;
    engine::Ref<engine::Image> imageBarDamage;
    engine::Ref<engine::Image> imageBarMask;
    float hp = 100;
    float max = 100;
    float animationSpeed = 0.05f;  // blink phase per frame, radians
    float hpOld = 0, damageOld = 0;
    float nextDamage = 10;
    float blinkAnimationValue = 0;
    BlinkType blinkType = BlinkType::None;
    engine::Color colorBlink;
    Place place = Place::Top;

    static ADVHpBar* Create(engine::GameObject* parent);
    void Initialize(engine::GameObject* parent);
    void SetHp(float value);
    void SetNextDamage(int value);
    void SetDamage(float value) { nextDamage = value; }
    void SetBlink(bool isBlink) { blinkType = isBlink ? BlinkType::Blink : BlinkType::None; }
    void Show(bool isShow) { gameObject()->SetActive(isShow); }
    void Hide() { Show(false); }
    void Redraw();

protected:
    void Start() override;
    void Update() override;
};
