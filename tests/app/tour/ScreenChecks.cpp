/*
 * Walks the live objects of the loaded scenes, or those below a given one, and returns a line for
 * each fault, naming the object by its path. Positions are compared in world corners with y
 * growing upwards, and a tap is judged by what a raycast at a control's centre hits first. One
 * function measures the band that header and footer leave free, and its result is meant for the
 * check of what reaches outside a band. Most checks just read the scene; the one for modal layers
 * also steps frames, presses keys and moves the selection, so the screen can change under it.
 */
#include "tests/app/tour/ScreenChecks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderManager.h"

namespace tour {

namespace {

// Covers every loaded scene and includes the roots themselves. Roots about to be destroyed are
// left out with all below them; inactive objects are skipped one by one.
void ForEachObject(const std::function<void(engine::GameObject*)>& fn) {
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (root->IsDestroyRequested()) continue;
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                engine::GameObject* go = t->gameObject();
                if (go->activeInHierarchy()) fn(go);
            });
        }
}

// An object counts as within itself, so a hit on a button's own graphic and one on its label both
// belong to the button. A null object is within nothing.
bool Within(const engine::GameObject* go, const engine::GameObject* ancestor) {
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The right and top edges are already outside: on a screen 100 wide, x = 99.5 is on it and x = 100
// is not.
bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width) &&
           p.y < static_cast<float>(engine::Screen::height);
}

// Calls fn on every active object below root.
void ForEachBelow(const engine::GameObject* root, const std::function<void(engine::GameObject*)>& fn) {
    // The callback's parameter type picks between this overload and the public one. This one hands
    // out game objects, active ones alone, and needs a root that is not null.
    root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
        if (t->gameObject()->activeInHierarchy()) fn(t->gameObject());
    });
}

// A control's centre takes a tap by itself or one of its children; "" when it
// does, else why not. Controls off the screen or clipped away are not checked.
std::string TapAtCentre(engine::GameObject* go) {
    const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
    if (!OnScreen(centre) || !engine::PassesMasks(go, centre)) return "";
    // The first hit is taken as the one that gets the tap. A hit on a child of the control is
    // fine; anything else there covers it, and its path goes into the reason.
    const auto hits = engine::EventSystem::RaycastAll(centre);
    if (hits.empty()) return "nothing takes a tap at its centre";
    if (!Within(hits.front().gameObject, go)) return "under " + PathOf(hits.front().gameObject);
    return "";
}

}  // namespace

// Without an object to start from, every root of every scene is walked. Inactive objects are
// passed on too, so the callback has to filter them itself.
void ForEachBelow(const engine::GameObject* within, const std::function<void(engine::RectTransform*)>& look) {
    if (within) {
        within->transform()->ForEachDescendant(look);
        return;
    }
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!root->IsDestroyRequested()) root->transform()->ForEachDescendant(look);
}

