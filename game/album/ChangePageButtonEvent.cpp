/*
 * Reads the horizontal direction on each move event and turns one page only when it points outward
 * from the control's own column and the page stays within 0 to GetScenarioPageMax, both included.
 */
#include "game/album/ChangePageButtonEvent.h"

#include "engine/input/Input.h"
#include "game/album/SceneReplayRoom.h"

using engine::Input;

void ChangePageButtonEvent::OnMove(engine::AxisEventData&) {
    SceneReplayRoom* room = sceneReplayRoom.get();
    if (!room) return;
    // A held direction button overrides the axis; up and down turn nothing.
    float h = Input::GetAxisRaw(m_HorizontalAxis);
    if (Input::GetButton("Dright"))
        h = 1;
    else if (Input::GetButton("Dleft"))
        h = -1;
    if (isLeft) {
        if (h < 0 && room->GetScenarioPage() > 0) room->AddScenarioPage(-1);
    } else if (isRight) {
        if (h > 0 && room->GetScenarioPage() < room->GetScenarioPageMax()) room->AddScenarioPage(1);
    }
}
