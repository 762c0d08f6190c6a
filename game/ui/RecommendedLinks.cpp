/*
 * Builds the list of recommended links from the banners the server sent. SetLinkItems takes a
 * category id out of each banner's scene category, gets the block for it from CategoryFor, which
 * creates it on first use, and puts a copy of the banner entry inside. Blocks therefore appear in
 * the order in which their first banner comes.
 */
#include "game/ui/RecommendedLinks.h"

#include "engine/core/Files.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/VELQMainSystem.h"

std::string LinkCategoryOf(const std::string& sceneCategoty) {
    // "linkm/..." is the home screen's strip, not this list.
    const size_t slash = sceneCategoty.find('/');
    // The whole part before the slash must be "link": "link/puzzle/3" and "link/puzzle" both give
    // "puzzle", while a text without a slash gives an empty id.
    if (slash == std::string::npos || sceneCategoty.compare(0, slash, "link") != 0) return "";
    const size_t end = sceneCategoty.find('/', slash + 1);
    return sceneCategoty.substr(slash + 1, end == std::string::npos ? std::string::npos : end - slash - 1);
}

OsusumeGameCategoryScript* OsusumeGameScript::CategoryFor(const std::string& id) {
    for (const Category& c : categoryList)
        if (c.categoryID == id) return c.categoryScript.get();
    if (!categoryObj) return nullptr;
    engine::GameObject* block = engine::Instantiate(*categoryObj, contentObj ? contentObj->transform() : nullptr);
    block->SetActive(true);
    auto* script = block->GetComponent<OsusumeGameCategoryScript>();
    // Stored even if the block has no script, so the next banner of this category does not create
    // a second block.
    categoryList.push_back({id, block, script});
    if (SpriteAtlasManager::spriteAtlas && script && script->categoryImage) {
        // The title picture is looked up by the category id itself; if there is none, the block
        // keeps the image of its template.
        if (engine::SpritePtr title = SpriteAtlasManager::spriteAtlas->GetSprite(id)) {
            script->categoryImage->sprite = title;
            script->categoryImage->SetNativeSize();
        }
    }
    return script;
}

void OsusumeGameScript::SetLinkItems() {
    const auto& banners = VELQMainSystem::bannerGet;
    if (!banners || !bannerBlock) return;
    for (const auto& banner : banners->banners) {
        const std::string id = LinkCategoryOf(banner.sceneCategoty);
        // An empty id marks a banner that does not belong to this list.
        if (id.empty()) continue;
        OsusumeGameCategoryScript* category = CategoryFor(id);
        engine::RectTransform* parent = category && category->contentObj ? category->contentObj->transform() : nullptr;
        engine::GameObject* entry = engine::Instantiate(*bannerBlock, parent);
        entry->SetActive(true);
        // The entry takes over the rotation of the list's own object.
        entry->transform()->localRotationZ = transform()->localRotationZ;
        auto* script = entry->GetComponent<OsusumeGameBannerScript>();
        if (!script) continue;
        if (script->bannerImage) {
            // Pictures are looked up by file name, without folder and extension.
            if (engine::SpritePtr s =
                    MyAssetBundleManager::GetAssetBundleBANNER(engine::Files::Stem(banner.imagePath))) {
                script->bannerImage->sprite = s;
                script->bannerImage->SetNativeSize();
            }
        }
        if (script->bannerText) script->bannerText->text = banner.description;
        if (script->bannerButton) {
            // Clears what the button already had, so that a click opens only this banner's link.
            script->bannerButton->onClick.RemoveAllListeners();
            // The first item ID serves as the address. The listener keeps its own copy, so it does
            // not depend on the banner record staying alive.
            const std::string url = banner.itemIDs.empty() ? std::string() : banner.itemIDs.front();
            script->bannerButton->onClick.AddListener([url] {
                if (!url.empty()) VELQMainSystem::OpenURL(url);
            });
        }
    }
}
