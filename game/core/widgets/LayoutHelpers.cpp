/*
 * A set of small helpers for placing, showing and animating interface objects. The transform
 * setters funnel into a few writers that store the value and mark the transform changed;
 * single-axis versions read the current value first so the other axes survive. The components work
 * on their own: one picks a layout by screen shape on waking, one skews a quad's mesh, two switch
 * objects on or off by frame count, one mirrors its enabled state onto others, and one cycles
 * sprites. The timed ones restart their count when enabled, but the sprite cycle does so only at
 * its start.
 */
#include "game/core/widgets/LayoutHelpers.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Utf8.h"

using engine::RectTransform;

// --- transforms -----------------------------------------------------------------------------------
namespace {

// A position is split over two fields: x and y live in anchoredPosition, only z in localPosition.
// ReadLocal must use the same split, or changing one axis would disturb the others.
void WriteLocal(RectTransform* t, engine::Vector3 v) {
    t->anchoredPosition = {v.x, v.y};
    t->localPosition.z = v.z;
    t->MarkChanged();
}

engine::Vector3 ReadLocal(const RectTransform* t) {
    return {t->anchoredPosition.x, t->anchoredPosition.y, t->localPosition.z};
}

// Moves the pivot to a root-canvas point: the step is read in the parent's
// space, so scale and turns of the ancestors are honoured.
void MoveWorldTo(RectTransform* t, engine::Vector2 target, float z) {
    // Only the difference of the two mapped points is added, so anchors and pivot need no
    // handling. Under a parent drawn at scale 2, a target 100 to the right moves
    // anchoredPosition.x by 50.
    const engine::Vector2 now = t->LocalToWorld({0, 0});
    engine::Vector2 from = now;
    engine::Vector2 to = target;
    if (RectTransform* parent = t->parent()) {
        // If the parent cannot map either point, nothing is written, not even z.
        if (!parent->ScreenToLocal(now, from) || !parent->ScreenToLocal(target, to)) return;
    }
    WriteLocal(t, {t->anchoredPosition.x + (to.x - from.x), t->anchoredPosition.y + (to.y - from.y), z});
}

}  // namespace

void TransformExtension::SetPosition(RectTransform* t, float x, float y, float z) { MoveWorldTo(t, {x, y}, z); }
void TransformExtension::AddPosition(RectTransform* t, float x, float y, float z) {
    const engine::Vector2 now = t->LocalToWorld({0, 0});
    // x and y are root-canvas distances, but z is added to the local z.
    MoveWorldTo(t, {now.x + x, now.y + y}, t->localPosition.z + z);
}

void TransformExtension::SetLocalPosition(RectTransform* t, float x, float y, float z) {
    // vector3 is the working copy shared by these setters and keeps the last value written.
    vector3 = {x, y, z};
    WriteLocal(t, vector3);
}
void TransformExtension::SetLocalPositionX(RectTransform* t, float x) {
    vector3 = ReadLocal(t);
    vector3.x = x;
    WriteLocal(t, vector3);
}
void TransformExtension::SetLocalPositionY(RectTransform* t, float y) {
    vector3 = ReadLocal(t);
    vector3.y = y;
    WriteLocal(t, vector3);
}
void TransformExtension::SetLocalPositionZ(RectTransform* t, float z) {
    vector3 = ReadLocal(t);
    vector3.z = z;
    WriteLocal(t, vector3);
}
void TransformExtension::AddLocalPosition(RectTransform* t, float x, float y, float z) {
    vector3 = ReadLocal(t) + engine::Vector3{x, y, z};
    WriteLocal(t, vector3);
}
void TransformExtension::AddLocalPositionX(RectTransform* t, float x) { AddLocalPosition(t, x, 0, 0); }
void TransformExtension::AddLocalPositionY(RectTransform* t, float y) { AddLocalPosition(t, 0, y, 0); }
void TransformExtension::SetLocalScale(RectTransform* t, float x, float y, float z) {
    vector3 = {x, y, z};
    t->localScale = vector3;
    t->MarkChanged();
}
void TransformExtension::SetLocalScaleX(RectTransform* t, float x) {
    vector3 = t->localScale;
    vector3.x = x;
    // The components are passed by value, so SetLocalScale may overwrite vector3 while using them.
    SetLocalScale(t, vector3.x, vector3.y, vector3.z);
}
void TransformExtension::SetLocalScaleY(RectTransform* t, float y) {
    vector3 = t->localScale;
    vector3.y = y;
    SetLocalScale(t, vector3.x, vector3.y, vector3.z);
}
void TransformExtension::AddLocalScale(RectTransform* t, float x, float y, float z) {
    vector3 = t->localScale + engine::Vector3{x, y, z};
    SetLocalScale(t, vector3.x, vector3.y, vector3.z);
}
void TransformExtension::SetLocalEulerAnglesZ(RectTransform* t, float z) {
    t->localRotationZ = z;
    t->MarkChanged();
}

