// The detail panel's body: text blocks and picture blocks from the notice
// markup, and what a tap on a picture does.
#include "engine/core/SceneManager.h"
#include "engine/ui/Layout.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/economy/EconomyText.h"
#include "game/economy/NoticeBoard.h"
#include "game/flow/ChangeSceneAsync.h"

namespace economy {

namespace {

float ContentWidth(const engine::Ref<engine::GameObject>& content) {
    return content ? content->transform()->rect().width : 0;
}

engine::LayoutElement* Element(engine::GameObject* go) {
    auto* e = go->GetComponent<engine::LayoutElement>();
    return e ? e : go->AddComponent<engine::LayoutElement>();
}

}  // namespace

NoticeContext InfoManager::Context() const {
    NoticeContext ctx;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    ctx.onTitle = active && active->name() == "Top";
    if (const VELQMainSystem::CharacterData* chara =
            VELQMainSystem::GetCharacterData(VELQMainSystem::selectCharaNumber))
        ctx.selectedCharaID = chara->characterID;
    return ctx;
}

void InfoManager::ParseInfoScript(const std::optional<std::string>& script) {
    for (auto& block : destroyList)
        if (block) engine::Destroy(block.get());
    destroyList.clear();
    for (const NoticeBlock& block : ParseNoticeMarkup(script, Context())) {
        if (block.picture) {
            AddPictureBlock(block.pic);
            continue;
        }
        engine::GameObject* text = AddTextBlock();
        if (!text) continue;
        SetText(text->GetComponent<engine::Text>(), block.text);
        FinishTextBlock(text);
    }
}

engine::GameObject* InfoManager::AddTextBlock() {
    if (!popUpText || !newsViewContent) return nullptr;
    engine::GameObject* go = engine::Instantiate(*popUpText, newsViewContent->transform());
    if (!go) return nullptr;
    go->SetActive(true);
    destroyList.push_back(go);
    return go;
}

// The width stays; the height is the text's own times the expand rate.
void InfoManager::FinishTextBlock(engine::GameObject* block) {
    auto* text = block->GetComponent<engine::Text>();
    if (!text) return;
    engine::RectTransform* t = block->transform();
    if (const float width = ContentWidth(newsViewContent); width > 0) engine::SetSizeWithCurrentAnchors(t, 0, width);
    const float height = text->preferredHeight() * heightExpandRate;
    engine::SetSizeWithCurrentAnchors(t, 1, height);
    Element(block)->preferredHeightValue = height;
}

void InfoManager::AddPictureBlock(const NoticePicture& pic) {
    if (!popUpImageObj || !newsViewContent) return;
    engine::GameObject* go = engine::Instantiate(*popUpImageObj, newsViewContent->transform());
    if (!go) return;
    destroyList.push_back(go);
    engine::SpritePtr sprite = pic.sprite.empty() ? nullptr : MyAssetBundleManager::GetAssetBundleBANNER(pic.sprite);
    auto* image = go->GetComponent<engine::Image>();
    go->SetActive(sprite != nullptr && image != nullptr);
    if (!sprite || !image) return;
    image->sprite = sprite;
    image->preserveAspect = true;
    // The sprite's own size, narrowed to the panel when it is wider.
    float w = sprite->rect.width, h = sprite->rect.height;
    if (const float max = ContentWidth(newsViewContent); max > 0 && w > max) {
        h *= max / w;
        w = max;
    }
    engine::SetSizeWithCurrentAnchors(go->transform(), 0, w);
    engine::SetSizeWithCurrentAnchors(go->transform(), 1, h);
    Element(go)->preferredHeightValue = h;
    Element(go)->preferredWidthValue = w;
    auto* button = go->GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<CommonPlayAudio> audio = commonPlayAudio;
    engine::Ref<ChangeSceneAsync> change = changeSceneAsync;
    button->onClick.AddListener([audio, change, pic] {
        // An unknown jump word leaves the picture without a jump.
        if (pic.scene && !pic.scene->empty()) {
            if (audio) audio->PlaySysSE_Change();
            VELQMainSystem::bannerJumpCharaID = pic.charaID;
            VELQMainSystem::bannerJumpID = pic.id;
            if (change) change->LoadSceneAsync(*pic.scene);
        }
        if (pic.link && !pic.link->empty()) {
            if (audio) audio->PlaySysSE_Change();
            VELQMainSystem::OpenURL(*pic.link);
        }
    });
}

}  // namespace economy
