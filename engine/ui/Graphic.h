#pragma once
// Things that draw on a canvas: the Graphic base, Image, RawImage, masks and
// vertex effects.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Layout.h"

namespace engine {

class Canvas;
class Renderer;

struct UIVertex {
    Vector2 position;  // local, origin at the pivot
    Color color;
};

// One textured quad in the graphic's local space.
struct UIQuad {
    Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right
    const Texture* texture = nullptr;
    Rect source;  // texture pixels, y up
    Color tint = Color::white();
};

struct UIDrawContext {
    Renderer* renderer = nullptr;
    float alpha = 1.0f;  // canvas group alpha down to this object
};

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    MaterialPtr material;

    // Tint the selectable transitions and fades apply on top of `color`
    // (the engine's per-renderer colour); instant.
    Color rendererColor() const { return rendererColor_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    RectTransform* rectTransform() const { return transform(); }
    Canvas* canvas() const;

    // Whether a screen point hits this graphic's rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void SetNativeSize() {}

    // Local quads to draw; vertex effects on the object may rewrite them.
    virtual void Populate(std::vector<UIQuad>& out) const;
    virtual void Draw(UIDrawContext& ctx);

protected:
    // Applies the object's vertex effects and sends the quads.
    void EmitQuads(UIDrawContext& ctx, std::vector<UIQuad>& quads) const;
    Color EffectiveColor(const UIDrawContext& ctx) const;
    Color rendererColor_ = Color::white();
};

// Rewrites the vertex list of a graphic before it is drawn: six vertices per
// quad, bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// Text outline (drawn by Text; images ignore it).
class Outline : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };

    SpritePtr sprite;
    SpritePtr overrideSprite;  // shown instead of sprite while set (sprite swap)
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // OriginHorizontal or OriginVertical as int
    // Hits need at least this alpha at the point (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0.0f;

    const Sprite* activeSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    void SetNativeSize() override;
    bool Raycast(Vector2 screenPoint) const override;
    void Populate(std::vector<UIQuad>& out) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
};

class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize() override;
    void Populate(std::vector<UIQuad>& out) const override;
};

// Clips the object's children to its rectangle (drawing and hits).
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {};

// True when obj is not clipped away at screenPoint by an enabled mask above it.
bool PassesMasks(const GameObject* obj, Vector2 screenPoint);

}  // namespace engine
