#pragma once
// The pad's left and right on an entry of the scene replay room turn its
// page: a control of the left column goes back, one of the right goes on.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

#include "game/album/SceneReplayRoom.h"

class ChangePageButtonEvent : public engine::MonoBehaviour, public engine::IMoveHandler {
public:
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    engine::Ref<SceneReplayRoom> sceneReplayRoom;
    bool isLeft = false;
    bool isRight = false;

    // The only handler that acts: the other pointer and selection events pass.
    void OnMove(engine::AxisEventData& e) override;
};
