#include "engine/gfx/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/gfx/BandWorkers.h"

namespace engine {

namespace {

Rasterizer::Rows Union(Rasterizer::Rows a, Rasterizer::Rows b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.from, b.from), std::max(a.to, b.to)};
}

// Bands smaller than this many pixels cost more to hand over than they save.
constexpr long kBandPixels = 1 << 15;

}  // namespace

bool SoftwareRenderer::Op::operator==(const Op& o) const {
    return quad.corners == o.quad.corners && quad.texture == o.quad.texture && quad.source == o.quad.source &&
           quad.tint == o.quad.tint && quad.material == o.quad.material && clip == o.clip &&
           textureRevision == o.textureRevision && materialStamp == o.materialStamp;
}

SoftwareRenderer::SoftwareRenderer() : target_(std::make_shared<Texture>()) { target_->name = "Frame"; }

SoftwareRenderer::SoftwareRenderer(std::shared_ptr<RenderTexture> target)
    : target_(target ? std::shared_ptr<Texture>(std::move(target)) : std::make_shared<Texture>()), kept_(false) {}

SoftwareRenderer::~SoftwareRenderer() { Draw(); }

void SoftwareRenderer::BeginFrame(int width, int height, Color clear) {
    // Quads of a frame never read are dropped: this one covers them.
    ops_.clear();
    holds_.clear();
    ResetClips(std::max(0, width), std::max(0, height));
    clear_ = clear;
    if (!kept_) {
        if (target_->width() != width_ || target_->height() != height_)
            target_->Resize(width_, height_, clear);
        else
            target_->Fill(clear);
        return;
    }
    changed_ = {};
    drawn_ = 0;
    pending_ = true;
}

void SoftwareRenderer::DrawQuad(const QuadDraw& q) {
    if (!kept_) return Rasterizer::DrawQuad(*target_, q, currentClip(), rowScratch_);
    Op op{q, currentClip(), 0, 0, Rasterizer::RowsOf(q, currentClip(), height_)};
    // A picture or material that no shared pointer owns may be gone by the
    // time the frame is read: what is kept is drawn while it is still there.
    bool owned = true;
    if (q.texture) {
        op.textureRevision = q.texture->revision();
        auto held = q.texture->weak_from_this().lock();
        owned = held != nullptr;
        if (held) holds_.push_back(std::move(held));
    }
    if (q.material) {
        op.materialStamp = q.material->Stamp();
        auto held = q.material->weak_from_this().lock();
        owned = owned && held;
        if (held) holds_.push_back(std::move(held));
    }
    ops_.push_back(op);
    pending_ = true;
    if (!owned) Draw();
}

const Texture& SoftwareRenderer::frame() const {
    Draw();
    return *target_;
}

Texture& SoftwareRenderer::mutableFrame() {
    Draw();
    shownValid_ = false;
    return *target_;
}

Rasterizer::Rows SoftwareRenderer::changedRows() const {
    Draw();
    return changed_;
}

long SoftwareRenderer::drawnQuads() const {
    Draw();
    return drawn_;
}

// The rows where the quads now differ from those that made the pixels: a
// pixel outside them is drawn by the same quads, in the same order, either way.
Rasterizer::Rows SoftwareRenderer::Damage() const {
    const int H = height_;
    const bool same = shownValid_ && shownWidth_ == width_ && shownHeight_ == H && shownClear_ == clear_ &&
                      target_->revision() == shownRevision_ && target_->width() == width_ && target_->height() == H &&
                      target_->format() == PixelFormat::Rgba8;
    if (!same) {
        shownValid_ = false;
        return {0, H};
    }
    const size_t n = ops_.size(), m = shown_.size();
    size_t head = 0, tail = 0;
    while (head < n && head < m && ops_[head] == shown_[head]) ++head;
    while (tail < n - head && tail < m - head && ops_[n - 1 - tail] == shown_[m - 1 - tail]) ++tail;
    Rasterizer::Rows damage;
    for (size_t k = head; k < n - tail; ++k) damage = Union(damage, ops_[k].rows);
    for (size_t k = head; k < m - tail; ++k) damage = Union(damage, shown_[k].rows);
    return damage;
}

void SoftwareRenderer::Draw() const {
    if (!pending_ || !target_) return;
    pending_ = false;
    if (target_->width() != width_ || target_->height() != height_ || target_->format() != PixelFormat::Rgba8) {
        target_->Resize(width_, height_, clear_);
        shownValid_ = false;
    }
    const Rasterizer::Rows damage = Damage();
    if (!damage.empty()) {
        Raster(damage);
        target_->MarkChanged();
    }
    changed_ = Union(changed_, damage);
    shown_ = ops_;
    shownValid_ = true;
    shownWidth_ = width_;
    shownHeight_ = height_;
    shownClear_ = clear_;
    shownRevision_ = target_->revision();
    holds_.clear();
}

void SoftwareRenderer::Raster(Rasterizer::Rows damage) const {
    // Quads only added since the pixels were made go on top of them; the
    // quads under them are not drawn again (a picture no shared pointer owns
    // was drawn when it came and may be gone).
    const size_t m = shown_.size();
    const bool onTop = shownValid_ && m <= ops_.size() && std::equal(shown_.begin(), shown_.end(), ops_.begin());
    // An opaque picture over the whole frame hides what came before it and the clear colour.
    size_t first = onTop ? m : 0;
    bool clear = !onTop;
    for (size_t k = ops_.size(); k-- > first;)
        if (Rasterizer::Overwrites(ops_[k].quad, ops_[k].clip, width_, height_)) {
            first = k;
            clear = false;
            break;
        }
    for (size_t k = first; k < ops_.size(); ++k)
        if (std::max(ops_[k].rows.from, damage.from) < std::min(ops_[k].rows.to, damage.to)) ++drawn_;

    const long pixels = static_cast<long>(damage.to - damage.from) * width_;
    const int bands = static_cast<int>(
        std::clamp(pixels / kBandPixels, 1L, static_cast<long>(std::min(mostBands_, BandWorkers::Width()))));
    if (scratch_.size() < static_cast<size_t>(bands)) scratch_.resize(static_cast<size_t>(bands));
    const uint8_t fill[4] = {static_cast<uint8_t>(std::lround(Clamp01(clear_.r) * 255.0f)),
                             static_cast<uint8_t>(std::lround(Clamp01(clear_.g) * 255.0f)),
                             static_cast<uint8_t>(std::lround(Clamp01(clear_.b) * 255.0f)),
                             static_cast<uint8_t>(std::lround(Clamp01(clear_.a) * 255.0f))};
    Texture& target = *target_;
    uint8_t* pixels0 = target.pixels().data();
    const int rows = damage.to - damage.from;
    BandWorkers::Run(bands, [&](int b) {
        const Rasterizer::Rows band{damage.from + rows * b / bands, damage.from + rows * (b + 1) / bands};
        if (band.empty()) return;
        if (clear)
            Rasterizer::FillPixels(pixels0 + static_cast<size_t>(height_ - band.to) * width_ * 4,
                                   static_cast<size_t>(band.to - band.from) * width_, fill);
        for (size_t k = first; k < ops_.size(); ++k) {
            const Op& op = ops_[k];
            if (std::max(op.rows.from, band.from) < std::min(op.rows.to, band.to))
                Rasterizer::DrawQuadRows(target, op.quad, op.clip, band, scratch_[static_cast<size_t>(b)]);
        }
    });
}

}  // namespace engine
