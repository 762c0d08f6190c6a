/*
 * Sizes and places rectangles under layout controllers, and repeats the work only where its inputs
 * changed or a rebuild was asked for. RebuildChanged finds the topmost rectangles with an enabled
 * controller, hashes the values layout reads in each subtree, and rebuilds those whose hash
 * differs or that were marked. A rebuild finishes widths before heights; on each axis sizes are
 * gathered from the children up and then handed out from the parent down. Groups store their
 * totals in the gathering step and use them when placing, so the steps must keep this order.
 * Cached subtrees and roots hold until ObjectRegistry::ChangeVersion moves.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Collects the components that offer interface I, in component order. One that is switched off or
// waiting to be destroyed no longer takes part in layout.
template <class I>
std::vector<I*> Enabled(const GameObject* obj) {
    std::vector<I*> out;
    for (auto& c : obj->Components())
        if (auto* i = ComponentAs<I>(c.get()); i && c->IsBehaviourEnabled() && !c->IsDestroyRequested())
            out.push_back(i);
    return out;
}

// Same test as Enabled, but stops at the first match and builds no list.
template <class I>
bool HasEnabled(const GameObject* obj) {
    for (auto& c : obj->Components())
        if (ComponentAs<I>(c.get()) && c->IsBehaviourEnabled() && !c->IsDestroyRequested()) return true;
    return false;
}

bool IgnoresLayout(const GameObject* obj) {
    for (auto* e : obj->GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout) return true;
    return false;
}

// The highest priority that gives an answer wins, and the largest value wins among equals. A
// negative value means no answer and does not raise maxPriority. Priority 0 saying 50 and 80 with
// priority 1 saying -1 gives 80; if priority 1 says 30, the result is 30.
template <class Getter>
float LayoutProperty(const RectTransform* rect, Getter get, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int maxPriority = std::numeric_limits<int>::min();
    for (ILayoutElement* e : Enabled<ILayoutElement>(rect->gameObject())) {
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = get(e);
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

// Word-wise hash combining: a fingerprint reads a few values per object of
// every layout subtree each frame.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // Mixes in the running hash, so the same values in another order give a different result.
    void Word(uint64_t x) { h ^= x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
    void F(float v) {
        uint32_t bits;
        // Compares floats by their bits. A NaN that stays the same hashes the same and causes no
        // rebuild each frame, while 0 and -0 differ, which costs no more than one extra rebuild.
        std::memcpy(&bits, &v, sizeof bits);
        Word(bits);
    }
    void I(int64_t v) { Word(static_cast<uint64_t>(v)); }
    void V(Vector2 v) {
        F(v.x);
        F(v.y);
    }
};

// Reads the settings of the controller types known here. A new setting that affects layout must be
// added, or changing it alone triggers no rebuild. The address is included so that swapping one
// controller for another is noticed.
void HashController(const Component* c, Hasher& h) {
    h.I(reinterpret_cast<intptr_t>(c));
    if (auto* g = dynamic_cast<const LayoutGroup*>(c)) {
        h.I(g->padding.left);
        h.I(g->padding.right);
        h.I(g->padding.top);
        h.I(g->padding.bottom);
        h.I(static_cast<int>(g->childAlignment));
    }
    if (auto* g = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(c)) {
        h.F(g->spacing);
        // One bit per flag: forced width and controlled width together give 1 + 4 = 5.
        h.I(g->childForceExpandWidth | g->childForceExpandHeight << 1 | g->childControlWidth << 2 |
            g->childControlHeight << 3);
    }
    if (auto* g = dynamic_cast<const GridLayoutGroup*>(c)) {
        h.V(g->cellSize);
        h.V(g->spacing);
        // Four bits apart, the values cannot overlap while each stays below 16.
        h.I(static_cast<int>(g->startCorner) | static_cast<int>(g->startAxis) << 4 |
            static_cast<int>(g->constraint) << 8);
        h.I(g->constraintCount);
    }
    if (auto* f = dynamic_cast<const ContentSizeFitter*>(c))
        h.I(static_cast<int>(f->horizontalFit) | static_cast<int>(f->verticalFit) << 4);
}

// One object of a layout subtree as the fingerprint reads it: which of its
// components take part. Which ones do can only change with objects changing
// (ObjectRegistry::ChangeVersion), so the list is kept between frames and
// only the values are read again.
struct LayoutNode {
    RectTransform* t;
    // An inactive object is listed without its components or children, because layout does not
    // descend into it.
    bool active;
    // These raw pointers hold only while the change version stands still; FlatTree drops the lists
    // when it moves.
    std::vector<LayoutController*> controllers;
    std::vector<ILayoutElement*> elements;
    // Not filtered by enabled state, since HashNodes reads that again itself.
    std::vector<LayoutElement*> layoutElements;
};

// Lists a parent before its children. The inactive node is still recorded, so that its flag is
// part of the hash.
void Flatten(RectTransform* t, std::vector<LayoutNode>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) {
        out.push_back({t, false, {}, {}, {}});
        return;
    }
    out.push_back(
        {t, true, Enabled<LayoutController>(go), Enabled<ILayoutElement>(go), go->GetComponents<LayoutElement>()});
    for (RectTransform* c : t->children()) Flatten(c, out);
}

struct FlatCache {
    // The change version for which trees was built.
    uint64_t objects = 0;
    std::map<const RectTransform*, std::vector<LayoutNode>> trees;
};

const std::vector<LayoutNode>& FlatTree(RectTransform* root) {
    static FlatCache cache;
    // Drops the trees of all roots at once, as a change of objects may leave dangling pointers in
    // whichever list held them.
    if (cache.objects != ObjectRegistry::ChangeVersion()) {
        cache.trees.clear();
        cache.objects = ObjectRegistry::ChangeVersion();
    }
    auto it = cache.trees.find(root);
    if (it != cache.trees.end()) return it->second;
    std::vector<LayoutNode> nodes;
    Flatten(root, nodes);
    // Adding to a map does not move its other entries, so returned references stay good until the
    // next clear.
    return cache.trees.emplace(root, std::move(nodes)).first->second;
}

void HashNodes(const std::vector<LayoutNode>& nodes, Hasher& h) {
    for (const LayoutNode& n : nodes) {
        h.I(n.active);
        if (!n.active) continue;
        const RectTransform* t = n.t;
        h.V(t->anchorMin);
        h.V(t->anchorMax);
        h.V(t->pivot);
        // Position and size are results of layout as well as inputs, which is why callers take the
        // fingerprint again after a rebuild.
        h.V(t->anchoredPosition);
        h.V(t->sizeDelta);
        h.F(t->localScale.x);
        h.F(t->localScale.y);
        for (auto* c : n.controllers) HashController(dynamic_cast<Component*>(c), h);
        for (auto* e : n.elements) {
            // These are asked afresh each time, so a change behind them, such as another sprite on
            // an Image, shows up without anyone marking the layout.
            h.F(e->minWidth());
            h.F(e->preferredWidth());
            h.F(e->flexibleWidth());
            h.F(e->minHeight());
            h.F(e->preferredHeight());
            h.F(e->flexibleHeight());
            h.I(e->layoutPriority());
        }
        // Ignoring layout takes the object out of its parent's group, so switching it must change
        // the hash.
        bool ignores = false;
        for (auto* e : n.layoutElements)
            if (e->enabled() && e->ignoreLayout) ignores = true;
        h.I(ignores);
        h.I(t->childCount());
    }
}

// Children go first, because a group's totals are added up from the sizes its children report.
void Calculate(RectTransform* t, int axis) {
    if (!t->gameObject()->activeSelf()) return;
    for (RectTransform* c : t->children()) Calculate(c, axis);
    for (ILayoutElement* e : Enabled<ILayoutElement>(t->gameObject())) {
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// The parent goes first, because a nested group divides the size its parent has just given it.
void Control(RectTransform* t, int axis) {
    if (!t->gameObject()->activeSelf()) return;
    auto controllers = Enabled<LayoutController>(t->gameObject());
    // Controllers of the object's own size go first, then those of its children.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](LayoutController* c) { return dynamic_cast<ContentSizeFitter*>(c) != nullptr; });
    for (LayoutController* c : controllers) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    }
    for (RectTransform* c : t->children()) Control(c, axis);
}

// Widths must be final before heights are gathered: a flexible grid counts its rows from its
// width, so a narrower grid asks for more height.
void Rebuild(RectTransform* root) {
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
    ++LayoutRebuilder::rebuildCount;
}

struct RootState {
    // Compared with the map's key before the fingerprint is used, so an entry whose object no
    // longer resolves counts as unknown and is rebuilt.
    Ref<RectTransform> rect;
    uint64_t fingerprint = 0;
};

// The fingerprint each layout root had after it was last laid out or found unchanged.
std::map<const RectTransform*, RootState>& Roots() {
    static std::map<const RectTransform*, RootState> m;
    return m;
}

// Rectangles marked since the last RebuildChanged, which empties the set.
std::set<const RectTransform*>& Forced() {
    static std::set<const RectTransform*> s;
    return s;
}

uint64_t Fingerprint(RectTransform* root) {
    Hasher h;
    // The resolved size is hashed apart from the nodes: a stretched root changes size with its
    // parent, and no field inside the subtree would show that.
    Rect r = root->rect();
    h.F(r.width);
    h.F(r.height);
    HashNodes(FlatTree(root), h);
    return h.h;
}

// Stops at the first controller on each branch, so roots found in one search do not contain one
// another; controllers further down are reached by the root's rebuild.
void FindRoots(RectTransform* t, std::vector<RectTransform*>& out) {
    if (!t->gameObject()->activeSelf()) return;
    if (HasEnabled<LayoutController>(t->gameObject())) {
        out.push_back(t);
        return;
    }
    for (RectTransform* c : t->children()) FindRoots(c, out);
}

}  // namespace

// Takes off what the anchors already stretch to. In a parent 400 wide with anchors at 0.25 and
// 0.75 they span 200, so a size of 250 needs a sizeDelta of 50. Without a parent, sizeDelta is the
// size.
void SetSizeWithCurrentAnchors(RectTransform* rect, int axis, float size) {
    Vector2 parentSize{0, 0};
    if (RectTransform* p = rect->parent()) {
        Rect pr = p->rect();
        parentSize = {pr.width, pr.height};
    }
    if (axis == 0)
        rect->sizeDelta.x = size - parentSize.x * (rect->anchorMax.x - rect->anchorMin.x);
    else
        rect->sizeDelta.y = size - parentSize.y * (rect->anchorMax.y - rect->anchorMin.y);
}

// Zero for a null rectangle and when no element gives an answer.
float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->minWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? LayoutProperty(
                                 rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0)
                           : LayoutProperty(
                                 rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0);
    // An element may ask for less than the minimum that it or another one sets, so the minimum is
    // the floor.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(rect);
    // Storing the new fingerprint keeps RebuildChanged from repeating this work. It applies when
    // rect is itself a known root; inside a larger root, that root's stored fingerprint is left as
    // it was.
    auto it = Roots().find(rect);
    if (it != Roots().end()) it->second.fingerprint = Fingerprint(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // The whole chain of layout controllers above is affected.
    RectTransform* top = rect;
    // Climbs to the very top without stopping at parents that have no controller, so the highest
    // one wins. With none at all, rect itself is marked. The work waits for RebuildChanged.
    for (RectTransform* t = rect; t; t = t->parent())
        if (HasEnabled<LayoutController>(t->gameObject())) top = t;
    if (top) Forced().insert(top);
}

namespace {

// The layout roots of every root canvas, in drawing order. Searched again
// only after objects changed (activation, parents, components switched):
// which objects hold an enabled layout controller cannot change otherwise.
struct RootSearch {
    // Keeps the first call from taking the initial zero version for a finished search.
    bool valid = false;
    uint64_t objects = 0;
    // Compared in order, so canvases that change places also lead to a new search.
    std::vector<Canvas*> canvases;
    std::vector<RectTransform*> roots;
};

RootSearch& Search() {
    static RootSearch s;
    return s;
}

// True when the search was redone.
bool RefreshRoots() {
    auto& s = Search();
    std::vector<Canvas*> canvases = Canvas::SortedRootCanvases();
    // The version covers changes of objects, and the list covers changes in which canvases are
    // roots or how they are sorted.
    if (s.valid && s.objects == ObjectRegistry::ChangeVersion() && canvases == s.canvases) return false;
    s.roots.clear();
    for (Canvas* c : canvases) FindRoots(c->transform(), s.roots);
    s.canvases = std::move(canvases);
    s.objects = ObjectRegistry::ChangeVersion();
    s.valid = true;
    return true;
}

}  // namespace

// Brings the layout roots up to date and leaves unchanged ones alone. The fingerprints are still
// computed on each call, so its cost grows with the size of the subtrees even when nothing is
// rebuilt.
void LayoutRebuilder::RebuildChanged() {
    bool searched = RefreshRoots();
    const std::vector<RectTransform*> roots = Search().roots;  // a rebuild may change objects
    for (RectTransform* r : roots) {
        uint64_t fp = Fingerprint(r);
        auto it = Roots().find(r);
        bool known = it != Roots().end() && it->second.rect.get() == r;
        bool forced = false;
        // A mark on the root or on something below it forces the root.
        for (const RectTransform* f : Forced())
            if (f == r || f->IsChildOf(r)) forced = true;
        // The order of the tests matters: an unknown root may have no entry for it to point to.
        if (!known || forced || it->second.fingerprint != fp) {
            Rebuild(r);
            // The rebuild wrote positions and sizes that are part of the hash. Keeping the earlier
            // value would make the root look changed on the next call.
            fp = Fingerprint(r);
        }
        if (known)
            it->second.fingerprint = fp;
        else
            Roots()[r] = RootState{Ref<RectTransform>(r), fp};
    }
    if (searched || Roots().size() != roots.size()) {
        // Forget roots that are no longer roots.
        std::map<const RectTransform*, RootState> next;
        for (RectTransform* r : roots)
            if (auto it = Roots().find(r); it != Roots().end()) next[r] = it->second;
        Roots() = std::move(next);
    }
    Forced().clear();
}

// ---- LayoutGroup ----

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (RectTransform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        // Measuring and placing both go through this list, so they agree on which children count
        // and in what order.
        if (!go->activeSelf() || go->IsDestroyRequested() || IgnoresLayout(go)) continue;
        out.push_back(c);
    }
    return out;
}

// Index 0 is width and 1 is height. SetChildrenAlongAxis reads these back for the same axis.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // The alignment counts through three columns and three rows: value 5 gives 5 % 3 = 2, so 1
    // across, and 5 / 3 = 1, so 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    Rect r = transform()->rect();
    float available = axis == 0 ? r.width : r.height;
    float surplus = available - required;
    // In a width of 300 with padding of 10 on each side, content of 200 leaves 80; centred, it
    // starts at 10 + 40 = 50. When the content is too large the surplus is negative, and centred
    // content sticks out evenly beyond the padding on both sides.
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Places a child from the parent's left edge (x) or top edge (y).
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    float size = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
    SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (axis == 0) {
        // Both anchors go to the left edge, so sizeDelta is the width and the position counts from
        // that edge.
        child->anchorMin.x = child->anchorMax.x = 0;
        child->sizeDelta.x = size;
        // The position is that of the pivot: a child 100 wide at 20 with its pivot at 0.5 is put
        // at 70.
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->anchorMin.y = child->anchorMax.y = 1;
        child->sizeDelta.y = size;
        // Local y points up while pos counts down from the top, hence the minus: a child 100 high
        // at 20 with its pivot at 0.5 is put at -70.
        child->anchoredPosition.y = -pos - size * (1 - child->pivot.y);
    }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled asks for what it has now and cannot shrink or grow.
    if (!control) {
        min = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children as well: they are given a share of the spare room as a slot
    // but keep their own size inside it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    // True when the axis runs across the stacking direction: widths in a vertical group and
    // heights in a horizontal one.
    bool alongOther = isVertical ^ (axis == 1);
    auto children = RectChildren();
    for (RectTransform* c : children) {
        float mn, pr, fl;
        GetChildSizes(c, axis, control, expand, mn, pr, fl);
        if (alongOther) {
            // Across the stack the largest child decides; along it, sizes and spacing add up.
            totalMin = std::max(mn + pad, totalMin);
            totalPref = std::max(pr + pad, totalPref);
            totalFlex = std::max(fl, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pr + spacing;
            totalFlex += fl;
        }
    }
    // The loop added spacing after each child, one more than there are gaps. Three children of 50
    // with spacing 10 and padding 20 come to 20 + 180 - 10 = 190. An empty group has no gap to
    // take off and stays at its padding.
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    totalPref = std::max(totalMin, totalPref);
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

// Needs the totals that CalcAlongAxis stored for this axis, and the group's own size must already
// be set.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect r = transform()->rect();
    float size = axis == 0 ? r.width : r.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOther = isVertical ^ (axis == 1);
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = RectChildren();
    if (alongOther) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            float mn, pr, fl;
            GetChildSizes(c, axis, control, expand, mn, pr, fl);
            // A flexible child fills the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With an inner size of 200 and 120 preferred, the
            // result is 200 when flexible and 120 when not.
            float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                float own = axis == 0 ? c->sizeDelta.x : c->sizeDelta.y;
                // The child keeps its size and is aligned within the slot it would have filled.
                SetChildAlongAxis(c, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float totalPref = totalPreferred_[axis], totalMin = totalMin_[axis], totalFlex = totalFlexible_[axis];
    float surplus = size - totalPref;
    if (surplus > 0) {
        // With no flexible child the whole row is aligned as one block; otherwise the surplus is
        // shared out. The padding is taken off first because GetStartOffset adds it again.
        if (totalFlex == 0)
            pos = GetStartOffset(axis, totalPref - pad);
        else if (totalFlex > 0)
            flexMultiplier = surplus / totalFlex;
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink together: a minimum of 100, a preferred total of
    // 200 and a size of 150 give 0.5, so each child sits halfway between its own two sizes. The
    // test avoids dividing by zero when the totals are equal.
    if (totalMin != totalPref) minMaxLerp = Clamp01((size - totalMin) / (totalPref - totalMin));
    for (RectTransform* c : children) {
        float mn, pr, fl;
        GetChildSizes(c, axis, control, expand, mn, pr, fl);
        // The last term is the child's share of the surplus: 60 spare over a total flexibility of
        // 3 is 20 a unit, so a child with 2 gets 40 more than it prefers.
        float childSize = mn + (pr - mn) * minMaxLerp + fl * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c->sizeDelta.x : c->sizeDelta.y;
            SetChildAlongAxis(c, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + spacing;
    }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Seven cells in three rows need 2.33 columns, rounded up to 3. The small amount taken off
        // keeps a rounding error in an exact division from adding a column.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        // One column is the least it can do with, and it prefers a roughly square block: ten cells
        // ask for four columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // The last column has no spacing after it: three columns of 100 with spacing 10 and padding 20
    // make 20 + 330 - 10 = 340. The -1 leaves flexibility unanswered, so LayoutProperty passes
    // over it.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        // Relies on the width set in the horizontal pass, as the number of columns that fit
        // decides the number of rows.
        float width = transform()->rect().width;
        // One spacing is added because the last column needs none: (340 - 20 + 10) / 110 fits 3
        // columns. The 0.001 keeps an exact fit from being rounded down to 2.
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    float pad = static_cast<float>(padding.vertical());
    float h = pad + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    // The horizontal pass fixes anchors and sizes only. Positions on both axes wait for the
    // vertical pass, when the group's width and height are both known.
    if (axis == 0) {
        for (RectTransform* c : children) {
            c->anchorMin = {0, 1};
            c->anchorMax = {0, 1};
            c->sizeDelta = cellSize;
        }
        return;
    }
    // Below, n is the upper bound of a clamp whose lower bound is 1, so it must not be zero.
    if (n == 0) return;
    Rect r = transform()->rect();
    int cellCountX = 1, cellCountY = 1;
    int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = k;
        // Rounds up in whole numbers: seven cells in three columns take 2 full rows and 1 more.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = k;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less would divide by zero or give a negative count, so the cells are
        // taken to fit without limit.
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? std::numeric_limits<int>::max()
                : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // The remainder tells whether columns are mirrored and the quotient whether rows are.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellCountX;
        // Counts the columns really used, so that alignment works on the filled block: two cells
        // with room for five are centred as two.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    } else {
        perMain = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // With three cells to a row, cell 4 lands in column 1 of row 1. Filling along the other
        // axis swaps the two formulas.
        int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirrors within the used columns: with three of them, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit(int axis) {
    // Sizes the object from the elements on the object itself, which can include a layout group
    // beside the fitter. Control runs fitters first so that the group then places its children in
    // the final size.
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = transform();
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    // The anchors stay as they are, so a stretched rectangle gets the size through its sizeDelta.
    SetSizeWithCurrentAnchors(rt, axis, size);
}

}  // namespace engine
