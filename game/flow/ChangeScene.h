#pragma once
// Direct scene loads without the scene-change service: no input block, no
// version check, no back stack.
#include <string>

#include "engine/core/Component.h"

// Loads "CharaList" as soon as its object is created.
class ChangeScene : public engine::MonoBehaviour {
public:
    static constexpr const char* kTarget = "CharaList";

protected:
    void Awake() override;
};

// Loads the scene named in `scene` as soon as its object is created.
class ChangeScene2 : public engine::MonoBehaviour {
public:
    std::string scene;

protected:
    void Awake() override;
};

// For tab controls: loads the named scene at once.
class SceneChangeTab : public engine::MonoBehaviour {
public:
    void ChangeScene(const std::string& scene);
};
