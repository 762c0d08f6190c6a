#pragma once
// Every object's transform: hierarchy plus the rectangle layout of the UI.
// Coordinates are in canvas units, y up, like the editor the scenes came
// from: a child's rectangle is placed inside its parent's by anchors (0..1),
// pivot, anchoredPosition and sizeDelta.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class RectTransform : public Component {
public:
    RectTransform* parent() const { return parent_; }
    // worldPositionStays is accepted for source compatibility; layout is
    // kept in local terms.
    void SetParent(RectTransform* parent, bool worldPositionStays = false);

    int childCount() const { return static_cast<int>(children_.size()); }
    RectTransform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Child by name, or by path "a/b/c"; inactive children are found too.
    RectTransform* Find(const std::string& path) const;
    // Depth-first, this object first.
    void ForEachDescendant(const std::function<void(RectTransform*)>& fn, bool includeSelf = true);
    bool IsChildOf(const RectTransform* other) const;
    RectTransform* root();

    // Layout values.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localPosition{0, 0, 0};  // z only; x and y follow anchoredPosition
    float localRotationZ = 0;  // degrees, counter-clockwise
    Vector3 localScale{1, 1, 1};

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);
    // Stretch to the parent's full rectangle.
    void StretchToParent();

    // Size of this rectangle given the parent's.
    Rect rect() const;
    // Corners in root canvas coordinates (bottom-left, top-left, top-right,
    // bottom-right), after scale and rotation of every ancestor.
    void GetWorldCorners(Vector2 out[4]) const;
    // Canvas point to local point (origin at the pivot); false when the
    // transform is degenerate (zero scale).
    bool ScreenToLocal(Vector2 canvasPoint, Vector2& local) const;
    Vector2 LocalToWorld(Vector2 local) const;

    // Bumped on any change to this transform's layout or hierarchy; drawing
    // and layout caches compare it to skip unchanged work.
    uint64_t version() const { return version_; }
    void MarkChanged();

    const std::vector<RectTransform*>& children() const { return childViews_; }

private:
    friend class GameObject;
    friend class ObjectRegistry;
    friend class Scene;
    void RemoveChild(GameObject* child, std::unique_ptr<GameObject>& out);

    RectTransform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<RectTransform*> childViews_;
    uint64_t version_ = 0;

    struct Affine {
        float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    };
    Affine LocalToWorldMatrix() const;
    void RebuildViews();
    // Adding at the end extends the views instead of rebuilding them, so a
    // parent with many children is filled in linear time.
    void AppendedChild();
};

}  // namespace engine
