#pragma once
// Widgets the album screens share: a tab strip whose tabs are "Tab" + index
// (each with "OFF", "ON", "Text" and the badge "Icon"), wired to a
// TabManager, and a vertical list view whose "Content" stacks its rows.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTree.h"

class TabManager;

namespace album_widgets {

// The album screens' captions.
constexpr const char* kLabels = "Album";

// The first name of character `no` ("Character 3" when the records do not name it).
std::string CharacterTabCaption(int no);

engine::ui::Node TabStrip(std::string name, engine::ui::Place place, const std::vector<std::string>& captions,
                          float tabWidth, float gap = 12);
// Adds the strip's TabManager (call inside the build scope, before `tabNo`
// is set) and makes each tab's button select its tab.
TabManager* AddTabs(engine::GameObject* strip, int count);
// Finds the objects of a built screen by their full paths (canvas first).
class ScreenBinder {
public:
    explicit ScreenBinder(engine::GameObject* canvas) : bind_(canvas) {}
    engine::GameObject* Object(const std::string& path) const { return bind_.Object(Rel(path)); }
    template <class T>
    T* Get(const std::string& path) const {
        return bind_.Get<T>(Rel(path));
    }

private:
    static std::string Rel(const std::string& path) {
        const size_t slash = path.find('/');
        return slash == std::string::npos ? std::string() : path.substr(slash + 1);
    }
    engine::ui::Binder bind_;
};

// Takes every row off `content` at once (so layouts and sibling positions
// see only the new rows) and destroys them at the end of the frame.
void DestroyRows(engine::GameObject* content);

// The full-screen still viewer "CGView" (hidden): the outgoing picture
// "cgimage_prev" under the picture "cgimage", the control `control` over the
// whole picture, then `over`. The viewer is a modal layer: its control takes
// the selection and the taps while it is up (the screen reads which input
// goes on and which closes) and the selection goes back on close.
engine::ui::Node StillViewer(const std::string& control, std::vector<engine::ui::Node> over = {});

engine::ui::Node ListView(std::string name, engine::ui::Place place, float spacing = 16);

}  // namespace album_widgets
