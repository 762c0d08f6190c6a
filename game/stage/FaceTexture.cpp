/*
 * Draws each character face into a texture of its own and redraws it only when something that
 * affects its picture has changed. Enabled CharacterRenderers enter themselves in Live; a hook in
 * the render phase walks that list, and each renderer compares a hash of its face's objects with
 * the hash of its last drawing. During skip that hook does nothing, and a second hook catches up
 * just before a canvas draws. charatest::SetRawImage hands the finished texture to a RawImage,
 * which then shares it with the renderer.
 */
#include "game/stage/FaceTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/World.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/ADVManagerStatics.h"

namespace stage {

namespace {

// Raw pointers that own nothing, so a renderer has to leave the list before it is destroyed.
std::vector<CharacterRenderer*>& Live() {
    static std::vector<CharacterRenderer*> live;
    return live;
}

// Draws a rectangle of the canvas world into a texture of its own size:
// the camera's view of the face.
class ViewRenderer : public engine::Renderer {
public:
    ViewRenderer(engine::Renderer& target, engine::Vector2 origin, engine::Vector2 scale)
        : target_(target), origin_(origin), scale_(scale) {}
    void BeginFrame(int width, int height, engine::Color clear) override {
        ResetClips(width, height);
        target_.BeginFrame(width, height, clear);
    }
    void EndFrame() override { target_.EndFrame(); }
    void DrawQuad(const engine::QuadDraw& quad) override {
        engine::QuadDraw q = quad;
        // Moves the view's origin corner to (0, 0) and scales to pixels. With origin x 100 and a
        // 200-unit width drawn into 400 pixels, the scale is 2 and x = 150 lands on pixel 100.
        for (engine::Vector2& c : q.corners) c = {(c.x - origin_.x) * scale_.x, (c.y - origin_.y) * scale_.y};
        target_.DrawQuad(q);
    }
    const engine::Texture& frame() const override { return target_.frame(); }

private:
    engine::Renderer& target_;
    engine::Vector2 origin_, scale_;
};

// What the face would draw: a hash over every object's placement and
// switches and every graphic's picture and colours.
struct Signature {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        // Hashes the raw bytes, so a type with padding would add unspecified values; add such a
        // type field by field, as vectors and colours are.
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    void Add(engine::Vector2 v) { Add(v.x), Add(v.y); }
    void Add(engine::Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

// A property that affects drawing but is not added here would leave an outdated picture in the
// texture when it changes. The order of the calls is part of the hash.
uint64_t SignatureOf(engine::RectTransform* top) {
    Signature s;
    top->ForEachDescendant([&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        s.Add(go->activeSelf());
        s.Add(go->IsDestroyRequested());
        s.Add(t->anchorMin), s.Add(t->anchorMax), s.Add(t->pivot), s.Add(t->anchoredPosition), s.Add(t->sizeDelta);
        s.Add(t->localScale.x), s.Add(t->localScale.y), s.Add(t->localRotationZ);
        for (auto* g : go->GetComponents<engine::CanvasGroup>()) s.Add(g->enabled()), s.Add(g->alpha);
        for (auto* g : go->GetComponents<engine::Graphic>()) {
            s.Add(g->enabled()), s.Add(g->color), s.Add(g->rendererColor());
            if (auto* image = dynamic_cast<engine::Image*>(g)) {
                s.Add(image->activeSprite());
                s.Add(image->type), s.Add(image->fillAmount), s.Add(image->preserveAspect);
            } else if (auto* raw = dynamic_cast<engine::RawImage*>(g)) {
                s.Add(raw->texture.get());
                // The address stays the same when a texture is redrawn in place, so its revision
                // is hashed too.
                s.Add(raw->texture ? raw->texture->revision() : 0);
            }
        }
    });
    return s.h;
}

// The faces were brought up to date in this frame's render step.
bool g_upToDate = false;

// Called from each renderer's Awake; the static flag keeps the hooks from being added more than
// once.
void InstallRenderStep() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // After every part has picked its sprite for the frame, before the canvases
    // draw. A skip frame is seldom drawn: its faces wait for a draw that needs them.
    engine::FrameLoop::AddServiceHook(
        engine::FramePhase::Render,
        [] {
        // Returns without setting g_upToDate, which is what makes the hook before drawing do the
        // work if a canvas is drawn after all.
        if (ADVManagerStatics::skip) return;
        CharacterRenderer::RenderChanged();
        g_upToDate = true;
        },
        -100);
    engine::FrameLoop::AddServiceHook(engine::FramePhase::EndOfFrame, [] { g_upToDate = false; });
    engine::UI::AddBeforeDraw([] {
        if (!g_upToDate) CharacterRenderer::RenderChanged();
    });
}

}  // namespace

void CharacterRenderer::Awake() {
    InstallRenderStep();
    // The size is raised to at least 1 by 1, so a zero or negative setting still gives a texture.
    rt = engine::RenderTexture::Create(std::max(1, RenderTextureWidth), std::max(1, RenderTextureHeight));
}

void CharacterRenderer::OnEnable() {
    auto& live = Live();
    // The search keeps a renderer from being listed twice.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void CharacterRenderer::OnDisable() { std::erase(Live(), this); }

// Bodies that show this face keep their reference to the last picture.
void CharacterRenderer::OnDestroy() {
    // Erasing again after OnDisable does no harm, and it ensures that no dangling pointer stays in
    // Live.
    std::erase(Live(), this);
    rt.reset();
}

void CharacterRenderer::RenderChanged() {
    // Walks a copy, so a renderer that joins or leaves Live during the pass does not invalidate
    // the loop.
    const std::vector<CharacterRenderer*> live = Live();
    for (CharacterRenderer* r : live)
        if (!r->gameObject()->IsDestroyRequested() && r->isActiveAndEnabled()) r->RenderIfChanged();
}

void CharacterRenderer::RenderIfChanged() {
    if (!rt) return;
    // The renderer sits on a camera object inside the face, so its parent is what gets drawn; a
    // renderer at the top uses itself.
    engine::RectTransform* face = transform()->parent() ? transform()->parent() : transform();
    const uint64_t signature = SignatureOf(face);
    if (drawn_ && signature == signature_) return;
    // Stored before the size check, so a face without area is not tried again until its signature
    // changes.
    signature_ = signature;
    drawn_ = true;
    engine::Vector2 c[4];
    face->GetWorldCorners(c);
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    // Written as a negation so that NaN is refused too; both divisions below then have a positive
    // divisor.
    if (!(w > 0) || !(h > 0)) return;
    engine::SoftwareRenderer target(rt);
    ViewRenderer view(target, c[0], {static_cast<float>(rt->width()) / w, static_cast<float>(rt->height()) / h});
    view.BeginFrame(rt->width(), rt->height(), engine::Color::clear());
    // The top is the camera's frame and is itself hidden from the canvases.
    for (engine::RectTransform* child : face->children()) engine::UI::DrawTree(child, view);
    view.EndFrame();
    // The texture object is reused for each redraw, so its holders need this mark to learn that
    // the content is new.
    rt->MarkChanged();
    ++renderCount_;
    ++totalRenders;
}

void charatest::SetRawImage(engine::GameObject* obj) {
    if (!obj) return;
    engine::RectTransform* camera = obj->transform()->Find("Camera");
    // The parent check accepts a direct child alone. If it fails, or there is no texture yet, the
    // function returns before touching the RawImage.
    auto* renderer = camera && camera->parent() == obj->transform()
                         ? camera->gameObject()->GetComponent<CharacterRenderer>()
                         : nullptr;
    if (!renderer || !renderer->GetRenderTexture()) return;
    auto* raw = GetComponent<engine::RawImage>();
    if (!raw) raw = gameObject()->AddComponent<engine::RawImage>();
    // The texture is shared, not copied, so later redraws of the face appear without another call.
    raw->texture = renderer->GetRenderTexture();
    raw->set_enabled(true);
    raw->SetNativeSize();
    transform()->MarkChanged();
}

// What counts is the call in the initializer; the constant itself is not read.
[[maybe_unused]] const bool kTalkCharaColorChangeStatics =
    engine::World::KeepStatics("TalkCharaColorChange", TalkCharaColorChange::ChangeOff);

}  // namespace stage
