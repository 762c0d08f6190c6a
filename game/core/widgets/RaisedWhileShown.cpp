/*
 * Swaps the root canvas's sorting order on enabling and restores the saved one on disabling;
 * without a canvas, both change nothing.
 */
#include "game/core/widgets/RaisedWhileShown.h"

#include "engine/core/GameObject.h"

void RaisedWhileShown::OnEnable() {
    auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    if (!canvas) return;
    canvas_ = canvas;
    ownOrder_ = canvas->sortingOrder;
    canvas->sortingOrder = raisedOrder;
}

void RaisedWhileShown::OnDisable() {
    if (engine::Canvas* canvas = canvas_.get()) canvas->sortingOrder = ownOrder_;
    canvas_ = {};
}
