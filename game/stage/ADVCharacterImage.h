#pragma once
// A character as a still picture outside the story stage (the choice window
// that asks a character shows it beside the choices): the same tables and
// templates as the stage, but no slots, pools, caches, layers or animation.
// Every use reads both tables anew.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/stage/CharaTables.h"

namespace stage {

class ADVCharacterImage {
public:
    using Objects = std::array<engine::GameObject*, 2>;  // {body, face object}

    std::vector<FaceInfo> faceInfoList;
    std::vector<std::string> CharaList;  // this picture's own list, in table order
    CharaTables tables;  // CharaDic, CharaImageDic, CharaFaceImageDic and the seeds

    // Reads both tables.
    ADVCharacterImage();

    // A new picture of charaName in dress, facing type, with the face words
    // face, under parent: the body at alpha 1, or null.
    static engine::GameObject* Create(engine::GameObject* parent, const std::string& charaName,
                                      const std::string& dress, const std::string& face, const std::string& type);
    engine::GameObject* GetCharacterImageObject(engine::GameObject* parent, const std::string& charaName,
                                                const std::string& dress, const std::string& faceName,
                                                const std::string& type);
    void Initialize();
    // The first entry that equals name or contains it; -1 (logged) when none.
    int GetCharaIdFromName(const std::string& name) const;
    std::optional<std::string> GetCharaFullname(int charaId) const;
    std::optional<std::string> GetBasePrefabName(const std::string& fullName, const std::string& dress,
                                                 const std::string& type) const;
    std::optional<std::string> GetFacePrefabName(const std::string& fullName, const std::string& dress,
                                                 const std::string& type) const;
    // Face and body copies under parent; numbers written, a rendered face
    // shown on the body, the body at alpha 0.
    Objects BustUpShowCreateObjectFunc(int face, int cheek, const engine::Template* bodyPrefab,
                                       const engine::Template* facePrefab, engine::GameObject* parent) const;
    // A new active copy under parent; null (logged) without a template.
    static engine::GameObject* GetAndInstantiateFaceObject(const engine::Template* prefab, engine::GameObject* parent);
    static engine::GameObject* GetAndInstantiateBustUpObject(const engine::Template* prefab,
                                                             engine::GameObject* parent);
};

}  // namespace stage