// Corner 0 is the lower left and corner 2 the upper right.
Box BoxOf(const engine::GameObject* go) {
    engine::Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Intersects the box with each enabled mask above it; the object's own mask does not clip it. A
// box from 0 to 500 in a mask from 100 to 400 becomes 100 to 400. Where the two do not meet, the
// edges cross (left 500, right 400), so callers must test for an empty box before using it.
Box VisibleBox(const engine::GameObject* go) {
    Box box = BoxOf(go);
    for (const engine::RectTransform* t = go->transform()->parent(); t; t = t->parent()) {
        const engine::GameObject* g = t->gameObject();
        auto* m = g->GetComponent<engine::Mask>();
        auto* m2 = g->GetComponent<engine::RectMask2D>();
        if (!(m && m->enabled()) && !(m2 && m2->enabled())) continue;
        const Box clip = BoxOf(g);
        box = {std::max(box.left, clip.left), std::max(box.bottom, clip.bottom), std::min(box.right, clip.right),
               std::min(box.top, clip.top)};
    }
    return box;
}

// A graphic also counts as not drawn when the canvas groups around it fade it to nothing, though
// its own colour is opaque.
bool Drawn(const engine::GameObject* go, const engine::Graphic* g) {
    return g && g->enabled() && g->color.a > 0 && engine::CanvasGroup::AlphaFor(go) > 0;
}

// Starts from the full height and lets each drawn part of a bar narrow it. On a screen 1080 high,
// a header reaching down to y = 960 and a footer reaching up to 90 leave 90 to 960. A bar that is
// missing or inactive takes nothing away.
Band FreeBand() {
    Band band{0, static_cast<float>(engine::Screen::height)};
    const auto drawnParts = [](const engine::GameObject* bar, const std::function<void(const Box&)>& fn) {
        if (!bar || !bar->activeInHierarchy()) return;
        ForEachBelow(bar, [&](engine::GameObject* go) {
            if (Drawn(go, go->GetComponent<engine::Graphic>())) fn(BoxOf(go));
        });
    };
    drawnParts(HeaderManager::headerObj.get(), [&](const Box& b) { band.top = std::min(band.top, b.bottom); });
    drawnParts(FooterManager::footerObj.get(), [&](const Box& b) { band.bottom = std::max(band.bottom, b.top); });
    return band;
}

std::vector<std::string> OutsideBand(const engine::GameObject* within, Band band) {
    std::vector<std::string> out;
    if (!within) return out;
    ForEachBelow(within, [&](engine::GameObject* go) {
        auto* text = go->GetComponent<engine::Text>();
        auto* control = go->GetComponent<engine::Selectable>();
        const bool shows = text && !text->text.empty() && Drawn(go, text);
        const bool takes = control && control->enabled() && control->IsInteractable();
        if (!shows && !takes) return;
        // Tested on the unclipped box and before the masks come in: further down, an empty box
        // means the object is clipped away, which is no fault.
        if (takes && BoxOf(go).Empty()) {
            out.push_back(PathOf(go) + ": has no size to tap");
            return;
        }
        const Box box = VisibleBox(go);
        if (box.Empty()) return;
        // Reported as distances down from the top edge, as the screens are laid out.
        const auto down = [](float y) { return std::to_string(std::lround(engine::Screen::height - y)); };
        // Half a unit is allowed for rounding. With a band top of 960 on a screen 1080 high, a box
        // top at 960.4 passes, while one at 961 is reported as 119 down, outside 120.
        if (box.bottom < band.bottom - 0.5f || box.top > band.top + 0.5f)
            out.push_back(PathOf(go) + ": reaches from " + down(box.top) + " to " + down(box.bottom) +
                          " down, outside " + down(band.top) + " to " + down(band.bottom));
    });
    return out;
}

// Compares the height a text needs with the height of its own box. Texts that may overflow
// downwards are skipped, as they are drawn in full even in a box that is too small.
std::vector<std::string> CutTexts(const engine::GameObject* within) {
    std::vector<std::string> out;
    if (!within) return out;
    ForEachBelow(within, [&](engine::GameObject* go) {
        auto* text = go->GetComponent<engine::Text>();
        if (!text || text->text.empty() || !Drawn(go, text) ||
            text->verticalOverflow != engine::VerticalWrapMode::Truncate)
            return;
        // A text that shrinks to fit is judged at the size it took.
        const float need = text->resizeTextForBestFit ? text->layout().preferredHeight() : text->preferredHeight();
        const float room = go->transform()->rect().height;
        if (need > room + 0.5f)
            out.push_back(PathOf(go) + ": needs " + std::to_string(std::lround(need)) + " high, has " +
                          std::to_string(std::lround(room)));
    });
    return out;
}

// Climbs from the object to its root and puts each name in front: "Text", then "Button/Text", then
// "Canvas/Button/Text". A null object gives an empty path.
std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

// Goes by the mark alone, not by names, and looks at the component's own switch and colour. Canvas
// groups and the place on the screen play no part, so a marked slot in a faded group or off the
// screen is listed too.
std::vector<std::string> EmptyPictureSlots() {
    std::vector<std::string> out;
    ForEachObject([&](engine::GameObject* go) {
        if (!go->GetComponent<PictureSlot>()) return;
        if (auto* image = go->GetComponent<engine::Image>())
            if (image->enabled() && image->color.a > 0 && !image->activeSprite()) out.push_back(PathOf(go));
        if (auto* raw = go->GetComponent<engine::RawImage>())
            if (raw->enabled() && raw->color.a > 0 && !raw->texture) out.push_back(PathOf(go));
    });
    return out;
}

// The given object limits which buttons are tested, not what may cover them: the raycast sees the
// whole screen, so a cover from elsewhere is still found.
std::vector<std::string> CoveredButtons(const engine::GameObject* within) {
    std::vector<std::string> out;
    ForEachObject([&](engine::GameObject* go) {
        if (within && !Within(go, within)) return;
        auto* button = go->GetComponent<engine::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) return;
        if (std::string why = TapAtCentre(go); !why.empty()) out.push_back(PathOf(go) + ": " + why);
    });
    return out;
}

