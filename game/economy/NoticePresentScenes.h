#pragma once
// The notice board "Info" and the present box "Mail": overlays with their
// own canvas, loaded on their own or over the screen that carries them,
// and the widget nodes the two share.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetTree.h"

namespace economy {

void RegisterNoticeBoardScene();
void RegisterPresentBoxScene();
void RegisterNoticePresentScenes();

namespace overlay {

namespace ui = engine::ui;

// A red "!" badge: the unread and unreceived marks.
ui::Node UnreadMark(std::string name, ui::Place place);
// A list tab with its selected-state bar "OnImage".
ui::Node Tab(const char* name, float x, const std::string& caption);
// A clipped vertical scroll view whose "Content" fits its rows; centred
// rows keep their own widths, others take the content's.
ui::Node ScrollList(const char* name, ui::Place place, float spacing, bool centre);
// The overlay's canvas (no background) with its opening button and mark at x
// in the header's free left part.
ui::Node Canvas(const char* name, int sortingOrder, const char* button, float x, const std::string& caption,
                std::vector<ui::Node> panels);
void OnClick(const ui::Binder& bind, const char* path, std::function<void()> fn);

// Both layers lie over the same screens, each with its own sorting order; the
// one with an open panel goes over the other so that panel covers the other's
// button.
class RaiseWhileOpen : public engine::MonoBehaviour {
public:
    static constexpr int kRaise = 5;
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::GameObject>> panels;
    int baseOrder = 0;

protected:
    void LateUpdate() override;
};
void AddRaiseWhileOpen(const ui::Binder& bind, std::vector<engine::GameObject*> panels);

}  // namespace overlay

}  // namespace economy
