#pragma once
// The recommended games: banners of "banner/get" routed "link/<category>",
// grouped in category blocks; a tap opens the banner's web page.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class OsusumeGameBannerScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> bannerImage;
    engine::Ref<engine::Text> bannerText;
    engine::Ref<engine::Button> bannerButton;
};

class OsusumeGameCategoryScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> categoryImage;
    engine::Ref<engine::GameObject> contentObj;
};

class OsusumeGameScript : public engine::MonoBehaviour {
public:
    struct Category {
        std::string categoryID;
        engine::Ref<engine::GameObject> obj;
        engine::Ref<OsusumeGameCategoryScript> categoryScript;
    };
    const engine::Template* bannerBlock = nullptr;
    const engine::Template* categoryObj = nullptr;
    engine::Ref<engine::GameObject> contentObj;
    std::vector<Category> categoryList;

    void SetLinkItems();

protected:
    void Start() override { SetLinkItems(); }

private:
    OsusumeGameCategoryScript* CategoryFor(const std::string& id);
};

// The category id of a routing text "link/<id>/...", or "" when it is not one.
std::string LinkCategoryOf(const std::string& sceneCategoty);
void RegisterRecommendedLinksScene();
