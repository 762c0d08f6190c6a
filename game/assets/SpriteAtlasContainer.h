#pragma once
// Marks an object in the scene editor; it has no behaviour.
#include "engine/core/Component.h"

class SpriteAtlasContainer : public engine::MonoBehaviour {};
