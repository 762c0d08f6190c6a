#include "tests/app/tour/LayoutChecks.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/LineBreaker.h"
#include "engine/gfx/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderManager.h"
#include "tests/app/tour/ScreenChecks.h"

namespace tour {

namespace {

bool Within(const engine::GameObject* go, const engine::GameObject* ancestor) {
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

bool InBars(const engine::GameObject* go) {
    return Within(go, HeaderManager::headerObj.get()) || Within(go, FooterManager::footerObj.get());
}

// The roots to look below: `within`, or every scene root (the bars' only when asked).
std::vector<engine::GameObject*> Roots(const engine::GameObject* within, bool bars) {
    std::vector<engine::GameObject*> roots;
    if (within) {
        if (bars || !InBars(within)) roots.push_back(const_cast<engine::GameObject*>(within));
        return roots;
    }
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (!root->IsDestroyRequested() && root->activeInHierarchy() && (bars || !InBars(root)))
                roots.push_back(root);
    return roots;
}

// The place in the drawing order of the root canvas that draws go; -1 when none does.
int DrawnAt(const engine::GameObject* go) {
    const engine::Canvas* canvas = nullptr;
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) canvas = c;
    const auto order = engine::Canvas::SortedRootCanvases();
    const auto it = std::find(order.begin(), order.end(), canvas);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The room the bars leave to what root draws: a bar drawn below it (a layer over the bars) covers nothing of it.
Band RoomFor(const engine::GameObject* root, Band band) {
    const int at = DrawnAt(root);
    if (at > DrawnAt(HeaderManager::headerObj.get())) band.top = static_cast<float>(engine::Screen::height);
    if (at > DrawnAt(FooterManager::footerObj.get())) band.bottom = 0;
    return band;
}

std::string Quoted(const std::u32string& cps, size_t from, size_t to) {
    std::string out = "\"";
    for (size_t i = from; i < to && i < cps.size(); ++i) engine::Utf8::Append(out, cps[i]);
    return out + "\"";
}

std::string Units(float v) { return std::to_string(std::lround(v)); }

// The faults of one text: its lines against its box, its masks and the places a line may end.
void CheckText(engine::GameObject* go, const engine::Text& text, std::vector<std::string>& out) {
    const engine::TextLayout& layout = text.layout();
    const float width = go->transform()->rect().width;
    if (width < 1 || layout.lines().empty()) return;
    const std::u32string cps = engine::Utf8::Decode(layout.plainText()).text;
    const Box box = BoxOf(go), seen = VisibleBox(go);
    const float scale = (box.right - box.left) / width;
    const std::vector<engine::LineBreaker::Break> breaks = engine::LineBreaker::Compute(cps);
    const std::string path = PathOf(go) + ": ";
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        const engine::LaidLine& line = layout.lines()[i];
        const std::string shown = Quoted(cps, line.startChar, line.endChar);
        if (line.x < -0.5f || line.x + line.width > width + 0.5f) {
            out.push_back(path + shown + " needs " + Units(line.width) + " wide, has " + Units(width));
            continue;
        }
        const float left = box.left + line.x * scale, right = left + line.width * scale;
        if (!seen.Empty() && seen.right > left && seen.left < right) {
            if (left < seen.left - 0.5f) out.push_back(path + shown + " is cut at the left");
            // A running line wider than its view too: at every moment one of its sides is cut.
            if (right > seen.right + 0.5f) out.push_back(path + shown + " is cut at the right");
        }
        // A line that its paragraph goes on after ends where a word ends.
        const size_t end = line.endChar;
        if (i + 1 < layout.lines().size() && layout.lines()[i + 1].startChar == end && end > 0 &&
            breaks[end - 1] != engine::LineBreaker::Break::Allow && breaks[end - 1] != engine::LineBreaker::Break::Must)
            out.push_back(path + "wraps inside a word: " + Quoted(cps, line.startChar, end) + " / " +
                          Quoted(cps, end, layout.lines()[i + 1].endChar));
    }
}

}  // namespace

// Every list that scrolls up or down and whose view reaches under a bar: its rows scroll there.
void ViewsUnderBars(engine::GameObject* root, Band band, std::vector<std::string>& out) {
    root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        auto* list = go->activeInHierarchy() ? go->GetComponent<engine::ScrollRect>() : nullptr;
        if (!list || !list->enabled() || !list->vertical) return;
        const Box view = VisibleBox(list->viewport ? list->viewport->gameObject() : go);
        if (!view.Empty() && (view.bottom < band.bottom - 0.5f || view.top > band.top + 0.5f))
            out.push_back(PathOf(go) + ": its rows scroll from " + Units(engine::Screen::height - view.top) + " to " +
                          Units(engine::Screen::height - view.bottom) + " down, under a bar");
    });
}

std::vector<std::string> UnderTheBars(const engine::GameObject* within) {
    std::vector<std::string> out;
    const Band band = FreeBand();
    for (engine::GameObject* root : Roots(within, false)) {
        const Band room = RoomFor(root, band);
        for (std::string& f : OutsideBand(root, room)) out.push_back(std::move(f));
        ViewsUnderBars(root, room, out);
    }
    return out;
}

std::vector<std::string> TextsCutOrSplit(const engine::GameObject* within) {
    std::vector<std::string> out;
    for (engine::GameObject* root : Roots(within, true))
        root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
            engine::GameObject* go = t->gameObject();
            auto* text = go->activeInHierarchy() ? go->GetComponent<engine::Text>() : nullptr;
            if (text && !text->text.empty() && Drawn(go, text)) CheckText(go, *text, out);
        });
    return out;
}

std::vector<std::string> LayoutFaults(const engine::GameObject* within) {
    std::vector<std::string> out = UnderTheBars(within);
    for (std::string& f : TextsCutOrSplit(within)) out.push_back(std::move(f));
    for (engine::GameObject* root : Roots(within, true))
        for (std::string& f : CutTexts(root)) out.push_back(std::move(f));
    return out;
}

}  // namespace tour
