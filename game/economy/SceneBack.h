#pragma once
// The way back of an economy screen: the top of the back stack, or home
// when the stack is empty.
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"

namespace economy {

void BindBack(engine::Scene& scene, engine::Button* back);

}  // namespace economy
