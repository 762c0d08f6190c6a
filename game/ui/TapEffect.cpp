/*
 * Shows an effect under the pointer by cycling through pooled objects. Instance creates the kept
 * owner on first use, and its Awake fills the pool with inactive effects. Update reads the pointer
 * and, on a press or a long enough drag, calls Put for the slot at NowCount and then Advance, so
 * the effect reused is the one shown longest ago. SaveX and SaveY hold the place of the current
 * touch's last effect, with -1 for no touch.
 */
#include "game/ui/TapEffect.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/SpriteAnimation.h"

void TapEffectPut::AnimeStart() {
    // Looked up on the first play and remembered, since the same pooled effect is played many
    // times.
    if (!ChildObj) {
        if (engine::RectTransform* child = transform()->Find("particle")) ChildObj = child->gameObject();
    }
    if (ChildObj) engine::SpriteAnimator::Current().Play(ChildObj.get(), kAnimation, false);
}

TapEffect* TapEffect::Instance() {
    if (!mInstance) {
        engine::GameObject* obj = engine::GameObject::Create("TapEffect");
        obj->transform()->localPosition.z = 80;
        obj->layer = kLayer;
        mInstance = obj->AddComponent<TapEffect>();
        engine::DontDestroyOnLoad(obj);
    }
    return mInstance.get();
}

void TapEffect::Awake() {
    // Has to come before the loads: it registers a template where there is none, and the pool loop
    // below dereferences Effect01 without a check.
    RegisterTapEffectTemplates();
    Effect01 = engine::Resources::LoadTemplate("Prefab/TapEffect");
    PutFolder = gameObject();
    if (const engine::Template* cam = engine::Resources::LoadTemplate("Prefab/TapEffectCamera")) {
        engine::GameObject* camera = engine::Instantiate(*cam);
        camera->name = "TapEffectCamera";
        engine::DontDestroyOnLoad(camera);
        sspjCamera = camera;
    }
    for (auto& slot : EffectObj) {
        engine::GameObject* effect = engine::Instantiate(*Effect01, transform());
        effect->SetActive(false);
        effect->layer = kLayer;
        slot = effect;
    }
}

void TapEffect::Put(float scale) {
    engine::GameObject* effect = EffectObj[static_cast<size_t>(NowCount)].get();
    if (!effect) return;
    // The effect camera draws in screen units: the pointer is the effect's place.
    effect->SetActive(true);
    effect->transform()->anchoredPosition = {mx, my};
    effect->transform()->localPosition.z = 0;
    effect->transform()->localScale = {scale, scale, scale};
    if (auto* put = effect->GetComponent<TapEffectPut>()) put->AnimeStart();
    effect->layer = kLayer;
}

void TapEffect::Update() {
    bool down = engine::Input::GetMouseButtonDown(0), up = engine::Input::GetMouseButtonUp(0);
    engine::Vector2 at = engine::Input::mousePosition();
    // A touch, when there is one, replaces both the mouse position and the mouse button state.
    if (engine::Input::touchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        at = t.position;
        down = t.phase == engine::TouchPhase::Began;
        up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    }
    mx = at.x;
    my = at.y;
    if (down) {
        Put(1.0f);
        Advance();
        SaveX = mx;
        SaveY = my;
    } else if (up) {
        SaveX = SaveY = -1;
    } else if (SaveX != -1 && SaveY != -1) {
        // Measured from the last effect, not the last frame, so slow drags add up: after an effect
        // at (100, 100), a move to (101, 101) is 1.41 away and puts nothing, then (102, 101) is
        // 2.24 away and puts one.
        if (std::hypot(mx - SaveX, my - SaveY) >= kDragStep) {
            Put(kDragScale);
            SaveX = mx;
            SaveY = my;
            Advance();
        }
    }
}

void RegisterTapEffectTemplates() {
    // A template already in the store is kept, so a second call changes nothing.
    if (!engine::Resources::LoadTemplate("Prefab/TapEffect")) {
        engine::Resources::RegisterTemplate("Prefab/TapEffect", [](engine::RectTransform* parent) {
            engine::GameObject* effect = engine::GameObject::Create("TapEffect01", parent);
            engine::GameObject::Create("particle", effect->transform());
            effect->AddComponent<TapEffectPut>();
            return effect;
        });
    }
    if (!engine::Resources::LoadTemplate("Prefab/TapEffectCamera")) {
        engine::Resources::RegisterTemplate("Prefab/TapEffectCamera", [](engine::RectTransform* parent) {
            return engine::GameObject::Create("TapEffectCamera", parent);
        });
    }
}
