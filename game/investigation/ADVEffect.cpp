/*
 * Shows a picture effect that removes itself. Create makes the widget and Initialize picks the
 * picture and sound; Update then waits until the picture has a size before it starts the fade and
 * zoom coroutines. Each coroutine raises its own end flag, and Update destroys the object once
 * both are up. The callback belongs to the fade alone, so it may run while the object still
 * exists.
 */
#include "game/investigation/ADVEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/core/services/ISoundService.h"
#include "game/investigation/ADVWidgets.h"

namespace {

struct Look {
    ADVEffect::Type type;
    const char* sprite;
    // A pointer to a member, not a name, so the sound is read from the effect instance and a
    // changed seAttack or seMiss takes effect.
    std::string ADVEffect::*sound;
};

// CUSTOM and NONE have no row: Initialize handles CUSTOM before the search, and NONE finds nothing
// and returns without picture or sound.
constexpr Look kLooks[] = {
    {ADVEffect::Type::ATTACK, "gacha_get", &ADVEffect::seAttack},
    {ADVEffect::Type::MISS, "icon_noads", &ADVEffect::seMiss},
    {ADVEffect::Type::CRAFT_OK, "mission_clear", &ADVEffect::seCraftSuccess},
    {ADVEffect::Type::CRAFT_NG, "mission_start", &ADVEffect::seCraftFailed},
};

}  // namespace

const char* ADVEffect::TypeName(Type type) {
    switch (type) {
        case Type::ATTACK: return "ATTACK";
        case Type::MISS: return "MISS";
        case Type::CRAFT_OK: return "CRAFT_OK";
        case Type::CRAFT_NG: return "CRAFT_NG";
        case Type::CUSTOM: return "CUSTOM";
        case Type::NONE: break;
    }
    return "NONE";
}

ADVEffect* ADVEffect::Create(engine::GameObject* parent, Type type, const std::string& filename,
                             std::function<void()> callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, std::string("ADVEffect_") + TypeName(type));
    auto* effect = go ? go->GetComponent<ADVEffect>() : nullptr;
    if (effect) effect->Initialize(type, filename, std::move(callback));
    return effect;
}

void ADVEffect::Initialize(Type t, const std::string& filename, std::function<void()> c) {
    callback = std::move(c);
    type = t;
    std::string picture, sound;
    if (type == Type::CUSTOM) {
        picture = filename;
    } else {
        const auto* look =
            std::find_if(std::begin(kLooks), std::end(kLooks), [&](const Look& l) { return l.type == type; });
        if (look == std::end(kLooks)) return;
        picture = look->sprite;
        sound = this->*(look->sound);
    }
    if (!picture.empty())
        ReplaceImage(picture);
    else
        engine::Log::Info("ADVEffect: filename is empty");
    if (!sound.empty()) SoundService::Get().PlaySysSEStart(sound);
}

void ADVEffect::ReplaceImage(const std::string& filename) {
    if (!image) return;
    if (auto* atlas = image->GetComponent<SpriteAtlasManager>()) atlas->UpdateSprite(filename, true);
}

void ADVEffect::Start() {
    if (image) rect_ = image->transform();
}

void ADVEffect::Update() {
    if (!isImageSet) {
        engine::RectTransform* r = rect_.get();
        if (!r) return;
        const engine::Rect size = r->rect();
        // Both sides at zero are taken as not laid out yet, and the next Update tries again.
        if (size.width == 0 && size.height == 0) return;
        // Set before the coroutines start, so they are started only once.
        isImageSet = true;
        // A miss runs the zoom backwards, from 1.5 down to 1 with the default values; the others
        // grow from 1 to 1.5.
        const bool down = type == Type::MISS;
        StartCoroutine(FadeImage(image, interval, false, true));
        StartCoroutine(ZoomImage(image, interval, down ? zoomEnd : zoomStart, down ? zoomStart : zoomEnd));
        return;
    }
    // Both flags are needed, because either coroutine still uses this component until it ends.
    if (isFadeEnd && isZoomEnd) engine::Destroy(gameObject());
}

engine::Routine ADVEffect::FadeImage(engine::Ref<engine::Image> target, float seconds, bool isFadeIn, bool isHalf) {
    if (isHalf && !isFadeIn) {
        // With the default 0.4 s, the picture holds for 0.2 s and fades over the other 0.2 s. From
        // alpha 1 the step is -1 / (0.2 / 0.02) = -0.1, about ten ticks.
        seconds *= 0.5f;
        co_await engine::WaitForSeconds{seconds};
    }
    if (target && intervalTick > 0) {
        const float goal = isFadeIn ? 1.0f : 0.0f;
        const float step = (goal - target->color.a) / (seconds / intervalTick);
        while (target) {
            engine::Color c = target->color;
            c.a = std::clamp(c.a + step, 0.0f, 1.0f);
            target->color = c;
            co_await engine::WaitForSeconds{intervalTick};
            // A step of 0 (already at the goal) ends too.
            if (!target || (isFadeIn ? target->color.a >= 1 : target->color.a == 0) || step == 0) break;
        }
    }
    if (callback) {
        // Moved out and cleared before the call, so the callback cannot run twice, even if it
        // reaches back into this effect.
        auto once = std::move(callback);
        callback = nullptr;
        once();
    }
    isFadeEnd = true;
}

engine::Routine ADVEffect::ZoomImage(engine::Ref<engine::Image> target, float seconds, float from, float to) {
    float s = from;
    const bool up = s < to;
    while (target && intervalTick > 0) {
        // Covers 30% of the remaining distance per tick: 1, 1.15, 1.255 and so on towards 1.5. The
        // target is never quite met, hence the 0.001 margin, reached after 18 ticks; seconds caps
        // the loop at about 20.
        s += (to - s) * 0.3f;
        target->transform()->localScale = {s, s, 1};
        target->transform()->MarkChanged();
        co_await engine::WaitForSeconds{intervalTick};
        if ((up && s >= to - 0.001f) || (!up && s <= to + 0.001f)) break;
        seconds -= intervalTick;
        if (seconds <= 0) break;
    }
    isZoomEnd = true;
}
