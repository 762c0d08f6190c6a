#pragma once
// Face templates as content: the face's objects are a widget tree (JSON), and
// a rig file beside it names the face parts on that tree's paths:
//
//   {"type": "BaseChild", "faces": 2,
//    "eye":     {"path": "parts/eye",   "names": [["e0_0", "e0_1", "e0_2"], …]},
//    "mouse":   {"path": "parts/mouse", "names": [[…4 names…], …]},
//    "eyebrow": {"path": "parts/eyebrow", "eye": "parts/eye", "names": [[…], []]},
//    "chin":    {"path": "parts/chin", "names": [[…], …]},
//    "cheek":   {"path": "cheek", "sprites": ["cheek_0", "cheek_1"]},
//    "layers":  [{"path": "parts/layer01", "names": ["", "tear"]}]}
//
// Sprite names are looked up as the face parts do ("FaceParts/" + name). A
// "Render" face whose tree has "Canvas/chara/base/face" gets its ChangeFace
// there; every path is relative to the tree's top.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace stage {

// Adds the parts the rig text names to the built face root; false with error
// set (and nothing half-wired left behind unnoticed) when the rig is bad.
bool RigFace(engine::GameObject* root, std::string_view rigJson, std::string& error);

// Registers the template templatePath built from the tree treePath and rigged
// by rigPath (resource paths without extension). False (logged) when either
// file is missing or bad.
bool RegisterFaceTemplate(const std::string& templatePath, const std::string& treePath, const std::string& rigPath);

}  // namespace stage
