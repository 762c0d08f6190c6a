#pragma once
// A character's bust-up outside the story scene: body and face templates of
// the built-in store, starting with the selected character, with controls to
// step through the list.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CommonCharacterBustUpShow : public engine::MonoBehaviour {
public:
    struct File {
        std::string FileName;  // body template, ".PREFAB" in any case or no extension
        std::string FaceFileName;  // empty: the body's stem + "_face" + its extension
        int firstFaceNo = 0;
    };
    std::vector<File> fileList;
    engine::Ref<engine::GameObject> CharaCreateParent, FaceCreateParent;
    engine::Ref<engine::GameObject> obj, faceobj;
    int fileNo = 0;

    void BustUpShow();
    // Clamped to the list.
    void ChangeBustUp(int no);
    // Wraps around both ends.
    void ChangeBustUpAddNum(int num);

protected:
    void Start() override;

private:
    engine::GameObject* Create(const std::string& stem, engine::GameObject* parent);
};
