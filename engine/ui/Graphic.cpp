/*
 * Turns an object on a canvas into quads for the renderer and decides whether a screen point hits
 * it. Draw asks the virtual Populate for quads in local space, and EmitQuads then lets the
 * object's enabled mesh effects reshape them, tints them, takes them to world space and submits
 * them. Image builds its quads from a sprite and RawImage from a texture region, and both draw a
 * plain white rectangle when they have no picture. Hits and masks share one test of a screen point
 * against a rectangle in local space.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Edges count as inside, so a point on the border shared by two rectangles hits both. localOut is
// also written when the point falls outside, but stays untouched when ScreenToLocal fails.
bool LocalPointInRect(const RectTransform* rt, Vector2 screenPoint, Vector2* localOut = nullptr) {
    Vector2 local;
    if (!rt->ScreenToLocal(screenPoint, local)) return false;
    if (localOut) *localOut = local;
    Rect r = rt->rect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

// EmitQuads indexes the corners by this order (bottom-left, top-left, top-right, bottom-right), so
// the two must change together.
UIQuad QuadOf(Rect r, const Texture* tex, Rect src, Color tint) {
    UIQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x, r.yMax()};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.xMax(), r.y};
    q.texture = tex;
    q.source = src;
    q.tint = tint;
    return q;
}

// The quad r showing src of a picture whose pixels are only `held` (within
// src; all clear around it): the part of r over held, or nothing.
void PushHeldPart(std::vector<UIQuad>& out, Rect r, const Texture* tex, Rect src, Rect held) {
    // With src 0 to 100 across, held 20 to 60 and r 200 wide, sx is 2, so the part starts 40 in
    // from r.x, is 80 wide and shows source pixels 20 to 60.
    const float x0 = std::max(src.x, held.x), x1 = std::min(src.xMax(), held.xMax());
    const float y0 = std::max(src.y, held.y), y1 = std::min(src.yMax(), held.yMax());
    // Leaves before the divisions below when src has no area, and emits nothing when the two
    // ranges do not overlap.
    if (x1 <= x0 || y1 <= y0 || src.width <= 0 || src.height <= 0) return;
    const float sx = r.width / src.width, sy = r.height / src.height;
    const Rect part{r.x + (x0 - src.x) * sx, r.y + (y0 - src.y) * sy, (x1 - x0) * sx, (y1 - y0) * sy};
    out.push_back(QuadOf(part, tex, {x0, y0, x1 - x0, y1 - y0}, Color::white()));
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// The walk starts at the parent, so a mask on the object itself does not clip it. Nested masks
// intersect: one enabled mask that misses the point is enough to fail, and an object with no mask
// above it passes.
bool PassesMasks(const GameObject* obj, Vector2 screenPoint) {
    for (const RectTransform* t = obj->transform()->parent(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        auto* m = g->GetComponent<Mask>();
        auto* m2 = g->GetComponent<RectMask2D>();
        if ((m && m->enabled()) || (m2 && m2->enabled()))
            if (!LocalPointInRect(t, screenPoint)) return false;
    }
    return true;
}

// The duration is ignored and the tint applies at once. With useAlpha false the present alpha
// stays, so an alpha set by CrossFadeAlpha survives a colour change.
void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    rendererColor_ = {target.r, target.g, target.b, useAlpha ? target.a : rendererColor_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { rendererColor_.a = alpha; }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint) const { return LocalPointInRect(transform(), screenPoint); }

// Alphas multiply through: 0.8 in color, 0.5 in the renderer colour and 0.5 from the canvas groups
// give 0.2. The group alpha leaves red, green and blue as they are.
Color Graphic::EffectiveColor(const UIDrawContext& ctx) const {
    Color c = Mul(color, rendererColor_);
    c.a *= ctx.alpha;
    return c;
}

// The quad is white so that the tint applied in EmitQuads alone decides its colour.
void Graphic::Populate(std::vector<UIQuad>& out) const {
    out.push_back(QuadOf(transform()->rect(), nullptr, {}, Color::white()));
}

void Graphic::Draw(UIDrawContext& ctx) {
    std::vector<UIQuad> quads;
    Populate(quads);
    EmitQuads(ctx, quads);
}

// Changes quads in place. A tint with no alpha returns before the effects run, so ModifyMesh is
// not called for an invisible graphic.
void Graphic::EmitQuads(UIDrawContext& ctx, std::vector<UIQuad>& quads) const {
    if (quads.empty() || !ctx.renderer) return;
    Color tint = EffectiveColor(ctx);
    if (tint.a <= 0) return;
    std::vector<BaseMeshEffect*> effects;
    for (auto* e : gameObject()->GetComponents<BaseMeshEffect>())
        if (e->enabled()) effects.push_back(e);
    if (!effects.empty()) {
        std::vector<UIVertex> verts;
        verts.reserve(quads.size() * 6);
        // Each quad becomes two triangles. Effects run in component order, and a later one sees
        // what an earlier one wrote.
        for (auto& q : quads)
            for (int i : {0, 1, 2, 2, 3, 0}) verts.push_back({q.corners[i], q.tint});
        for (auto* e : effects) e->ModifyMesh(verts);
        // Quads can be read back only while six vertices still stand for each of them. If an
        // effect changed the count, the quads are drawn with the corners and tints they had
        // before.
        if (verts.size() == quads.size() * 6) {
            for (size_t i = 0; i < quads.size(); ++i) {
                const UIVertex* v = &verts[i * 6];
                quads[i].corners[0] = v[0].position;
                quads[i].corners[1] = v[1].position;
                quads[i].corners[2] = v[2].position;
                // The corners were written as 0, 1, 2, 2, 3, 0, so corner 3 sits at index 4, while
                // 3 and 5 repeat corners already read. A quad holds one tint, taken from its first
                // vertex.
                quads[i].corners[3] = v[4].position;
                quads[i].tint = v[0].color;
            }
        }
    }
    const RectTransform* rt = transform();
    for (auto& q : quads) {
        QuadDraw d;
        for (int i = 0; i < 4; ++i) d.corners[static_cast<size_t>(i)] = rt->LocalToWorld(q.corners[i]);
        if (q.texture) q.texture->Realize();
        d.texture = q.texture;
        d.source = q.source;
        // The quad's own tint, white unless an effect coloured it, multiplies the colour shared by
        // the whole graphic.
        d.tint = Mul(q.tint, tint);
        d.material = material.get();
        ctx.renderer->DrawQuad(d);
        ++UI::lastQuadCount;
    }
}

// ---- Image ----

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    if (!s) return;
    // A sprite of 100 pixels per unit maps one pixel to one canvas unit, and one of 200 maps it to
    // half a unit. Zero or less counts as 100, which also avoids dividing by zero.
    float k = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
    RectTransform* rt = transform();
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the size
    // itself.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->size() * k;
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    if (!s) return 0;
    float k = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
    // These types need room for no more than their borders, as the middle stretches. Borders of 10
    // and 20 pixels at 200 pixels per unit ask for 15.
    if (type == Type::Sliced || type == Type::Tiled) return (s->border.left + s->border.right) * k;
    return s->size().x * k;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    if (!s) return 0;
    float k = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
    if (type == Type::Sliced || type == Type::Tiled) return (s->border.bottom + s->border.top) * k;
    return s->size().y * k;
}

bool Image::Raycast(Vector2 screenPoint) const {
    Vector2 local;
    if (!LocalPointInRect(transform(), screenPoint, &local)) return false;
    const Sprite* s = activeSprite();
    // Without a threshold or a picture to look into, the rectangle test alone decides.
    if (alphaHitTestMinimumThreshold <= 0 || !s || !s->texture) return true;
    Rect r = transform()->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    // The point's fraction of the rectangle is carried over to the padded picture: 50 into a width
    // of 200 is 0.25, which in a picture 64 wide is pixel 16 from its left edge.
    float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
    const Rect whole = s->paddedRect();
    const Vector2 at{whole.x + u * whole.width, whole.y + v * whole.height};
    if (s->trimmed() && !s->rect.Contains(at)) return false;  // a cut-off clear pixel
    return s->texture->GetPixelBottomUp(static_cast<int>(at.x), static_cast<int>(at.y)).a >=
           alphaHitTestMinimumThreshold;
}

void Image::Populate(std::vector<UIQuad>& out) const {
    Rect r = transform()->rect();
    const Sprite* s = activeSprite();
    if (!s || !s->texture) {
        out.push_back(QuadOf(r, nullptr, {}, Color::white()));
        return;
    }
    const Texture* tex = s->texture.get();
    Rect src = s->rect;
    // A sprite without borders has nothing to slice and goes on to the single quad below.
    if ((type == Type::Sliced || type == Type::Tiled) && s->hasBorder()) {
        float k = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
        float l = s->border.left * k, rgt = s->border.right * k, b = s->border.bottom * k, t = s->border.top * k;
        // Borders shrink evenly when the rectangle is smaller than they are.
        if (l + rgt > r.width && l + rgt > 0) {
            // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, which leaves the
            // middle column no width.
            float f = r.width / (l + rgt);
            l *= f;
            rgt *= f;
        }
        if (b + t > r.height && b + t > 0) {
            float f = r.height / (b + t);
            b *= f;
            t *= f;
        }
        float xs[4] = {r.x, r.x + l, r.xMax() - rgt, r.xMax()};
        float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
        // The source cuts keep the full borders in pixels even when the drawn ones were shrunk, so
        // a small rectangle shows whole corners at a smaller scale.
        float us[4] = {src.x, src.x + s->border.left, src.xMax() - s->border.right, src.xMax()};
        float vs[4] = {src.y, src.y + s->border.bottom, src.yMax() - s->border.top, src.yMax()};
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix) {
                if (ix == 1 && iy == 1 && !fillCenter) continue;
                float w = xs[ix + 1] - xs[ix], h = ys[iy + 1] - ys[iy];
                if (w <= 0 || h <= 0) continue;
                Rect part{xs[ix], ys[iy], w, h};
                Rect sp{us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]};
                // Borders that cover the whole sprite leave no source pixels for the middle, so
                // that cell is left out.
                if (sp.width <= 0 || sp.height <= 0) continue;
                out.push_back(QuadOf(part, tex, sp, Color::white()));
            }
        return;
    }
    // A trimmed picture is laid out whole and drawn where its pixels are.
    src = s->paddedRect();
    // Shrinks the rectangle to the sprite's ratio and shares the spare room by the pivot. A square
    // sprite in 200 by 100 becomes 100 wide, moved right by 50 when the pivot is at 0.5.
    if (preserveAspect && (type == Type::Simple || type == Type::Filled) && src.height > 0 && r.height > 0) {
        float spriteRatio = src.width / src.height, rectRatio = r.width / r.height;
        Vector2 pivot = transform()->pivot;
        if (rectRatio > spriteRatio) {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        // The cut comes after the aspect fit, so the amount is a fraction of the picture as shown.
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        // Keep the part from the origin edge: along x or y of both rectangles.
        auto cut = [f](float& pos, float& len, float& srcPos, float& srcLen, bool fromEnd) {
            // Both rectangles lose the same fraction, so the picture is cut and not squeezed. For
            // 0.25 of a length of 200 showing 64 pixels, 50 and 16 remain; from the end, the
            // starts move by 150 and 48.
            float keep = len * f, srcKeep = srcLen * f;
            if (fromEnd) {
                pos += len - keep;
                srcPos += srcLen - srcKeep;
            }
            len = keep;
            srcLen = srcKeep;
        };
        if (fillMethod == FillMethod::Horizontal)
            cut(r.x, r.width, src.x, src.width, fillOrigin == static_cast<int>(OriginHorizontal::Right));
        else
            cut(r.y, r.height, src.y, src.height, fillOrigin == static_cast<int>(OriginVertical::Top));
    }
    // By now src may be cut by the fill, and its overlap with the kept pixels can be empty, in
    // which case nothing is drawn.
    if (s->trimmed())
        PushHeldPart(out, r, tex, src, s->rect);
    else
        out.push_back(QuadOf(r, tex, src, Color::white()));
}

// ---- RawImage ----

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = transform();
    rt->anchorMax = rt->anchorMin;
    // The size covers the shown region: a texture 256 wide with a uvRect width of 0.5 becomes 128
    // wide.
    rt->sizeDelta = {texture->width() * uvRect.width, texture->height() * uvRect.height};
}

void RawImage::Populate(std::vector<UIQuad>& out) const {
    Rect r = transform()->rect();
    if (!texture || texture->empty()) {
        out.push_back(QuadOf(r, nullptr, {}, Color::white()));
        return;
    }
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // uvRect is in fractions of the texture, while a quad's source is in pixels.
    Rect src{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    out.push_back(QuadOf(r, texture.get(), src, Color::white()));
}

}  // namespace engine
