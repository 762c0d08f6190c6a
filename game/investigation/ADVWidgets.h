#pragma once
// What the investigation widgets share: the label callback, making a widget
// from its template "Prefab/ADV/<class name>", and deleting children by name.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class SpriteAtlasManager;

namespace investigation {

using OnClickSelection = std::function<void(const std::string& label)>;

inline constexpr const char* kTemplatePrefix = "Prefab/ADV/";

// The template's object under parent, named `name`; null (logged) when the
// template is missing. Registers the widget templates first.
engine::GameObject* CreateWidget(const std::string& templateName, engine::GameObject* parent, const std::string& name);

// Destroys every live child of parent whose name passes `match`.
void DestroyChildren(engine::GameObject* parent, const std::function<bool(const std::string&)>& match);

// The gate rule of a tapped widget: refused (logged) while its class's gate
// is closed; taken (gate closed, logged) when it has a callback to report to.
bool TakeTap(bool& gate, const std::string& label, bool hasCallback);

// The widget's hidden label: "name\nlabel" in its first text, shown only
// with the debug look.
void SetDebugLabel(engine::GameObject* widget, const std::string& name, const std::string& label, bool isDebug);

// The reference size of the canvas scaler on obj or above it (1920 x 1080 without one).
engine::Vector2 ReferenceSize(engine::GameObject* obj);

// Sets the local x and y of a rectangle (its anchored position), z 0.
void SetLocal(engine::GameObject* go, engine::Vector2 position);
void SetSize(engine::GameObject* go, engine::Vector2 size);

// Sets the arrow keys of every control of the touch layer to the nearest
// other one in each direction, among the layer's controls and the scene's
// place-move, item-list and equip buttons: the story's own full-screen tap
// control beneath is never stepped onto from an area.
void LinkArrows(engine::GameObject* touchLayer);

// The picture of go, looked up by sprite name, marked as a slot that must
// not be drawn without a picture.
SpriteAtlasManager* AddPicture(engine::GameObject* go);

}  // namespace investigation
