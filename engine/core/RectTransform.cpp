/*
 * Maintains the transform hierarchy and computes rectangles and world positions from it. A parent
 * owns its child objects in children_ and mirrors them in childViews_ as plain transform pointers;
 * objects without a parent are owned by a scene's roots_. Moves between lists tell BehaviourList
 * and end in MarkChanged, which raises both the local and the global version. Geometry is not
 * cached: rect and LocalToWorldMatrix climb to the root on each call, and the corner and point
 * conversions build on them.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BehaviourList.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneManager.h"

namespace engine {

void RectTransform::RebuildViews() {
    BehaviourList::HierarchyChanged();
    childViews_.clear();
    childViews_.reserve(children_.size());
    for (auto& c : children_) childViews_.push_back(c->transform());
}

// Call it after the push into children_, whose last entry it reads. Adding one view spares the
// full RebuildViews, which a reorder needs.
void RectTransform::AppendedChild() {
    BehaviourList::HierarchyChanged();
    childViews_.push_back(children_.back()->transform());
}

void RectTransform::MarkChanged() {
    ++version_;
    ObjectRegistry::NoteChange();
}

// Passes ownership to out and leaves the child's parent_ for the caller to update. If the child is
// not found, out is untouched, which SetParent takes as failure.
void RectTransform::RemoveChild(GameObject* child, std::unique_ptr<GameObject>& out) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            out = std::move(*it);
            // The views mirror the children one for one, so both lose the same place.
            childViews_.erase(childViews_.begin() + (it - children_.begin()));
            // Must follow the view erase, which still needs the iterator to work out the position.
            children_.erase(it);
            BehaviourList::HierarchyChanged();
            MarkChanged();
            return;
        }
    }
}

void RectTransform::SetParent(RectTransform* newParent, bool /*worldPositionStays*/) {
    if (newParent == parent_) return;
    for (RectTransform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject* me = gameObject();
    // Taken before the move, to compare with the state under the new parent; callbacks run only
    // when the two differ.
    bool wasActive = me->activeInHierarchy();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        parent_->RemoveChild(me, owned);
    } else {
        Scene* s = me->scene_;
        if (s) {
            for (auto it = s->roots_.begin(); it != s->roots_.end(); ++it)
                if (it->get() == me) {
                    owned = std::move(*it);
                    s->roots_.erase(it);
                    break;
                }
        }
    }
    // No list gave the object up, so parent_ and scene_ still hold their old values here.
    if (!owned) return;
    parent_ = newParent;
    GameObject::ActivationChanged();
    if (newParent) {
        me->scene_ = nullptr;
        newParent->children_.push_back(std::move(owned));
        newParent->AppendedChild();
        newParent->MarkChanged();
    } else {
        Scene* s = SceneManager::TargetSceneForNewObjects();
        me->scene_ = s;
        s->roots_.push_back(std::move(owned));
    }
    BehaviourList::HierarchyChanged();
    MarkChanged();
    // Callbacks come last, when parent_, scene_ and both lists agree again, because they may move
    // objects themselves.
    bool nowActive = me->activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive)
            ObjectRegistry::ActivateTree(me);
        else
            ObjectRegistry::DeactivateTree(me);
    }
}

RectTransform* RectTransform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childViews_[static_cast<size_t>(index)];
}

int RectTransform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject()->scene_;
        if (!s) return 0;
        for (size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i].get() == gameObject()) return static_cast<int>(i);
        return 0;
    }
    const auto& v = parent_->childViews_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? 0 : static_cast<int>(it - v.begin());
}

void RectTransform::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (gameObject()->scene_)
        list = &gameObject()->scene_->roots_;
    if (!list || list->empty()) return;
    int cur = GetSiblingIndex();
    // Any int is accepted: in a list of 4, the 1 << 30 from SetAsLastSibling becomes 3 and a
    // negative index becomes 0.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (cur == index) return;
    auto item = std::move((*list)[static_cast<size_t>(cur)]);
    // Erasing first makes index the final position: moving A to 2 in A B C leaves B C, then gives
    // B C A. The item was moved out above, so the erase frees nothing.
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(item));
    BehaviourList::HierarchyChanged();
    if (parent_) {
        parent_->RebuildViews();
        parent_->MarkChanged();
    }
    MarkChanged();
}

