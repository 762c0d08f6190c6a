/*
 * Builds the recommended games screen in code, together with the templates for a banner entry and
 * a category block. RegisterRecommendedLinksScene hands the builders to the engine; when the scene
 * is built, Build loads both templates and gives them, with the scroll content, to
 * OsusumeGameScript, whose Start fills the list. The template builders make a node tree first and
 * then look up their script's fields by the path constants the nodes were named with.
 */
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/RecommendedLinks.h"
#include "game/ui/RecommendedLinksPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace lp = ui_paths::links;

namespace {

constexpr float kWidth = 1700;

GameObject* BuildBanner(RectTransform* parent) {
    ui::Node node = TextButton("Banner", At({0, 0}, {kWidth - 40, 200}), "", kRow, 34);
    // The picture takes x 20 to 500 and the text x 540 to 1620 (1700 - 620 = 1080 wide), which
    // leaves 40 free at the right of the 1660 wide entry.
    node.children = {
        {.name = lp::kBannerImage, .place = At({20, -20}, {480, 160}), .image = ui::ImageSpec{.color = Color::white()}},
        Label(lp::kBannerText, At({540, -20}, {kWidth - 620, 160}), "", 34, kText)};
    node.parts.push_back(ui::LayoutElementPart{.preferredHeight = 200});
    GameObject* go = ui::Build(node, parent);
    ui::Binder bind(go);
    auto* s = go->AddComponent<OsusumeGameBannerScript>();
    s->bannerImage = bind.Get<Image>(lp::kBannerImage);
    s->bannerText = bind.Get<Text>(lp::kBannerText);
    s->bannerButton = go->GetComponent<Button>();
    return go;
}

GameObject* BuildCategory(RectTransform* parent) {
    ui::Node node =
        Box("Category", At({0, 0}, {kWidth, 300}), kPanel,
            {{.name = lp::kCategoryImage, .place = At({20, -10}, {600, 80}), .image = ui::ImageSpec{.color = kAccent}},
             {.name = lp::kCategoryContent,
              .place = At({20, -100}, {kWidth - 40, 200}),
              .parts = {ui::LayoutPart{.vertical = true, .spacing = 16}, ui::SizeFitterPart{}}}});
    // Block and content are both vertical layouts with a size fitter, so the block grows with the
    // banners put into its content.
    node.parts = {ui::LayoutPart{.vertical = true, .padding = 16, .spacing = 10, .controlWidth = false},
                  ui::SizeFitterPart{}};
    GameObject* go = ui::Build(node, parent);
    ui::Binder bind(go);
    auto* s = go->AddComponent<OsusumeGameCategoryScript>();
    s->categoryImage = bind.Get<Image>(lp::kCategoryImage);
    s->contentObj = bind.Object(lp::kCategoryContent);
    return go;
}

// The back button belongs to the kept header, which lives outside this scene and so out of reach
// of its binder. Null when no header is kept or it has no such button.
GameObject* KeptHeaderBack() {
    for (GameObject* kept : SceneManager::DontDestroyOnLoadScene()->GetRootGameObjects())
        if (kept->name == ui_paths::header::kRoot)
            if (RectTransform* back = kept->transform()->Find(ui_paths::header::kBackButton)) return back->gameObject();
    return nullptr;
}

void Build(Scene& scene) {
    // The literal names "Scroll" and "Content" together make up the path lp::kContent, which is
    // looked up twice below, so they must change along with it.
    ui::Node tree = ScreenCanvas(
        lp::kRoot,
        {{.name = "Scroll",
          .place = {ui::Anchor::Center, {0, -40}, {kWidth, 900}},
          .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{}},
          .children = {{.name = "Content",
                        .place = {ui::Anchor::TopWide, {0, 0}, {0, 900}},
                        .parts = {ui::LayoutPart{.vertical = true, .spacing = 30}, ui::SizeFitterPart{}}}}}});
    GameObject* root = ui::Build(tree, scene);
    ui::Binder bind(root);
    auto* screen = root->AddComponent<OsusumeGameScript>();
    screen->bannerBlock = Resources::LoadTemplate(lp::kBannerTemplate);
    screen->categoryObj = Resources::LoadTemplate(lp::kCategoryTemplate);
    screen->contentObj = bind.Object(lp::kContent);
    // The first link once the list has come; with none, the header's way back.
    FirstSelection::On(root, {bind.Object(lp::kContent), KeptHeaderBack()});
}

}  // namespace

// Has to run before the scene is built, since Build loads both templates by these names.
void RegisterRecommendedLinksScene() {
    Resources::RegisterTemplate(lp::kBannerTemplate, &BuildBanner);
    Resources::RegisterTemplate(lp::kCategoryTemplate, &BuildCategory);
    SceneManager::Register(lp::kSceneName, &Build);
}
