/*
 * Draws four bars around the selected control on a canvas of its own that outlives scene changes.
 * Create builds the canvas with the bars hidden and stores them in bars_. LateUpdate then decides
 * each frame whether the selection deserves a frame, calls Place to fit the bars, and switches
 * them on or off. Place remembers the last box and returns early while it is unchanged.
 */
#include "game/core/widgets/SelectionFrame.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/widgets/FirstSelection.h"

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;

constexpr engine::Color kFrame{0.98f, 0.80f, 0.22f, 1};
// The order is shared with the centres and sizes arrays in Place, which are matched to the bars by
// index.
constexpr const char* kBars[4] = {"Top", "Bottom", "Left", "Right"};

ui::Node FrameTree() {
    ui::Node root{
        .name = SelectionFrame::kCanvas,
        .parts = {ui::CanvasPart{
            .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = SelectionFrame::kSortingOrder}}};
    // Raycasts are off so the bars take no taps meant for the control.
    for (const char* bar : kBars)
        root.children.push_back(
            {.name = bar, .image = ui::ImageSpec{.color = kFrame, .raycast = false}, .active = false});
    return root;
}

// Something a player sees: a control drawn with some colour. The story's
// invisible full-screen tap control holds the selection without a frame.
bool Drawn(GameObject* go) {
    const auto* s = go->GetComponent<engine::Selectable>();
    // The selectable's target graphic is judged first; the object's own graphic is the fallback.
    const engine::Graphic* g = s && s->targetGraphic ? s->targetGraphic.get() : go->GetComponent<engine::Graphic>();
    return g && g->isActiveAndEnabled() && g->color.a > 0.01f;
}

}  // namespace

SelectionFrame* SelectionFrame::Create() {
    GameObject* root = ui::Build(FrameTree(), nullptr);
    engine::DontDestroyOnLoad(root);
    auto* frame = root->AddComponent<SelectionFrame>();
    for (int i = 0; i < 4; ++i)
        if (engine::RectTransform* t = root->transform()->Find(kBars[i])) frame->bars_[i] = t;
    return frame;
}

void SelectionFrame::LateUpdate() {
    engine::EventSystem* events = engine::EventSystem::current.get();
    GameObject* target = events ? events->currentSelectedGameObject() : nullptr;
    const bool shown = target && events->keysInUse() && FirstSelection::Selectable(target) && Drawn(target);
    framed_ = shown ? target : nullptr;
    // Placed before being switched on, so the bars do not show at the previous control's box.
    if (shown) Place(target);
    for (auto& bar : bars_)
        if (bar) bar->gameObject()->SetActive(shown);
}

// The bars go just outside the control's rectangle, in this canvas's units.
void SelectionFrame::Place(GameObject* target) {
    Vector2 world[4];
    target->transform()->GetWorldCorners(world);
    engine::RectTransform* root = transform();
    // Inverted extremes, so the first corner replaces both. Taking the minimum and maximum of all
    // corners gives an upright box around a turned control as well.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector2& w : world) {
        Vector2 local;
        if (!root->ScreenToLocal(w, local)) return;
        lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
        hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
    }
    // Unmoved: the bars stay as they are, and nothing is marked changed for the frame's caches.
    if (lo == placedLo_ && hi == placedHi_) return;
    placedLo_ = lo;
    placedHi_ = hi;
    const float t = kThickness, w = hi.x - lo.x, h = hi.y - lo.y;
    const Vector2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // For a 200 by 100 control centred on 0 with thickness 6, the top bar sits at (0, 53) sized
    // 212 by 6, and the left one at (-103, 0) sized 6 by 100. The longer top and bottom bars fill
    // the corners.
    const Vector2 centres[4] = {
        {mid.x, hi.y + t / 2}, {mid.x, lo.y - t / 2}, {lo.x - t / 2, mid.y}, {hi.x + t / 2, mid.y}};
    const Vector2 sizes[4] = {{w + 2 * t, t}, {w + 2 * t, t}, {t, h}, {t, h}};
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* bar = bars_[i].get();
        if (!bar) continue;
        // With the anchors on one point, sizeDelta is the bar's full size, and the middle pivot
        // makes anchoredPosition its centre.
        bar->anchorMin = bar->anchorMax = bar->pivot = {0.5f, 0.5f};
        bar->anchoredPosition = centres[i];
        bar->sizeDelta = sizes[i];
        bar->MarkChanged();
    }
}
