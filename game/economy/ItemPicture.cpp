/*
 * Reduces a picture path to a bare name and looks that name up in the atlases; SetItemPicture
 * relies on ItemSprite, which relies on PictureName.
 */
#include "game/economy/ItemPicture.h"

#include "game/assets/SpriteAtlasManager.h"
#include "game/core/widgets/PictureSlot.h"

namespace economy {

std::string PictureName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "a.b.png" becomes "a.b". A name that merely starts with a dot,
    // such as ".png", stays whole.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

engine::SpritePtr ItemSprite(const std::string& path) {
    const std::string name = PictureName(path);
    if (name.empty()) return nullptr;
    engine::SpritePtr sprite;
    if (SpriteAtlasManager::spriteAtlas) sprite = SpriteAtlasManager::spriteAtlas->GetSprite(name);
    if (!sprite && SpriteAtlasManager::spriteAtlas_InitialData)
        sprite = SpriteAtlasManager::spriteAtlas_InitialData->GetSprite(name);
    return sprite;
}

void SetItemPicture(engine::Image* image, const std::string& path) {
    if (!image) return;
    MarkPictureSlot(image->gameObject());
    // A failed lookup assigns null, which removes the picture set before.
    image->sprite = ItemSprite(path);
}

}  // namespace economy
