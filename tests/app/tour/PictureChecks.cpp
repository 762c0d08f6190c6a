#include "tests/app/tour/PictureChecks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/PictureSlot.h"
#include "tests/app/tour/ScreenChecks.h"

namespace tour {

namespace {

constexpr std::array<const char*, 10> kPictureWords = {"image", "icon",   "picture", "thumbnail", "thumnail",
                                                       "thumb", "banner", "photo",   "jacket",    "portrait"};
constexpr int kSamples = 9;  // a grid of kSamples x kSamples pixels decides a plain fill
constexpr float kSameColour = 0.02f;
// A plain square this big on its own, with nothing drawn in it, stands where an icon belongs.
constexpr float kSmallestIcon = 24, kLargestIcon = 240, kSquareish = 1.25f;
constexpr float kBar = 4;  // an image this many times longer than it is high (or the other way) is a bar
constexpr float kOpaque = 0.9f;  // a see-through fill is a highlight laid over something

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool Drawn(const engine::GameObject* go, const engine::Graphic* g) {
    return g && g->enabled() && g->color.a > 0 && engine::CanvasGroup::AlphaFor(go) > 0;
}

// Some of the slot lies on the screen and outside every mask that clips it.
bool OnScreen(const engine::GameObject* go) {
    engine::Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    if (c[2].x <= 0 || c[2].y <= 0 || c[0].x >= static_cast<float>(engine::Screen::width) ||
        c[0].y >= static_cast<float>(engine::Screen::height) || c[0].x >= c[2].x || c[0].y >= c[2].y)
        return false;
    const engine::Vector2 centre{std::clamp((c[0].x + c[2].x) / 2, 0.0f, engine::Screen::width - 1.0f),
                                 std::clamp((c[0].y + c[2].y) / 2, 0.0f, engine::Screen::height - 1.0f)};
    return engine::PassesMasks(go, centre);
}

// "" when the image shows a picture, else why it is blank.
std::string WhyBlank(const engine::GameObject* go) {
    if (auto* image = go->GetComponent<engine::Image>(); Drawn(go, image)) {
        const engine::Sprite* sprite = image->activeSprite();
        if (!sprite) return "no picture";
        if (PlainFill(*sprite)) return "a plain fill for a picture";
        return "";
    }
    if (auto* raw = go->GetComponent<engine::RawImage>(); Drawn(go, raw) && !raw->texture) return "no picture";
    return "";
}

// Some drawn image below go (not go itself) shows a real picture: go is its frame.
bool HoldsAPicture(engine::GameObject* go) {
    bool found = false;
    go->transform()->ForEachDescendant(
        [&](engine::RectTransform* t) {
        engine::GameObject* child = t->gameObject();
        if (found || !child->activeInHierarchy()) return;
        if (auto* image = child->GetComponent<engine::Image>(); Drawn(child, image) && image->activeSprite())
            found = !PlainFill(*image->activeSprite());
        if (auto* raw = child->GetComponent<engine::RawImage>(); Drawn(child, raw) && raw->texture) found = true;
        },
        false);
    return found;
}

bool HasDrawnChild(const engine::GameObject* go) {
    for (engine::RectTransform* c : go->transform()->children()) {
        const engine::GameObject* child = c->gameObject();
        if (child->activeInHierarchy() && (Drawn(child, child->GetComponent<engine::Graphic>()))) return true;
    }
    return false;
}

// A badge that says what it means in a text of its own ("!", "NEW").
bool Labelled(const engine::GameObject* go) {
    for (engine::RectTransform* c : go->transform()->children()) {
        const engine::GameObject* child = c->gameObject();
        auto* text = child->GetComponent<engine::Text>();
        if (child->activeInHierarchy() && Drawn(child, text) && !text->text.empty()) return true;
    }
    return false;
}

engine::Vector2 SizeOf(const engine::GameObject* go) {
    engine::Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    return {c[2].x - c[0].x, c[2].y - c[0].y};
}

// A control's own graphic (its target, a toggle's mark, a slider's handle) or a mask is the control's
// look, not a picture.
bool PartOfAControl(const engine::GameObject* go) {
    if (go->GetComponent<engine::Selectable>() || go->GetComponent<engine::Mask>()) return true;
    for (const engine::RectTransform* t = go->transform()->parent(); t; t = t->parent()) {
        const engine::GameObject* above = t->gameObject();
        if (auto* toggle = above->GetComponent<engine::Toggle>();
            toggle && toggle->graphic && toggle->graphic->gameObject() == go)
            return true;
        if (auto* control = above->GetComponent<engine::Selectable>();
            control && control->targetGraphic && control->targetGraphic->gameObject() == go)
            return true;
        if (auto* slider = above->GetComponent<engine::Slider>();
            slider && slider->handleRect && slider->handleRect->gameObject() == go)
            return true;
    }
    return false;
}

// An opaque plain square on its own, of an icon's size.
bool LooksLikeAnIcon(const engine::GameObject* go) {
    const auto* graphic = go->GetComponent<engine::Graphic>();
    if (!graphic || graphic->color.a < kOpaque) return false;
    const auto [w, h] = SizeOf(go);
    if (w < kSmallestIcon || h < kSmallestIcon || w > kLargestIcon || h > kLargestIcon || w > kSquareish * h ||
        h > kSquareish * w)
        return false;
    return !HasDrawnChild(go);
}

// Whether the object stands where a picture belongs.
bool PictureSlotAt(engine::GameObject* go) {
    if (go->GetComponent<PictureSlot>()) return true;
    if (PartOfAControl(go)) return false;
    const auto [w, h] = SizeOf(go);
    const bool bar = w > kBar * h || h > kBar * w;
    return (NamesAPicture(go->name) && !bar) || LooksLikeAnIcon(go);
}

constexpr float kCardPicture = 0.125f;  // a picture this share of its card's area is the card's own
constexpr float kSameSize = 1;

// The card's own picture slot (one of its descendants), or null.
engine::GameObject* CardPicture(engine::GameObject* card) {
    // A plain value: clang does not let a lambda capture a structured binding.
    const engine::Vector2 cardSize = SizeOf(card);
    const float cardArea = cardSize.x * cardSize.y;
    engine::GameObject* found = nullptr;
    card->transform()->ForEachDescendant(
        [&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        if (found || !go->activeInHierarchy() || !PictureSlotAt(go) || Labelled(go)) return;
        const auto [w, h] = SizeOf(go);
        if (w * h >= kCardPicture * cardArea) found = go;
        },
        false);
    return found;
}

// A panel of its own, smaller than half the screen, with something in it: a layer or a bare image is no card.
bool IsACard(const engine::GameObject* go) {
    if (!go->activeInHierarchy() || go->transform()->childCount() == 0 || !OnScreen(go)) return false;
    const auto* panel = go->GetComponent<engine::Graphic>();
    if (!Drawn(go, panel) || panel->color.a < kOpaque) return false;
    const auto [w, h] = SizeOf(go);
    return w * h <= 0.5f * static_cast<float>(engine::Screen::width * engine::Screen::height);
}

// Cards side by side of one size: one without the picture its twin shows has a slot missing.
void LookAtTwins(engine::GameObject* parent, std::vector<std::string>& out) {
    std::vector<engine::GameObject*> cards;
    for (engine::RectTransform* c : parent->transform()->children()) {
        engine::GameObject* go = c->gameObject();
        if (IsACard(go)) cards.push_back(go);
    }
    for (engine::GameObject* card : cards) {
        if (CardPicture(card)) continue;
        for (engine::GameObject* twin : cards) {
            const auto [w, h] = SizeOf(card);
            const auto [tw, th] = SizeOf(twin);
            if (twin == card || std::abs(w - tw) > kSameSize || std::abs(h - th) > kSameSize) continue;
            if (engine::GameObject* picture = CardPicture(twin)) {
                out.push_back(PathOf(card) + ": no picture where " + PathOf(picture) + " shows one");
                break;
            }
        }
    }
}

}  // namespace

bool NamesAPicture(const std::string& name) {
    const std::string lower = Lower(name);
    return std::any_of(kPictureWords.begin(), kPictureWords.end(),
                       [&](const char* word) { return lower.find(word) != std::string::npos; });
}

bool PlainFill(const engine::Sprite& sprite) {
    if (!sprite.texture || sprite.rect.width < 1 || sprite.rect.height < 1) return true;
    const engine::Texture& t = *sprite.texture;
    const auto at = [&](int i, int j) {
        const int x = static_cast<int>(sprite.rect.x + (sprite.rect.width - 1) * i / (kSamples - 1));
        const int y = static_cast<int>(sprite.rect.y + (sprite.rect.height - 1) * j / (kSamples - 1));
        return t.GetPixelBottomUp(x, y);
    };
    const engine::Color first = at(0, 0);
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            const engine::Color c = at(i, j);
            if (std::abs(c.r - first.r) > kSameColour || std::abs(c.g - first.g) > kSameColour ||
                std::abs(c.b - first.b) > kSameColour || std::abs(c.a - first.a) > kSameColour)
                return false;
        }
    return true;
}

std::vector<std::string> BlankPictures(const engine::GameObject* within) {
    std::vector<std::string> out;
    const auto look = [&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroyRequested()) return;
        LookAtTwins(go, out);
        if (!PictureSlotAt(go) || !OnScreen(go)) return;
        if (std::string why = WhyBlank(go); !why.empty() && !HoldsAPicture(go) && !Labelled(go))
            out.push_back(PathOf(go) + ": " + why);
    };
    ForEachBelow(within, look);
    return out;
}

}  // namespace tour
