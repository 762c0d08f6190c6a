#pragma once
// What the explorer reads off the object tree: where the player is (the
// active scene and the pop-up over it), which controls take a tap now, a
// path that finds a control again once its screen was built anew, and the
// stand-in text of a screen that is not built.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace explorer {

// The text a stand-in screen shows.
constexpr const char* kPlaceholderText = "This screen is not built yet.";

// The active scene and the pop-up on top of it (empty when none), named by
// the pop-up's root object; `layer` is that object.
struct Where {
    std::string scene;
    std::string popup;
    engine::GameObject* layer = nullptr;
    std::string Key() const { return popup.empty() ? scene : scene + " > " + popup; }
};

// The pop-up on top: the common dialog's shown panel; else the layer over
// the middle of the screen that lies over controls of the screen beneath
// (a modal shade takes their taps): of the objects above the one hit
// there, the outermost below its root that does, else the root.
Where WhereNow();

// "Root/child/.../name" from a scene root; a name that several siblings (or
// roots) share is followed by "#<k>", its place among them.
std::string PathOf(const engine::GameObject* go);
// The object at such a path, when it is there and shown.
engine::GameObject* Resolve(const std::string& path);

// Every shown, enabled, interactable control (or picture) below `within`
// (everywhere when null) whose centre takes a tap, in tree order: the ones a player can tap now.
std::vector<engine::GameObject*> TappableControls(const engine::GameObject* within);

// A picture that takes taps by a click handler rather than as a control (a banner): what it
// leads to may change with the picture it shows.
bool IsPicture(const engine::GameObject* go);

// Nothing on the screen takes a tap: it goes on by itself (a download, a hand-over).
bool NothingToTap();

// Whether the object belongs to the objects kept across scenes (the bars, the dialog).
bool IsKept(const engine::GameObject* go);

// The paths of the shown texts that say their screen is a stand-in.
std::vector<std::string> PlaceholderTexts();

}  // namespace explorer
