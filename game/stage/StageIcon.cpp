// "[icon ": a small picture that slides and fades in ("show") or out ("hide").
#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

// An integer attribute; anything unreadable keeps the fallback.
int IntOr(const std::string& line, const char* key, int fallback) {
    auto v = story::Attribute(line, key);
    return v ? story::ParseInt(*v).value_or(fallback) : fallback;
}

// The way an icon travels, with its length in frames. IconMotion divides by frames, so it must not
// be 0.
struct IconPath {
    engine::Vector2 start, end;
    float frames = 1;  // kept fractional
};

IconPath ReadPath(const std::string& line, engine::Vector2 defaultEnd) {
    IconPath p;
    // For "hide" the default end is where the icon stands, for "show" it is the origin; an axis
    // the line leaves out keeps that default.
    p.end = {static_cast<float>(IntOr(line, "xpos=", static_cast<int>(defaultEnd.x))),
             static_cast<float>(IntOr(line, "ypos=", static_cast<int>(defaultEnd.y)))};
    // Without start attributes both ends are equal, and the icon fades in place. "xpos=100
    // startxpos=40" on a "show" slides from (40, 0) to (100, 0).
    p.start = p.end;
    // An attribute that is present but unreadable gives 0 here, not the end position.
    if (story::Attribute(line, "startxpos=")) p.start.x = static_cast<float>(IntOr(line, "startxpos=", 0));
    if (story::Attribute(line, "startypos=")) p.start.y = static_cast<float>(IntOr(line, "startypos=", 0));
    const int ms = AwaitedMilliseconds(IntOr(line, "time=", 500), line);
    // A time of 0 becomes one frame to keep the divisor above zero. At a target rate of 60, 500 ms
    // gives 30 frames and 25 ms gives 1.5.
    p.frames = ms == 0 ? 1.0f
                       : static_cast<float>(ms) / 1000.0f * static_cast<float>(engine::FramePacing::targetFrameRate);
    return p;
}

void Place(engine::GameObject* icon, engine::Vector2 at) {
    engine::RectTransform* t = icon->transform();
    t->anchoredPosition = {std::trunc(at.x), std::trunc(at.y)};
    t->localPosition.z = 0;
    t->MarkChanged();
}

// Eased slide with a linear fade; only skip mode cuts it short.
engine::Routine IconMotion(engine::Ref<engine::GameObject> icon, engine::Ref<engine::Image> picture, IconPath path,
                           bool showing) {
    float t = 0;
    // A fractional length rounds up to whole passes: 1.5 frames run for k = 0 and 1.
    for (int k = 0; static_cast<float>(k) < path.frames && !ADVManagerStatics::skip; ++k) {
        // Either object may have been destroyed while the routine waited for the last frame.
        if (!icon || !picture) co_return;
        t += 1.0f / path.frames;
        // The clamp matters for fractional lengths: with 1.5 frames t reaches 0.67, then 1.33,
        // which would carry the icon past its end.
        const float u = std::min(t, 1.0f), q = u * u * (3 - 2 * u);
        Place(icon.get(), {path.start.x * (1 - q) + path.end.x * q, path.start.y * (1 - q) + path.end.y * q});
        // The alpha uses k and so lags one step behind the position: over 30 frames the last pass
        // stands at the end but has only 29/30 of the fade. The caller sets the final value.
        const float a = static_cast<float>(k) / path.frames;
        picture->color.a = showing ? a : 1 - a;
        co_await engine::NextFrame{};
    }
}

}  // namespace

// The icon the replay recorded, shown at once where it stood.
void StageDisplay::RebuildIcon(const story::StageRecord& record) {
    // Builds the same object as a "show" in IconFunc, but opaque and without motion, and stores it
    // in O.icon so that a later "hide" finds it.
    StageObjects& O = objects();
    if (record.loadIcon.empty() || !O.iconParent) return;
    engine::GameObject* go = engine::GameObject::Create("iconObj", O.iconParent->transform());
    auto* image = go->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->material = O.imageMaterial;
    image->sprite = engine::LoadSpriteResource("icon/" + record.loadIcon);
    // The size is taken from the sprite, so the sprite has to be set first.
    image->SetNativeSize();
    image->color = engine::Color::white();
    Place(go, {record.loadIconPosX, record.loadIconPosY});
    O.icon = go;
}

// With both words the icon is shown and then hidden in one call, and the second motion runs the
// same path again from its start. With neither, nothing happens and no frame is spent.
engine::Routine StageDisplay::IconFunc(std::string line) {
    const bool show = HasWord(line, "show"), hide = HasWord(line, "hide");
    if (!show && !hide) co_return;
    StageObjects& O = objects();
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::Image> picture;
    engine::Vector2 defaultEnd{0, 0};
    if (show) {
        if (!O.iconParent) co_return;
        engine::GameObject* go = engine::GameObject::Create("iconObj", O.iconParent->transform());
        auto* image = go->AddComponent<engine::Image>();
        // Transparent from the outset, so the icon cannot appear at full strength before the
        // motion sets its alpha.
        image->color.a = 0;
        image->raycastTarget = false;
        image->material = O.imageMaterial;
        // The routine works on its own references, so a later "show" that replaces O.icon does not
        // redirect a motion already under way.
        icon = go;
        picture = image;
        O.icon = go;  // an earlier icon stays where it is, unreachable
    } else {
        icon = O.icon;
        if (!icon) co_return;  // nothing shown to hide
        picture = icon->GetComponent<engine::Image>();
        if (!picture) co_return;
        // Read before ReadPath, so that a "hide" without coordinates fades the icon where it
        // stands.
        defaultEnd = icon->transform()->anchoredPosition;
    }
    // Applies to "hide" as well: a file given there swaps the picture before it fades out.
    if (auto file = story::Attribute(line, "file=")) {
        picture->sprite = engine::LoadSpriteResource("icon/" + *file);  // missing: an empty picture
        picture->SetNativeSize();
    }
    IconPath path = ReadPath(line, defaultEnd);
    if (show) {
        engine::Routine in = IconMotion(icon, picture, path, true);
        co_await std::move(in);
        if (!icon || !picture) co_return;
        // Also reached when skip mode cut the motion short, so the icon ends opaque and in place
        // either way.
        Place(icon.get(), path.end);
        picture->color.a = 1;
        co_await engine::NextFrame{};
        if (!hide) co_return;
    }
    engine::Routine out = IconMotion(icon, picture, path, false);
    co_await std::move(out);
    if (picture) picture->color.a = 0;
    co_await engine::NextFrame{};
    // O.icon is not reset; once the object is destroyed the reference tests false, and a further
    // "hide" returns early.
    if (icon) engine::Destroy(icon.get());
}

}  // namespace stage
