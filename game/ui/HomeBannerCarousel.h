#pragma once
// A picture carousel: changes its picture on a sideways swipe, on arrow
// buttons or by itself after a pause, optionally with a slide-and-fade, and
// follows the jump string of the shown picture when tapped (banners).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class ChangeSceneAsync;

class ScrollSpriteChange : public engine::MonoBehaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::Text> targetText;
    std::vector<std::string> textStrings;
    std::vector<engine::SpritePtr> sprites;
    int spritesNo = 0;
    std::vector<std::string> changeScenes;
    bool slideAnimation = false;
    int animationframe = 30;
    int changeDiff = 10;
    bool setNativeSize = false;
    bool autoChange = false;
    int autoChangeFrame = 120;
    bool showEffect = false;
    const engine::Template* EffectPrefab = nullptr;
    engine::Ref<engine::GameObject> TargetEffectView;
    bool isBanner = false;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    bool changed = false;
    bool animated = false;
    bool autoChangeStart = false;
    int frame = 0;

    void SetSprites(std::vector<engine::SpritePtr> _sprites);
    void SetChangeSceneList(std::vector<std::string> strArray);
    void SetTexts(std::vector<std::string> _textStrings);
    // Arrow buttons: +1 next, -1 previous.
    void SpriteChangeButton(int add);
    void SpriteChange(int add);
    void BannerClick();

    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData&) override { changed = false; }
    void OnPointerClick(engine::PointerEventData&) override;

protected:
    void Start() override { SetSprites(sprites); }
    void Update() override;

private:
    // The change a button or the automatic advance starts.
    void StartChange(int add);
    void ShowCurrent(bool nativeSize);
    static engine::Routine AnimatedChange(engine::Ref<ScrollSpriteChange> self, int add);
    static engine::Routine RemoveLater(engine::Ref<engine::GameObject> effect);
};
