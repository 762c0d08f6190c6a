/*
 * Makes the widget nodes shared by the notice board and present box layers, and keeps a layer with
 * an open panel above the other. The node functions only describe widgets; a scene builder turns
 * them into objects and binds to them by path. After that, AddRaiseWhileOpen puts a component on
 * the canvas root, which looks at the panels every frame and sets the canvas's sorting order from
 * them.
 */
#include "game/economy/NoticePresentScenes.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/screens/ScreenWidgets.h"

namespace economy {

void RegisterNoticePresentScenes() {
    RegisterNoticeBoardScene();
    RegisterPresentBoxScene();
}

namespace overlay {

using namespace screens::nodes;
using namespace screens::palette;

ui::Node UnreadMark(std::string name, ui::Place place) {
    constexpr engine::Color kMarkRed{0.86f, 0.22f, 0.25f};
    return Box(std::move(name), place, kMarkRed,
               {Label("Text", {ui::Anchor::Fill}, "!", 30, kText, engine::TextAnchor::MiddleCenter)});
}

ui::Node Tab(const char* name, float x, const std::string& caption) {
    ui::Node tab = TextButton(name, At({x, -110}, {340, 80}), caption, kRow, 32);
    // The bar is a child of the tab, so it is reached as the tab's path plus "/OnImage" and can be
    // switched apart from the tab itself.
    tab.children.push_back(Box("OnImage", At({0, -72}, {340, 8}), kAccent));
    return tab;
}

ui::Node ScrollList(const char* name, ui::Place place, float spacing, bool centre) {
    return {.name = name,
            .place = place,
            .image = ui::ImageSpec{.color = kTrack},
            .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{}},
            .children = {{.name = "Content",
                          .place = {ui::Anchor::TopWide, {0, 0}, {-40, 0}},
                          .parts = {ui::LayoutPart{.vertical = true,
                                                   .spacing = spacing,
                                                   .expandWidth = !centre,
                                                   .expandHeight = false,
                                                   .controlWidth = !centre},
                                    ui::SizeFitterPart{}}}}};
}

ui::Node Canvas(const char* name, int sortingOrder, const char* button, float x, const std::string& caption,
                std::vector<ui::Node> panels) {
    ui::Node open = TextButton(button, At({x, -25}, {260, 100}), caption, kButton);
    open.children.push_back(UnreadMark("Mark", At({220, 16}, {52, 52})));
    // The button goes in before the panels, so an open panel lies over it.
    panels.insert(panels.begin(), std::move(open));
    return {.name = name,
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = sortingOrder}},
            .children = std::move(panels)};
}

void OnClick(const ui::Binder& bind, const char* path, std::function<void()> fn) {
    // A path without a button is passed over silently, and the handler is dropped.
    if (auto* b = bind.Get<engine::Button>(path)) b->onClick.AddListener(std::move(fn));
}

void RaiseWhileOpen::LateUpdate() {
    if (!canvas) return;
    const bool open = std::any_of(panels.begin(), panels.end(), [](const auto& p) { return p && p->activeSelf(); });
    // Set from the base order each time, not added to the current one, so the raise cannot pile
    // up: a base of 72 becomes 77 while a panel is open and 72 again once all are closed.
    canvas->sortingOrder = baseOrder + (open ? kRaise : 0);
}

void AddRaiseWhileOpen(const ui::Binder& bind, std::vector<engine::GameObject*> panels) {
    engine::GameObject* root = bind.root();
    auto* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    auto* raise = root->AddComponent<RaiseWhileOpen>();
    raise->canvas = canvas;
    // The base is read before the component's first LateUpdate can raise it. A null panel may be
    // handed in and counts as closed.
    raise->baseOrder = canvas->sortingOrder;
    for (engine::GameObject* p : panels) raise->panels.emplace_back(p);
}

}  // namespace overlay

}  // namespace economy
