#include "game/assets/SpriteManager.h"

#include "game/assets/FileManager.h"

void SpriteManager::Awake() { filemanager = FileManager::Instance(); }

// A later sprite of the same name replaces the earlier one.
void SpriteManager::Start() { FileManager::AddSpriteDic(spritesList); }
