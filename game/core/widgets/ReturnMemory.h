#pragma once
// Where the pad screens come back to, without the scene-change back stack:
// the back button's scene, and the title panel to open again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CommonUI;

// A back button: it shows only when the screen that opened this one left its
// name, and then leads back there. The memory is taken by the first back
// button that starts after it was set.
class ReturnButtonScript : public engine::MonoBehaviour {
public:
    static inline std::string retScene;
    std::string tmpRetScene;

    // Bound to a control of the screen being left.
    void SetReturnScene();
    // Bound to the back button: the page leaves for the remembered scene.
    void ReturnScene(CommonUI* commonUI);

protected:
    void Start() override;
};

// The title scene's panels: the remembered one (and its remembered child) is
// opened when the scene is created, the others closed.
class ReturnSelectUI : public engine::MonoBehaviour {
public:
    static inline std::string returnUIName;
    static inline std::string returnShowType = "show";
    std::vector<engine::Ref<engine::GameObject>> returnUI;

    static void SetReturnUIName(std::string name) { returnUIName = std::move(name); }
    static void SetReturnType(std::string name) { returnShowType = std::move(name); }

protected:
    void Awake() override;
};
