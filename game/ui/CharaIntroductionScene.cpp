// The character introduction: the character tabs along the top; each page
// shows the character's name, a portrait card, the profile, two sample
// voices, the synopsis and the route choice.
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/ui/BustUpShow.h"
#include "game/ui/ChangeImageLanguageType.h"
#include "game/ui/CharaIntroduction.h"
#include "game/ui/CharaIntroductionPaths.h"
#include "game/ui/CharacterTabStrip.h"
#include "game/ui/HeaderHooterCommonScript.h"
#include "game/ui/UITransition.h"

namespace {

namespace eui = engine::ui;
namespace paths = chara_intro_paths;
using namespace screens::palette;
using namespace screens::nodes;
using screens::bars::Below;

constexpr engine::Color kPortraitTints[] = {{0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f}, {0.45f, 0.70f, 0.48f},
                                            {0.70f, 0.56f, 0.82f}, {0.85f, 0.68f, 0.35f}, {0.42f, 0.70f, 0.76f}};

// The pages sit between the header and the footer, which show once a route is chosen.
constexpr float kPageTop = Below(184);
constexpr engine::Vector2 kPortraitSize{400, 520};
constexpr float kBustUpScale = 0.55f;
constexpr float kBodyHeight = 900;  // the bodies' template height

std::string L(const std::string& key) { return screens::LabelFrom(paths::kLabels, key); }

std::string FullName(int k) {
    if (const auto* c = VELQMainSystem::GetCharacterData(k + 1); c && !c->firstName.empty())
        return c->lastName + " " + c->firstName;
    return ui::CharacterTabCaption(k);
}

eui::Node Page(int k, const ui::CharaIntroductionPage& page) {
    std::vector<eui::Node> children = {
        Box("Portrait", At({0, 0}, {kPortraitSize.x, kPortraitSize.y}), kPortraitTints[k % 6]),
        Label("Name", At({480, 0}, {1100, 80}), FullName(k), 50, kText),
        Label("Profile", At({480, -90}, {1100, 180}), page.profile, 32, kDimText, engine::TextAnchor::UpperLeft)};
    for (size_t v = 0; v < page.voices.size(); ++v)
        children.push_back(TextButton(
            "Voice" + std::to_string(v + 1), At({480 + static_cast<float>(v) * 330, -290}, {300, 90}),
            SystemTextManager::TextReplace(L("SampleVoice"), "[num]", {std::to_string(v + 1)}), kButton, 32));
    children.push_back(TextButton("Synopsis", At({480, -410}, {500, 110}), L("Synopsis"), kRow, 34));
    children.push_back(TextButton("Route", At({1020, -410}, {500, 110}), L("ChooseRoute"), kAccent, 34, kDarkText));
    eui::Node node =
        Box(paths::Page(k), At({160, kPageTop}, {1600, kPortraitSize.y}), engine::Color::clear(), std::move(children));
    node.image->raycast = false;
    return node;
}

// A mask picture that rises from the bottom, cut out at the transition's threshold.
engine::TexturePtr RisingMask() {
    constexpr int kW = 16, kH = 16;
    auto tex = std::make_shared<engine::Texture>(kW, kH, engine::Color::white());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) tex->SetPixel(x, y, engine::Color(1, 1, 1, static_cast<float>(y) / (kH - 1)));
    return tex;
}

void PlaceTransition(engine::GameObject* layer) {
    if (!layer) return;
    layer->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* raw = layer->AddComponent<engine::RawImage>();
    raw->set_enabled(false);
    auto* transition = layer->AddComponent<UITransition>();
    transition->_material = std::make_shared<engine::Material>();
    transition->_tex = RisingMask();
    transition->_rendertex = engine::RenderTexture::Create(16, 16);
    raw->texture = transition->_rendertex;
    layer->AddComponent<CameraTargetTextureUnLoad>()->targetTexture = raw;
    layer->AddComponent<GroupFade>();
}

