#pragma once
// Small components the scenes use everywhere: closing an additive scene,
// the logo scene's starter, an on/off toggle, sound operations for controls,
// a rectangle kept flush with its anchor, and the parts of a list row.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Closes the active (additively loaded) scene and hands the active role on.
class CommonSceneScript : public engine::MonoBehaviour {
public:
    bool isProcessing = false;
    std::optional<std::string> setActiveSceneName;

    // Ignored while a close is running.
    void ActiveSceneClose();
    // Afterwards the scene `_setActiveSceneName` becomes the active scene.
    void ActiveSceneClose(std::string _setActiveSceneName);

protected:
    void OnDestroy() override;

private:
    engine::Routine Close();
};

// A logo scene's starter: the movie scene plays, then goes on to nextscene.
class CommonLogo : public engine::MonoBehaviour {
public:
    std::string movie;
    std::string nextscene;
    bool canskip = true;

protected:
    void Start() override;
};

class CommonObjectOnOff : public engine::MonoBehaviour {
public:
    // Flips the object's own active state.
    static void ObjectOnOff(engine::GameObject* obj);
};

// Sound operations for controls; each returns at once. The stop operations
// take a file name and do not use it.
class CommonPlayAudio : public engine::MonoBehaviour {
public:
    void PlaySE(std::string filename);
    void PlaySysSE(std::string filename);
    void PlaySysSE_OK() { PlaySysSE("sysse_ok"); }
    void PlaySysSE_Change() { PlaySysSE("sysse_change"); }
    void PlaySysSE_Cancel() { PlaySysSE("sysse_cancel"); }
    void PlayVOICE(std::string filename);
    void PlayBGM(std::string filename);
    void PlayLSE(std::string filename);
    void StopSE(std::string filename);
    void StopLSE(std::string filename);
    void StopVOICE(std::string filename);
    void StopBGM(std::string filename);
};

// Keeps a rectangle flush with its anchor point whatever its size.
class CommonRectTransformAdjust : public engine::MonoBehaviour {
public:
    enum Type {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };
    int addX = 0, addY = 0;
    Type type = TopLeft;
    int width = 0, height = 0;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Detect();
    void Place();
};

// The parts of a list row; the screen that makes rows writes through them.
class CommonReferenceScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> markIcon;
};