namespace {
// Sums the turns of the ancestors only; the object's own turn is left out so that SetEulerAngles
// can solve for it.
float ParentWorldZ(const RectTransform* t) {
    float z = 0;
    for (const RectTransform* p = t->parent(); p; p = p->parent()) z += p->localRotationZ;
    return z;
}
}  // namespace

void TransformExtension::SetEulerAngles(RectTransform* t, float, float, float z) {
    // For a world angle of 90 under parents turned by 30 in total, the local angle becomes 60. The
    // x and y angles are ignored.
    SetLocalEulerAnglesZ(t, z - ParentWorldZ(t));
}
void TransformExtension::AddEulerAngles(RectTransform* t, float, float, float z) {
    SetLocalEulerAnglesZ(t, t->localRotationZ + z);
}

void RectTransformExtension::SetAnchoredPosition(RectTransform* t, float x, float y) {
    vector2 = {x, y};
    t->anchoredPosition = vector2;
    t->MarkChanged();
}
void RectTransformExtension::SetAnchoredPositionX(RectTransform* t, float x) {
    SetAnchoredPosition(t, x, t->anchoredPosition.y);
}
void RectTransformExtension::SetAnchoredPositionY(RectTransform* t, float y) {
    SetAnchoredPosition(t, t->anchoredPosition.x, y);
}
void RectTransformExtension::AddAnchoredPosition(RectTransform* t, float x, float y) {
    SetAnchoredPosition(t, t->anchoredPosition.x + x, t->anchoredPosition.y + y);
}
void RectTransformExtension::AddPositionX(RectTransform* t, float x) { AddAnchoredPosition(t, x, 0); }
void RectTransformExtension::AddPositionY(RectTransform* t, float y) { AddAnchoredPosition(t, 0, y); }

// --- descendants and texts -----------------------------------------------------------------------
std::vector<engine::GameObject*> GetAllChildren::GetAll(engine::GameObject* obj) {
    std::vector<engine::GameObject*> list;
    if (obj) GetChildren(obj, list);
    return list;
}

// Depth first, each parent ahead of its own children. It appends to the list without clearing it
// and needs a non-null obj, which GetAll checks.
void GetAllChildren::GetChildren(engine::GameObject* obj, std::vector<engine::GameObject*>& list) {
    for (RectTransform* child : obj->transform()->children()) {
        list.push_back(child->gameObject());
        GetChildren(child->gameObject(), list);
    }
}

std::string StringWidthConverter::ConvertToFullWidth(const std::string& text) {
    std::string out;
    for (char32_t cp : engine::Utf8::Decode(text).text) {
        // Outside the basic plane the two surrogate units wrap on their own.
        if (cp > 0xFFFF) {
            // Splits the code point as UTF-16 does: 0x1F600 leaves 0xF600, whose upper bits 0x3D
            // give 0xD83D and lower ten bits 0x200 give 0xDE00, each before the constant is added.
            const char32_t v = cp - 0x10000;
            const char16_t hi = static_cast<char16_t>(0xD800 + (v >> 10) + ConvertionConstant);
            const char16_t lo = static_cast<char16_t>(0xDC00 + (v & 0x3FF) + ConvertionConstant);
            engine::Utf8::Append(out, hi);
            engine::Utf8::Append(out, lo);
            continue;
        }
        // Every character is shifted, spaces and already wide ones included; the cast wraps the
        // sum at 16 bits.
        engine::Utf8::Append(out, static_cast<char16_t>(static_cast<char16_t>(cp) + ConvertionConstant));
    }
    return out;
}

// --- layout by aspect ratio and skew ---------------------------------------------------------------
ChangeUICheckDisplay::Layout ChangeUICheckDisplay::Choose(int width, int height) {
    // Dividing longer by shorter makes portrait and landscape equal: 1024x768 gives 1.33 and UI43,
    // 1080x1620 gives 1.5 and UI32. The floor of 1 prevents a division by zero.
    const float longer = static_cast<float>(std::max(width, height));
    const float shorter = static_cast<float>(std::max(1, std::min(width, height)));
    // The quotient is rounded to float before it is widened, which matters at the limits: 1280x800
    // becomes slightly more than 1.6 and so takes UI169.
    const double r = static_cast<double>(longer / shorter);
    if (r <= 1.4) return Layout::UI43;
    if (r <= 1.6) return Layout::UI32;
    return Layout::UI169;
}