void Build(engine::Scene& scene) {
    const std::vector<ui::CharaIntroductionPage> pages = ui::LoadCharaIntroductionPages();
    const int count = static_cast<int>(pages.size());
    std::vector<eui::Node> children = {
        Label("Title", At({100, Below(0)}, {1000, 80}), L("CharaIntroductionTitle"), 46, kAccent),
        TextButton(paths::kBack, At({1600, Below(0)}, {220, 64}), L("ExtraBack"), kButton, 32),
        ui::CharacterTabStrip(At({160, Below(84)}, {1600, 80}), count, 300)};
    for (int k = 0; k < count; ++k) children.push_back(Page(k, pages[k]));
    // Drawn over the pages' portraits, taking no taps; the body stands on the
    // portrait's lower edge.
    children.push_back(
        {.name = paths::kBustUp,
         .place = At({160, kPageTop}, {kPortraitSize.x, kPortraitSize.y}),
         .children = {{.name = "Body", .place = {eui::Anchor::Bottom, {0, kBodyHeight * kBustUpScale / 2}, {1, 1}}}}});
    children.push_back({.name = paths::kTransition, .place = {eui::Anchor::Fill}, .group = eui::GroupSpec{}});
    const eui::Binder bind(eui::Build(ScreenCanvas(paths::kCanvas, std::move(children)), scene));
    PlaceTransition(bind.Object(paths::kTransition));

    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    TabManager* tabsManager = ui::BindCharacterTabStrip(bind, "Tabs", count, 0);
    auto* screen = scene.CreateRoot("CharacterIntroduction")->AddComponent<CharacterIntroductionScript>();
    screen->TAB1 = tabsManager;
    screen->changeSceneAsync = change;
    engine::Ref<CharacterIntroductionScript> self = screen;
    // Entry k of the bust-ups is character k (0: none), as the selection counts.
    auto* bust = screen->gameObject()->AddComponent<CommonCharacterBustUpShow>();
    bust->fileList = {{"", "", 0}, {"minato_casual", "minato_face", 0}, {"haru_casual", "haru_face", 0}};
    bust->CharaCreateParent = bind.Object(paths::kBustUpBody);
    // Outside the canvas, as the stage's renderer: a rendered face draws into its texture, not onto the screen.
    bust->FaceCreateParent = scene.CreateRoot(paths::kBustUpFace);
    if (engine::GameObject* body = bind.Object(paths::kBustUpBody))
        body->transform()->localScale = {kBustUpScale, kBustUpScale, 1};
    engine::Ref<CommonCharacterBustUpShow> bustRef = bust;
    for (int k = 0; k < count; ++k) {
        tabsManager->bgList.push_back(bind.Object(paths::Page(k)));
        if (auto& icon = tabsManager->tabList[k].Icon) icon->SetActive(false);  // no new marks here
        // A downloaded portrait of the current language replaces the page's plain one.
        if (engine::GameObject* portrait = bind.Object(paths::Page(k) + "/Portrait"))
            portrait->AddComponent<ChangeImageLanguageType>()->baseFileName =
                "chara_intro_" + std::to_string(k + 1) + ".png";
        if (auto* tab = bind.Get<engine::Button>(paths::Tab(k)))
            tab->onClick.AddListener([bustRef, k] {
                if (bustRef) bustRef->ChangeBustUp(k + 1);
            });
        for (size_t v = 0; v < pages[k].voices.size(); ++v)
            bind.Get<engine::Button>(paths::PageVoice(k, static_cast<int>(v)))
                ->onClick.AddListener([self, file = pages[k].voices[v]] {
                    if (self) self->PlayVoice(file);
                });
        bind.Get<engine::Button>(paths::PageSynopsis(k))->onClick.AddListener([self, id = pages[k].synopsis] {
            if (self) self->ReadArasuzi(id);
        });
        bind.Get<engine::Button>(paths::PageRoute(k))->onClick.AddListener([self, k] {
            if (self) self->StoryStart(k + 1);
        });
    }
    // Before a route is chosen the header with its back button stays hidden,
    // so the screen carries its own way back.
    bind.Get<engine::Button>(paths::kBack)->onClick.AddListener([change = engine::Ref<ChangeSceneAsync>(change)] {
        if (change) change->LoadReturnSceneAsync();
    });
    const bool headerShown = !VELQMainSystem::isPrologue && HeaderHooterCommonScript::CheckHeaderFooter(
                                                                paths::kScene, HeaderHooterCommonScript::Header);
    bind.Object(paths::kBack)->SetActive(ChangeSceneAsync::CheckExistReturnScene() && !headerShown);
    FirstSelection::On(screen->gameObject(), {bind.Get<engine::Button>(paths::PageRoute(0)), bind.root()});
}

}  // namespace

namespace ui {
void RegisterCharaIntroductionScene() { engine::SceneManager::Register(chara_intro_paths::kScene, Build); }
}  // namespace ui
