// The asynchronous story-button set of the sprite component.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"

engine::Routine SpriteAtlasManager::SetADVBTSpriteAsync() {
    // This slot starts null, so a lookup that writes nothing into it ends in the switched-off case
    // below.
    auto answer = std::make_shared<engine::SpritePtr>();
    engine::Routine lookup = MyAssetBundleManager::GetAssetBundleADVBTAsync(filename, answer);
    co_await std::move(lookup);
    if (!*answer) {
        gameObject()->SetActive(false);
        co_return;
    }
    // Only the picture changes: setNativeSize is not read here, so the image keeps its size.
    if (auto* image = GetComponent<engine::Image>()) image->sprite = *answer;
}
