#pragma once
// Registers the sprites set on it in the local file store's shared sprite
// cache, under each sprite's own name, on its first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"

class FileManager;

class SpriteManager : public engine::MonoBehaviour {
public:
    FileManager* filemanager = nullptr;
    std::vector<engine::SpritePtr> spritesList;

protected:
    void Awake() override;
    void Start() override;
};
