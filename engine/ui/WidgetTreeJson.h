#pragma once
// Widget trees read from JSON, for object templates that are content. A node
// is an object with the members of ui::Node (all optional but "name"):
//
//   {"name": "Face", "anchor": "TopLeft", "offset": [40, -20], "size": [220, 220],
//    "image": {"color": "#ffeecc", "raycast": false, "sprite": "chara/face01", "type": "Sliced"},
//    "text": {"text": "…", "size": 36, "color": [1, 1, 1, 1], "align": "MiddleCenter"},
//    "group": {"alpha": 0.5, "blocksRaycasts": false},
//    "active": false,
//    "parts": [{"button": {}}, {"slider": {"fill": "Fill Area/Fill", "value": 0.5}}],
//    "children": [ … ]}
//
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1. Anchors and
// text alignments are the enum names. Unknown members and wrong types are
// errors: a typo in content must not build a silently different screen.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/WidgetTree.h"

namespace engine::ui {

// The tree in text; on failure null and error says where ("children[2].size: …").
std::optional<Node> ParseTree(std::string_view json, std::string& error);
// The tree in the resource store at path (without extension); a missing or
// bad file is logged with the path and gives null.
std::optional<Node> LoadTree(const std::string& path);
// Registers the tree at treePath as the object template templatePath
// (Resources::LoadTemplate / Instantiate); the file is read once, now.
// False (logged) when it is missing or bad; nothing is registered then.
bool RegisterTreeTemplate(const std::string& templatePath, const std::string& treePath);

}  // namespace engine::ui
