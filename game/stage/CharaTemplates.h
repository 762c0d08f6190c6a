#pragma once
// Character templates as content. "chara/" + stem is built from the widget
// tree "chara/<stem>.json" and, when present, the rig "chara/<stem>.rig.json",
// which attaches what the tree reader cannot:
//
//   face templates: the face rig of FaceRig.h ({"type": ..., "faces": n, ...});
//     a "Render" face also gets a child "Camera" with a CharacterRenderer.
//   bodies: {"charatest": "base/face"}  a designated body showing a rendered face there;
//           {"face": {"at": "base/face", <face rig members, paths relative to "at">},
//            "extra": [{"path": "base/face/layer/kao", "names": ["", "x", ...]}]}
//     a common body: ChangeFace at "at", a ChangeEXTRAParts per "extra" entry.
//   Every body gets a group alpha at its top when its tree has none.
//
// Pictures of bodies and faces are sprites of the built-in store named in the
// trees ("cast/<name>"). The story scene registers the templates of its table
// when it reads it, so Resources::LoadTemplate and LoadAsync find them too.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "game/stage/CharaTables.h"

namespace stage {

// Registers "chara/" + stem from its files; false (logged) when the tree or the rig is missing or bad.
bool RegisterCharaTemplate(const std::string& stem);
// The template "chara/" + stem, registered from its files on first use; null when it cannot be.
const engine::Template* LoadCharaTemplate(const std::string& stem);
// Registers the templates every look of the table names (body, face, derived
// "_face" file), and the picture characters' "chara/common" and "chara/common_face".
void RegisterTableTemplates(const CharaTables& tables);

// The pictures the tree of a registered "chara/" + stem names, for decoding
// them before a copy is made; empty when it is not registered.
std::vector<std::string> TemplatePictures(const std::string& stem);

// Attaches a body rig's components to a built body; false with error when the rig is bad.
bool RigBody(engine::GameObject* body, std::string_view rigJson, std::string& error);
// The same from a rig read once, for a template copied many times.
bool RigBodyFromJson(engine::GameObject* body, const nlohmann::json& rig, std::string& error);

}  // namespace stage
