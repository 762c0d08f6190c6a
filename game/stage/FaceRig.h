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
//    "layers":  [{"path": "parts/layer01", "names": ["", "tear"]}],
//    "atlas": "haru_face_Atlas"}
//
// "atlas" is the template's atlas of the eyes, mouth, eyebrows and chin
// ("Atlas/" + name). A layer gives "names" (looked up by the preview mode) or
// "sprites" (fixed pictures, "" for none), and optionally "atlasFile" (its
// atlas by name) and "parentObj" (the path of the object whose name gives its
// atlas, "" for the top).
//
// Sprite names are looked up as the face parts do ("FaceParts/" + name). A
// "Render" face whose tree has "Canvas/chara/base/face" gets its ChangeFace
// there; every path is relative to the tree's top.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"

namespace stage {

// Adds the parts the rig text names to the built face root; false with error
// set (and nothing half-wired left behind unnoticed) when the rig is bad.
bool RigFace(engine::GameObject* root, std::string_view rigJson, std::string& error);
// Reads a rig text; false with the parser's reason in error.
bool ParseRig(std::string_view rigJson, nlohmann::json& rig, std::string& error);
// The same from a rig read once, for a template copied many times.
bool RigFaceFromJson(engine::GameObject* root, const nlohmann::json& rig, std::string& error);

class ChangeEXTRAParts;
// Adds the per-face layer a rig entry describes to the object at; paths are
// relative to root. Throws on a bad entry.
ChangeEXTRAParts* RigLayer(engine::GameObject* root, const nlohmann::json& part, engine::GameObject* at);

// Registers the template templatePath built from the tree treePath and rigged
// by rigPath (resource paths without extension). False (logged) when either
// file is missing or bad.
bool RegisterFaceTemplate(const std::string& templatePath, const std::string& treePath, const std::string& rigPath);

}  // namespace stage
