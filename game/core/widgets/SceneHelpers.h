#pragma once
// Small components of the screens: a canvas that stays invisible until the
// localised pictures have loaded, the navigation sound, a turn towards a
// target, a kept canvas group, and a render target let go on destruction.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

// Alpha 0 when created, 1 from the first frame no localised picture loads.
class CanvasGroupAutoLoadSceneAlpha : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasgroup;
    bool updated = false;

protected:
    void Awake() override;
    void Update() override;
};

// "sysse_select" when a pad or key move takes the focus off this object.
// Added after the object's selectable, so the move has been made when it runs.
class OnMovePlaySysSEButtonEvent : public engine::MonoBehaviour, public engine::IMoveHandler {
public:
    void OnMove(engine::AxisEventData& e) override;
};

// Every frame the object turns in the screen's plane so that its up side
// faces `target`.
class LookAt : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void Update() override;
};

// Keeps a reference to its own canvas group; fades belong to other components.
class GroupFade : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasgroup;

protected:
    void Start() override;
};

// The surface a render camera draws into lets go of its texture when this
// object is destroyed, so the texture is freed with its screen.
class CameraTargetTextureUnLoad : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RawImage> targetTexture;

protected:
    void Awake() override;
    void OnDestroy() override;
};
