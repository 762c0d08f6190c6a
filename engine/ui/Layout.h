/*
 * Declares a two-phase layout protocol worked one axis at a time: size reports are calculated from
 * elements, then controllers apply positions and sizes. A layout group takes part in both phases,
 * so it can be a child of another group and report upward the totals it keeps per axis. Axis 0
 * means horizontal and axis 1 vertical throughout, both in arguments and as the index into those
 * totals. The utility class answers size questions for a whole object, and the rebuilder offers an
 * immediate, a forced and a change-driven way to run the layout.
 */
#pragma once
// Automatic layout: layout elements report sizes, layout groups place their
// children, content size fitters size their own rectangle.
//
// Layouts are rebuilt before drawing, and only when something they depend on
// changed (children, their sizes or settings, the group's own rectangle):
// each layout root keeps a fingerprint of its subtree.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/TextLayout.h"

namespace engine {

// A forward declaration is enough because rectangles appear here only as pointers; code that
// dereferences one needs engine/core/RectTransform.h.
class RectTransform;

// Sizes an object reports to the groups above it; negative: no opinion.
class ILayoutElement {
public:
    // Virtual, so an implementation can be destroyed through a pointer to this interface.
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // The minimum defaults to 0, which is a real answer, while preferred and flexible default to
    // -1 and so express no opinion.
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Overrides the sizes of its object's other layout elements.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    // The getters below do not consult this flag; they return the stored values whether it is set
    // or not.
    bool ignoreLayout = false;
    // With every value at -1 a fresh element has no opinion on any size. Zero is different:
    // preferredWidthValue = 0 reports a preferred width of 0.
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    // One above the interface's default of 0, which the layout groups here keep.
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
};

// Plain sums with no clamping, so negative insets count: left = -4 and right = 10 give
// horizontal() == 6.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// The axes are separate calls, so a caller can finish all widths before it starts on heights.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Stays abstract, since it implements neither SetLayout method. The calculate methods are still
// the interface's empty ones, so a subclass that does not override them gets no totals from a
// calculate call.
class LayoutGroup : public Behaviour, public ILayoutElement, public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The getters compute nothing and return the stored totals, so they are only as fresh as the
    // last calculation for that axis.
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

protected:
    // Active children that take part in layout.
    std::vector<RectTransform*> RectChildren() const;
    // The axis must be 0 or 1, as the total arrays have two entries.
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // Starting at 0 rather than -1, a group that has not been calculated reports a flexible size
    // of 0, not "no opinion".
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    // The isVertical argument is the stacking direction and axis is the dimension being worked on.
    // They are independent: a column working on widths passes axis 0 with isVertical true, so it
    // is crossing its stack, not running along it.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // The control and forceExpand flags arrive as arguments because the width and height settings
    // are separate fields; min, preferred and flexible are results returned by reference.
    void GetChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

// Passes isVertical as false on both axes; only the axis changes between the width and height
// calls.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Derives from LayoutGroup directly, so it has no child control or force-expand flags, and its
// spacing is a vector with one value per axis.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
};

// A controller but not a layout element, so it reports no sizes of its own. Both axes start
// Unconstrained.
class ContentSizeFitter : public Behaviour, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};

// Takes a rectangle rather than a single element, so callers need not know which components on the
// object report sizes.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

// The counter is a plain static shared by the whole program, without atomic access, so rebuilds
// must not update it from several threads at once.
class LayoutRebuilder {
public:
    // Lays out rect's subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Rebuilds rect's layout before the next drawing even if nothing seems changed.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds every layout root whose fingerprint changed (the drawing pass calls it).
    static void RebuildChanged();
    // Subtree rebuilds performed so far.
    static inline int64_t rebuildCount = 0;
};

// Sets the size along one axis keeping the anchors.
void SetSizeWithCurrentAnchors(RectTransform* rect, int axis, float size);

}  // namespace engine