void RectTransform::SetAsFirstSibling() { SetSiblingIndex(0); }
void RectTransform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks down one name per path part. Empty parts are skipped, so "a//b" equals "a/b" and an empty
// path returns this transform. Among siblings of the same name the first one not marked for
// destruction is followed, with no return to a later one if the rest of the path fails.
RectTransform* RectTransform::Find(const std::string& path) const {
    const RectTransform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const RectTransform* next = nullptr;
            for (RectTransform* c : cur->childViews_)
                if (c->gameObject()->name == part && !c->gameObject()->IsDestroyRequested()) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<RectTransform*>(cur);
}

void RectTransform::ForEachDescendant(const std::function<void(RectTransform*)>& fn, bool includeSelf) {
    if (includeSelf) fn(this);
    // Copy: the callback may reorder or add children.
    auto kids = childViews_;
    for (RectTransform* c : kids) c->ForEachDescendant(fn, true);
}

// Counts a transform as a child of itself.
bool RectTransform::IsChildOf(const RectTransform* other) const {
    for (const RectTransform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

RectTransform* RectTransform::root() {
    RectTransform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The low and high corners relative to the anchors. With size 100, pivot 0.5 and position 10 they
// lie at -40 and 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta.Scale(pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta.Scale(Vector2::one() - pivot); }

// Moves the low corner and keeps the high one. From -40 and 60, setting -20 gives an offset of 20,
// size 80 and position 10 + 20 * 0.5 = 20, so the high corner stays at 60.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + offset.Scale(Vector2::one() - pivot);
}

// The mirror case: the position shifts by the pivot's share of the growth, which holds the low
// corner still.
void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + offset.Scale(pivot);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// The size is the anchors' share of the parent plus sizeDelta; without a parent it is sizeDelta
// alone. In a parent 800 wide, anchors 0 to 1 and sizeDelta -20 give 780, and pivot 0.5 puts x at
// -390, as the origin is the pivot.
Rect RectTransform::rect() const {
    Vector2 parentSize{0, 0};
    if (parent_) {
        Rect pr = parent_->rect();
        parentSize = {pr.width, pr.height};
    }
    float w = (anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

RectTransform::Affine RectTransform::LocalToWorldMatrix() const {
    // Position of our pivot inside the parent's local space (origin at the parent's pivot).
    Vector2 pos = anchoredPosition;
    if (parent_) {
        Rect pr = parent_->rect();
        // The point between the anchors that the pivot picks. In a parent 200 wide with pivot 0.5,
        // both anchors at 1 give -100 + 200 = 100, and anchoredPosition is added to that.
        Vector2 anchorRef{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
        pos = anchorRef + anchoredPosition;
    }
    float rad = localRotationZ * 3.14159265358979f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scales first, then rotates: a and b are the image of the x axis, c and d that of the y axis.
    Affine local{cs * localScale.x, sn * localScale.x, -sn * localScale.y, cs * localScale.y, pos.x, pos.y};
    if (!parent_) return local;
    Affine p = parent_->LocalToWorldMatrix();
    // Parent times local, so a point goes through our own transform first and then the parent's;
    // swapping them would rotate our offset wrongly.
    return Affine{p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
                  p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
                  p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

Vector2 RectTransform::LocalToWorld(Vector2 l) const {
    Affine m = LocalToWorldMatrix();
    return {m.a * l.x + m.c * l.y + m.tx, m.b * l.x + m.d * l.y + m.ty};
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
    Rect r = rect();
    Affine m = LocalToWorldMatrix();
    auto tr = [&](float x, float y) { return Vector2{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}; };
    // Callers get the corners in a fixed order around the rectangle: low x and low y, low x and
    // high y, both high, then high x and low y.
    out[0] = tr(r.x, r.y);
    out[1] = tr(r.x, r.yMax());
    out[2] = tr(r.xMax(), r.yMax());
    out[3] = tr(r.xMax(), r.y);
}

// Inverts LocalToWorld. Returns false and leaves local unwritten when the matrix has no usable
// inverse, for example when a scale on the way to the root is 0.
bool RectTransform::ScreenToLocal(Vector2 p, Vector2& local) const {
    Affine m = LocalToWorldMatrix();
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return false;
    float x = p.x - m.tx, y = p.y - m.ty;
    local = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    return true;
}

}  // namespace engine
