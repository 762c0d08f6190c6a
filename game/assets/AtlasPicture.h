#pragma once
// A picture of the sprite atlases put on an object's image by name, kept by
// the object's own SpriteAtlasManager (so it follows the atlases each time
// the object is enabled), and the image marked as a picture slot.
#include <string>

#include "engine/core/GameObject.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/widgets/PictureSlot.h"

// The interface atlas's mark on what is new (a tab's or a row's "Icon").
constexpr const char* kNewMarkPicture = "mark_new";

inline SpriteAtlasManager* ShowAtlasPicture(engine::GameObject* go, const std::string& name,
                                            SpriteAtlasManager::Type type = SpriteAtlasManager::UISpriteAtlas) {
    if (!go) return nullptr;
    MarkPictureSlot(go);
    auto* picture = go->GetComponent<SpriteAtlasManager>();
    if (!picture) picture = go->AddComponent<SpriteAtlasManager>();
    picture->spriteAtlasType = type;
    picture->UpdateSprite(name, false);
    return picture;
}
