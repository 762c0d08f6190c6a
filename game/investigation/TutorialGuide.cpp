/*
 * Draws and runs a tutorial overlay with a rectangular hole. One part decides whether the overlay
 * catches a tap, another draws the dark area around the hole, and the guide sets the rectangle and
 * mode for a single answer. Both tap handlers end in Answer, which reports to the callback and
 * then removes the guide. Without a callback a tap is only logged and the guide stays.
 */
#include "game/investigation/TutorialGuide.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVWidgets.h"

bool UnmaskRaycastFilter::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    engine::RectTransform* hole = targetUnmask.get();
    engine::Vector2 local;
    // True means that the overlay takes the tap. With no active hole, or a point that cannot be
    // converted, it blocks everywhere.
    if (!hole || !hole->gameObject()->activeInHierarchy() || !hole->ScreenToLocal(screenPoint, local)) return true;
    const engine::Rect r = hole->rect();
    const bool inside = local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
    return !inside;
}

void UnmaskImage::Populate(std::vector<engine::UIQuad>& out) const {
    const engine::Rect r = transform()->rect();
    auto quad = [&](float x0, float y0, float x1, float y1) {
        // Strips without area are dropped, as when the hole touches an edge of the overlay.
        if (x1 <= x0 || y1 <= y0) return;
        engine::UIQuad q;
        q.corners[0] = {x0, y0};
        q.corners[1] = {x0, y1};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x1, y0};
        out.push_back(q);
    };
    engine::RectTransform* h = hole.get();
    const engine::Rect hr = h ? h->rect() : engine::Rect{};
    engine::Vector2 a, b;
    // The null test must come first, since later tests use h. The last two also fill a and b with
    // opposite corners of the hole in this rectangle's own space; if any test fails, the whole
    // rectangle is drawn dark.
    if (!h || hr.width <= 0 || hr.height <= 0 || !h->gameObject()->activeInHierarchy() ||
        !transform()->ScreenToLocal(h->LocalToWorld({hr.x, hr.y}), a) ||
        !transform()->ScreenToLocal(h->LocalToWorld({hr.xMax(), hr.yMax()}), b)) {
        quad(r.x, r.y, r.xMax(), r.yMax());
        return;
    }
    // Min and max put the corners in order even if a transform flips them, and the clamp keeps the
    // strips inside the overlay. On a 0 to 100 overlay, a hole from 80 to 120 becomes 80 to 100,
    // and the strip to its right vanishes.
    const float x0 = std::clamp(std::min(a.x, b.x), r.x, r.xMax()), x1 = std::clamp(std::max(a.x, b.x), r.x, r.xMax());
    const float y0 = std::clamp(std::min(a.y, b.y), r.y, r.yMax()), y1 = std::clamp(std::max(a.y, b.y), r.y, r.yMax());
    // The first two strips span the full width and the other two only the hole's height, so no
    // area is darkened twice.
    quad(r.x, r.y, r.xMax(), y0);
    quad(r.x, y1, r.xMax(), r.yMax());
    quad(r.x, y0, x0, y1);
    quad(x1, y0, r.xMax(), y1);
}

TutorialGuide* TutorialGuide::Create(engine::GameObject* parent, Mode mode, float x, float y, float width, float height,
                                     OnClickTutorialGuide callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, kTemplate);
    auto* guide = go ? go->GetComponent<TutorialGuide>() : nullptr;
    if (guide) guide->Initialize(mode, x, y, width, height, std::move(callback));
    return guide;
}

void TutorialGuide::Initialize(Mode m, float x, float y, float width, float height, OnClickTutorialGuide c) {
    callback = std::move(c);
    mode = m;
    // In GuidOnly the filter is off, so the overlay no longer lets taps through at the rectangle.
    if (imageBlack)
        if (auto* filter = imageBlack->GetComponent<UnmaskRaycastFilter>())
            filter->set_enabled(mode == Mode::GuideWithUnmaskTouchArea);
    if (imageUnmask) {
        investigation::SetLocal(imageUnmask->gameObject(), {x, y});
        investigation::SetSize(imageUnmask->gameObject(), {width, height});
    }
    // Keys and the pad confirm on the rectangle, as a tap there would; the
    // selection goes back when the guide goes.
    FirstSelection::On(gameObject(), {imageUnmask ? imageUnmask->GetComponent<engine::Button>() : nullptr});
}

void TutorialGuide::OnClickTouchArea() {
    engine::Log::Info("Touch Unmask Image!");
    if (callback) Answer(mode);
}

void TutorialGuide::OnClickBlackImage() {
    engine::Log::Info("Touch Black Image!");
    if (!callback) return;
    // A rectangle without a positive size offers nothing to tap: the dark
    // part answers instead, so the script can go on.
    const engine::Rect hole = imageUnmask ? imageUnmask->transform()->rect() : engine::Rect{};
    // A missing rectangle counts as size zero and so answers too. With a usable one,
    // GuideWithUnmaskTouchArea ignores taps on the dark part.
    if (mode == Mode::GuidOnly || hole.width <= 0 || hole.height <= 0) Answer(mode);
}

void TutorialGuide::Answer(Mode answered) {
    if (answered_) return;
    // Set before the call, so a tap handled during the callback cannot answer again.
    answered_ = true;
    // The local copy keeps the function alive while it runs, even if the callback replaces or
    // clears the member.
    auto once = callback;
    once(answered);
    RemoveGuide();
}

void TutorialGuide::RemoveGuide() {
    // The callback may already have removed the guide, so a second destroy request is avoided.
    if (!gameObject()->IsDestroyRequested()) engine::Destroy(gameObject());
}
