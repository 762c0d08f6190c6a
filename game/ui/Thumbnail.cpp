/*
 * Fills one list row's picture, cleared mark and caption, passing over a widget that is not set.
 */
#include "game/ui/Thumbnail.h"

#include "engine/core/GameObject.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/widgets/PictureSlot.h"

void ThumnailScript::SetThumnailImage(const std::string& filename) {
    if (thumnail) MarkPictureSlot(thumnail->gameObject());
    engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleBANNER(filename);
    // The slot was marked above, before this check, so it is marked even when no sprite is found.
    if (!sprite || !thumnail) return;
    thumnail->sprite = std::move(sprite);
    thumnail->preserveAspect = true;
}

void ThumnailScript::SetClearIcon() {
    if (clearIcon) clearIcon->gameObject()->SetActive(true);
}

void ThumnailScript::SetText(const std::string& _text) {
    if (text) text->text = _text;
}
