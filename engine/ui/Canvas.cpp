/*
 * Tracks the enabled canvases, fits each root canvas to the screen and works out the order in
 * which roots are drawn. Canvases join the registry when enabled and leave it when disabled or
 * destroyed; UpdateAll refits them, taking the scale from a CanvasScaler on the same object if
 * there is one. SortedRootCanvases reuses its last result until an object or a sorting order
 * changes. The CanvasGroup queries are separate from this: they walk from an object up through its
 * ancestors and combine the groups met.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> v;
    return v;
}

}  // namespace

// Position of an object in the hierarchy: scene, then sibling indices from the root.
std::vector<int> HierarchyKey(const GameObject* obj) {
    // Indices are collected from the object upwards and reversed at the end, so that vector
    // comparison starts at the scene. Sibling 3 under root 1 of the first scene pushes 3, 1, 0 and
    // becomes {0, 1, 3}. A parent's key is a prefix of its child's, so the parent sorts first.
    std::vector<int> key;
    const RectTransform* t = obj->transform();
    for (; t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    const GameObject* root = obj->transform()->parent() ? nullptr : obj;
    if (!root) {
        const RectTransform* r = obj->transform();
        while (r->parent()) r = r->parent();
        root = r->gameObject();
    }
    auto scenes = SceneManager::AllScenes();
    // A scene that is not in the list gets the index one past the last, so its objects sort after
    // those of all listed scenes.
    auto it = std::find(scenes.begin(), scenes.end(), root->scene());
    key.push_back(static_cast<int>(it - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// Disabled canvases above are passed over, so a nested canvas acts as a root while no enabled one
// is above it.
bool Canvas::isRootCanvas() const {
    for (RectTransform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Climbs all the way up, overwriting the result, so the outermost enabled canvas wins; a root
// canvas returns itself.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (RectTransform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

void Canvas::UpdateRoot() {
    if (!isRootCanvas()) return;
    float scale = 1.0f;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scale = scaler->ComputeScale(Screen::width, Screen::height);
    // Written as a negated comparison so that NaN is caught along with zero and negatives; the
    // size below is divided by this scale.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
    scaleFactor_ = scale;
    RectTransform* rt = transform();
    // A 1920x1080 screen at scale 2 gives 960x540 canvas units, which the local scale of 2
    // stretches back over the whole screen.
    Vector2 size{Screen::width / scale, Screen::height / scale};
    Vector2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
    // Leaves early when nothing differs, so that repeated updates do not mark the transform as
    // changed each time.
    if (rt->anchorMin == Vector2{0, 0} && rt->anchorMax == Vector2{0, 0} && rt->pivot == Vector2{0.5f, 0.5f} &&
        rt->anchoredPosition == centre && rt->sizeDelta == size && rt->localRotationZ == 0 &&
        rt->localScale == Vector3{scale, scale, 1})
        return;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {Screen::width * 0.5f, Screen::height * 0.5f};
    rt->sizeDelta = size;
    rt->localRotationZ = 0;
    rt->localScale = {scale, scale, 1};
    rt->MarkChanged();  // what lies under a still pointer may have moved
}

void Canvas::Awake() {
    UI::Install();
    UpdateRoot();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UpdateRoot();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }
void Canvas::OnDestroy() { std::erase(Registry(), this); }

namespace {

// The last sort: valid while no object changed and no sorting order moved.
struct CanvasOrder {
    bool valid = false;
    uint64_t objects = 0;
    std::vector<Canvas*> canvases;
    std::vector<int> sortingOrders;
};

CanvasOrder& LastOrder() {
    static CanvasOrder o;
    return o;
}

// The version is compared before any cached pointer is followed, since the pointers are good only
// while no object has changed. Sorting orders need their own check because they are plain fields
// whose assignment notifies nobody.
bool StillSorted(const CanvasOrder& o) {
    if (!o.valid || o.objects != ObjectRegistry::ChangeVersion()) return false;
    for (size_t i = 0; i < o.canvases.size(); ++i)
        if (o.canvases[i]->sortingOrder != o.sortingOrders[i]) return false;
    return true;
}

}  // namespace

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    auto& last = LastOrder();
    if (StillSorted(last)) return last.canvases;
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    // Each key is built once here rather than in the comparator, which would walk the hierarchy
    // again for every comparison.
    std::vector<Entry> entries;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && c->isRootCanvas())
            entries.push_back({c, HierarchyKey(c->gameObject())});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    std::vector<int> orders;
    for (auto& e : entries) {
        out.push_back(e.canvas);
        orders.push_back(e.canvas->sortingOrder);
    }
    last = {true, ObjectRegistry::ChangeVersion(), out, std::move(orders)};
    return out;
}

void Canvas::UpdateAll() {
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled()) c->UpdateRoot();
}

float CanvasScaler::ComputeScale(int sw, int sh) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1.0f;
    float rw = static_cast<float>(sw) / referenceResolution.x;
    float rh = static_cast<float>(sh) / referenceResolution.y;
    switch (screenMatchMode) {
        // Reference 800x600 on a 1600x600 screen has ratios 2 and 1. Expand takes 1, giving a
        // 1600x600 canvas that holds the whole reference area; Shrink takes 2, giving 800x300,
        // which never exceeds it.
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space so that halving and doubling weigh the same.
            float lw = std::log2(rw), lh = std::log2(rh);
            float m = Clamp01(matchWidthOrHeight);
            // With ratios 2 and 1 the logs are 1 and 0: a match of 0 gives 2, a match of 1 gives
            // 1, and 0.5 gives about 1.41.
            return std::pow(2.0f, lw + (lh - lw) * m);
        }
    }
}

namespace {
// Calls fn for each enabled group, nearest object first. ignoreParentGroups ends the climb only
// after the current object's components are done, so that group and any others beside it still
// count.
template <class F>
void ForEachGroup(const GameObject* obj, F&& fn) {
    for (const RectTransform* t = obj->transform(); t; t = t->parent()) {
        bool stop = false;
        // Asked for every control every frame: no list of the groups is made.
        for (auto& c : t->gameObject()->Components()) {
            const auto* g = ComponentAs<CanvasGroup>(c.get());
            if (!g || c->IsDestroyRequested() || !g->enabled()) continue;
            fn(*g);
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

// Groups multiply: 0.5 inside 0.5 gives 0.25. Each alpha is clamped by itself, so a value of 2
// cannot make up for a faint group elsewhere.
float CanvasGroup::AlphaFor(const GameObject* obj) {
    float a = 1.0f;
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

// A single false among the groups reached decides the answer; with no group at all it is true.
bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* obj) {
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