// Works in stages: the layer must be on top, then hold the selection, then keep it under every
// arrow key, and last its controls must take a tap. A failure in the first two ends the check,
// since the key walk needs a start inside the layer.
std::vector<std::string> CheckModalLayer(engine::HeadlessDriver& driver, const engine::GameObject* inside) {
    std::vector<std::string> out;
    engine::EventSystem* es = engine::EventSystem::current.get();
    const engine::ModalLayer* top = engine::ModalLayer::Top();
    if (!es) return out;
    // With no object given, having no layer open is no fault and the result is empty.
    if (!top || (inside && !top->Contains(inside))) {
        if (inside)
            out.push_back(PathOf(inside) + ": no modal layer holds it" +
                          (top ? ", " + PathOf(top->gameObject()) + " is on top" : ": keys reach the screen below"));
        return out;
    }
    const std::string name = PathOf(top->gameObject());
    std::vector<engine::GameObject*> controls;
    ForEachBelow(top->gameObject(), [&](engine::GameObject* go) {
        if (engine::ModalLayer::Usable(go)) controls.push_back(go);
    });
    // A layer without usable controls has nothing to select, so it is not blamed for leaving the
    // selection elsewhere.
    if (controls.empty()) return out;
    driver.Step();  // a layer takes the selection by its first frame at the latest
    engine::GameObject* start = es->currentSelectedGameObject();
    if (!top->Contains(start)) {
        out.push_back(name + ": the selection stays outside, on " + (start ? PathOf(start) : "nothing"));
        return out;
    }
    // Every arrow from every control reached so far; a long list is walked far enough to show the way.
    constexpr size_t kMostWalked = 24;
    const std::pair<engine::KeyCode, const char*> arrows[] = {{engine::KeyCode::UpArrow, "Up"},
                                                              {engine::KeyCode::DownArrow, "Down"},
                                                              {engine::KeyCode::LeftArrow, "Left"},
                                                              {engine::KeyCode::RightArrow, "Right"}};
    // Serves as both the queue and the record of what was seen. If Down from A selects B, the list
    // becomes A, B, and B's arrows are tried next. It grows during the loop, which is why the loop
    // goes by index: an iterator would not survive the growth.
    std::vector<engine::GameObject*> reached = {start};
    for (size_t i = 0; i < reached.size() && i < kMostWalked; ++i)
        for (const auto& [key, label] : arrows) {
            // The press before may have moved the selection, so it is put back for each arrow.
            es->SetSelectedGameObject(reached[i]);
            driver.PressKey(key);
            engine::GameObject* now = es->currentSelectedGameObject();
            // An object outside the layer is reported but not queued, so the walk goes on from
            // controls inside it.
            if (!top->Contains(now)) {
                out.push_back(name + ": " + label + " from " + PathOf(reached[i]) + " selects " +
                              (now ? PathOf(now) : "nothing") + " outside the layer");
            } else if (engine::ModalLayer::Usable(now) &&
                       std::find(reached.begin(), reached.end(), now) == reached.end()) {
                reached.push_back(now);
            }
        }
    // Under the limit, the walk has tried every control it reached, so one not in the list cannot
    // be reached by arrows. At 24 or more it may have stopped early, and a missing control would
    // prove nothing.
    if (reached.size() < kMostWalked)
        for (engine::GameObject* go : controls)
            if (std::find(reached.begin(), reached.end(), go) == reached.end())
                out.push_back(PathOf(go) + ": no key leads to it from " + PathOf(start));
    for (engine::GameObject* go : controls)
        if (std::string why = TapAtCentre(go); !why.empty()) out.push_back(PathOf(go) + ": " + why);
    // Undoes the walk's moves, so the caller finds the selection where the layer had put it.
    es->SetSelectedGameObject(start);
    return out;
}

// Finds usable buttons outside the layer whose centre lies within its box and still takes the tap
// there. The box includes its edges and is read once, before the walk.
std::vector<std::string> ButtonsAboveLayer(const engine::GameObject* layer) {
    std::vector<std::string> out;
    if (!layer) return out;
    engine::Vector2 corners[4];
    layer->transform()->GetWorldCorners(corners);
    auto inside = [&](engine::Vector2 p) {
        return p.x >= corners[0].x && p.x <= corners[2].x && p.y >= corners[0].y && p.y <= corners[2].y;
    };
    ForEachObject([&](engine::GameObject* go) {
        if (Within(go, layer)) return;
        auto* button = go->GetComponent<engine::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) return;
        const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
        if (!OnScreen(centre) || !inside(centre) || !engine::PassesMasks(go, centre)) return;
        const auto hits = engine::EventSystem::RaycastAll(centre);
        // No hit, or a hit on something else, means the button is covered at that point, as it
        // should be under a layer.
        if (!hits.empty() && Within(hits.front().gameObject, go))
            out.push_back(PathOf(go) + ": above " + PathOf(layer));
    });
    return out;
}

}  // namespace tour
