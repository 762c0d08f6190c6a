#pragma once
// One-step components the scene data places on objects: clean-up when an
// object goes away or is switched off, an image reset on enabling, the
// canvas scaler following the screen size, and scene activation on start.
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// Its image shows `sprite` at native size whenever it is enabled.
class ImageResetOnEnable : public engine::MonoBehaviour {
public:
    engine::SpritePtr sprite;

protected:
    void OnEnable() override;
};

// Its image lets go of its sprite when destroyed.
class OnDestroyImageDestroy : public engine::MonoBehaviour {
protected:
    void OnDestroy() override;
};

// Every descendant's image lets go of its sprite when this is destroyed.
class OnDestroyImageDestroyFindChild : public engine::MonoBehaviour {
protected:
    void OnDestroy() override;
};

// Every descendant object is destroyed when this is switched off.
class OnDisableChildObjectDestroy : public engine::MonoBehaviour {
protected:
    void OnDisable() override;
};

// The canvas scaler's reference resolution is the screen size, every frame.
class CanvasResolution : public engine::MonoBehaviour {
public:
    int width = 0, height = 0;
    engine::Ref<engine::CanvasScaler> canvasscaler;

protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

// The loaded scene `name` becomes the active scene when this starts.
class AwakeChangeSceneActive : public engine::MonoBehaviour {
public:
    std::string name;

protected:
    void Start() override;
};

// The scene `sceneName` becomes active when this starts; `unloadSceneName`,
// when set, is unloaded in the background.
class ChangeActiveSceneStart : public engine::MonoBehaviour {
public:
    std::string sceneName, unloadSceneName;

protected:
    void Start() override;
};
