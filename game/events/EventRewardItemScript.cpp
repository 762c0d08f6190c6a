/*
 * Puts the picture of the given name on a reward row's icon, if the row has one.
 */
#include "game/events/EventRewardItemScript.h"

#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/widgets/PictureSlot.h"

void EventRewardItemScript::SetItemIcon(const std::string& filename) {
    if (!itemIcon) return;
    // Marked before the lookup, so the slot stays marked even when no picture is found.
    MarkPictureSlot(itemIcon->gameObject());
    engine::SpritePtr sprite;
    if (SpriteAtlasManager::spriteAtlas) sprite = SpriteAtlasManager::spriteAtlas->GetSprite(filename);
    if (!sprite) sprite = MyAssetBundleManager::GetAssetBundleBANNER(filename);
    if (sprite) itemIcon->sprite = std::move(sprite);
}