void ChangeUICheckDisplay::Awake() {
    engine::Renderer* renderer = engine::App::renderer();
    // Chosen once; a later change of the window size does not switch the layout. Without a
    // renderer the widest layout is used.
    const Layout layout = renderer ? Choose(renderer->width(), renderer->height()) : Layout::UI169;
    if (UI43) UI43->SetActive(layout == Layout::UI43);
    if (UI32) UI32->SetActive(layout == Layout::UI32);
    if (UI169) UI169->SetActive(layout == Layout::UI169);
}

void ChangeUIToParallelogram::ModifyVertices(std::vector<engine::Vector2>& vertices) const {
    // The indices below assume a quad written as two triangles, six vertices in all; shorter
    // meshes stay as they are, and vertices past the sixth do not move.
    if (!isActiveAndEnabled() || vertices.size() < 6) return;
    const float h = vertices[1].y - vertices[0].y;
    // The sideways shift for the given degrees: a height of 100 at 45 degrees moves the chosen
    // edge by 100.
    const float s = h * std::tan(static_cast<float>(angle) * 0.017453292f);
    // Each edge has three entries because one of its corners belongs to both triangles; moving
    // only one copy would tear the quad.
    static constexpr size_t kBottom[] = {0, 4, 5}, kTop[] = {1, 2, 3};
    for (size_t i : isLeft ? kBottom : kTop) vertices[i].x += s;
}

void ChangeUIToParallelogram::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    std::vector<engine::Vector2> positions;
    positions.reserve(vertices.size());
    for (const engine::UIVertex& v : vertices) positions.push_back(v.position);
    ModifyVertices(positions);
    // Only positions are copied back, so the other vertex data stays untouched.
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].position = positions[i];
}

// --- timed showing and hiding ----------------------------------------------------------------------
void ObjectActive::OnEnable() {
    frame = 0;
    canUpdate = true;
    for (auto& o : obj)
        if (o) o->SetActive(false);
}

void ObjectActive::Update() {
    if (!canUpdate) return;
    // With zeroFrameNoUpdate, an object with delay 0 appears on the second update instead of the
    // first.
    if (!(zeroFrameNoUpdate && frame == 0)) {
        for (size_t i = 0; i < obj.size(); ++i)
            if (obj[i] && !obj[i]->activeSelf() && i < delayframe.size() && frame >= delayframe[i])
                obj[i]->SetActive(true);
        // The last entry ends the run, so it needs the longest delay: with delays 5 and 3 the
        // counting stops at frame 3 and the first object stays hidden.
        if (!obj.empty() && obj.back() && obj.back()->activeSelf()) {
            canUpdate = false;
            if (endDisable) set_enabled(false);
        }
    }
    ++frame;
}

void ObjectInactive::OnEnable() {
    frame = 0;
    canUpdate = true;
}

void ObjectInactive::Update() {
    if (!canUpdate) return;
    for (size_t i = 0; i < obj.size(); ++i)
        if (obj[i] && obj[i]->activeSelf() && i < delayframe.size() && frame >= delayframe[i]) obj[i]->SetActive(false);
    // The last delay ends the run here too, checked after the loop so that objects due on this
    // very frame are still hidden.
    if (delayframe.empty() || frame >= delayframe.back()) canUpdate = false;
    ++frame;
}

void InterlockEnableAndDisable::OnEnable() {
    for (auto& o : obj)
        if (o) o->SetActive(true);
}

void InterlockEnableAndDisable::OnDisable() {
    for (auto& o : obj)
        if (o) o->SetActive(false);
}

// --- flip-book --------------------------------------------------------------------------------------
void AutoSpriteChengeAnimation::Show() {
    // Covers an empty list and an index set out of range; the picture then stays as it is.
    if (!image || animIndex < 0 || static_cast<size_t>(animIndex) >= anim.size()) return;
    image->sprite = anim[static_cast<size_t>(animIndex)];
    image->SetNativeSize();
}

void AutoSpriteChengeAnimation::Start() {
    if (!image) image = GetComponent<engine::Image>();
    Show();
    framecount = 0;
}

void AutoSpriteChengeAnimation::Update() {
    if (anim.empty()) return;
    const size_t i = static_cast<size_t>(animIndex);
    // A sprite without a time entry stays for good, as the index never moves on.
    if (i < animTimeFrame.size() && framecount >= animTimeFrame[i]) {
        animIndex = static_cast<int>((i + 1) % anim.size());
        Show();
        // The increment below makes this 1, so a sprite with time 3 is replaced three updates
        // after it appeared.
        framecount = 0;
    }
    ++framecount;
}
