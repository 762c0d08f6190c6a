/*
 * Independent components that share no state. Several find their own component when the scene
 * leaves the reference unset, and their later steps check it before use.
 */
#include "game/core/widgets/SceneHelpers.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/LocalisedImageLoads.h"

void CanvasGroupAutoLoadSceneAlpha::Awake() {
    if (!canvasgroup) canvasgroup = GetComponent<engine::CanvasGroup>();
    if (!canvasgroup) canvasgroup = gameObject()->AddComponent<engine::CanvasGroup>();
    canvasgroup->alpha = 0;
}

void CanvasGroupAutoLoadSceneAlpha::Update() {
    // Once updated is set, later picture loads no longer affect the alpha.
    if (updated || LocalisedImageLoads::Busy()) return;
    if (canvasgroup) canvasgroup->alpha = 1;
    updated = true;
}

void OnMovePlaySysSEButtonEvent::OnMove(engine::AxisEventData&) {
    engine::EventSystem* es = engine::EventSystem::current.get();
    // If the move found no neighbour, the selection is still this object and no sound plays.
    if (es && es->currentSelectedGameObject() != gameObject()) SoundService::Get().PlaySysSEStart("sysse_select");
}

namespace {

engine::Vector2 Centre(const engine::RectTransform* t) {
    engine::Vector2 corners[4];
    t->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even for a turned
    // rectangle.
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace

void LookAt::Update() {
    if (!target) return;
    engine::RectTransform* self = transform();
    const engine::Vector2 from = Centre(self), to = Centre(target->transform());
    const float dx = to.x - from.x, dy = to.y - from.y;
    // With both centres on one point there is no direction, so the last rotation stays.
    if (dx == 0 && dy == 0) return;
    // Up is 90 degrees; rotation counts counter-clockwise.
    constexpr float kDegrees = 57.29578f;
    // A target straight to the right gives 0 - 90 = -90, a clockwise quarter turn that points the
    // up side at it.
    float angle = std::atan2(dy, dx) * kDegrees - 90.0f;
    if (const engine::RectTransform* parent = self->parent()) {
        // The parents' turn is already in the world corners; undo it.
        engine::Vector2 pc[4];
        parent->GetWorldCorners(pc);
        // Corner 0 to corner 3 is the parent's bottom edge. If it is turned by 30 degrees, the -90
        // above becomes -120 locally.
        angle -= std::atan2(pc[3].y - pc[0].y, pc[3].x - pc[0].x) * kDegrees;
    }
    if (self->localRotationZ != angle) {
        self->localRotationZ = angle;
        self->MarkChanged();
    }
}

void GroupFade::Start() { canvasgroup = GetComponent<engine::CanvasGroup>(); }

void CameraTargetTextureUnLoad::Awake() {
    if (!targetTexture) targetTexture = GetComponent<engine::RawImage>();
}

void CameraTargetTextureUnLoad::OnDestroy() {
    if (targetTexture) targetTexture->texture = nullptr;
}
