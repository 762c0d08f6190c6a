// The character introduction: the character tabs along the top; each page
// shows the character's name, a portrait card, the profile, two sample
// voices, the synopsis and the route choice.
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/ui/CharaIntroduction.h"
#include "game/ui/CharaIntroductionPaths.h"
#include "game/ui/CharacterTabStrip.h"

namespace {

namespace eui = engine::ui;
namespace paths = chara_intro_paths;
using namespace screens::palette;
using namespace screens::nodes;

constexpr engine::Color kPortraitTints[] = {{0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f}, {0.45f, 0.70f, 0.48f},
                                            {0.70f, 0.56f, 0.82f}, {0.85f, 0.68f, 0.35f}, {0.42f, 0.70f, 0.76f}};

std::string L(const std::string& key) { return screens::LabelFrom(paths::kLabels, key); }

std::string FullName(int k) {
    if (const auto* c = VELQMainSystem::GetCharacterData(k + 1); c && !c->firstName.empty())
        return c->lastName + " " + c->firstName;
    return ui::CharacterTabCaption(k);
}

eui::Node Page(int k, const ui::CharaIntroductionPage& page) {
    std::vector<eui::Node> children = {
        Box("Portrait", At({0, 0}, {520, 680}), kPortraitTints[k % 6]),
        Label("Name", At({600, 0}, {1000, 90}), FullName(k), 50, kText),
        Label("Profile", At({600, -110}, {1000, 260}), page.profile, 32, kDimText, engine::TextAnchor::UpperLeft)};
    for (size_t v = 0; v < page.voices.size(); ++v)
        children.push_back(TextButton(
            "Voice" + std::to_string(v + 1), At({600 + static_cast<float>(v) * 330, -400}, {300, 100}),
            SystemTextManager::TextReplace(L("SampleVoice"), "[num]", {std::to_string(v + 1)}), kButton, 32));
    children.push_back(TextButton("Synopsis", At({600, -540}, {480, 110}), L("Synopsis"), kRow, 34));
    children.push_back(TextButton("Route", At({1120, -540}, {480, 110}), L("ChooseRoute"), kAccent, 34, kDarkText));
    eui::Node node = Box(paths::Page(k), At({160, -280}, {1600, 700}), engine::Color::clear(), std::move(children));
    node.image->raycast = false;
    return node;
}

void Build(engine::Scene& scene) {
    const std::vector<ui::CharaIntroductionPage> pages = ui::LoadCharaIntroductionPages();
    const int count = static_cast<int>(pages.size());
    std::vector<eui::Node> children = {
        Label("Title", At({100, -40}, {1720, 90}), L("CharaIntroductionTitle"), 52, kAccent),
        ui::CharacterTabStrip(At({160, -150}, {1600, 90}), count, 300)};
    for (int k = 0; k < count; ++k) children.push_back(Page(k, pages[k]));
    const eui::Binder bind(eui::Build(ScreenCanvas(paths::kCanvas, std::move(children)), scene));

    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    TabManager* tabsManager = ui::BindCharacterTabStrip(bind, "Tabs", count, 0);
    auto* screen = scene.CreateRoot("CharacterIntroduction")->AddComponent<CharacterIntroductionScript>();
    screen->TAB1 = tabsManager;
    screen->changeSceneAsync = change;
    engine::Ref<CharacterIntroductionScript> self = screen;
    for (int k = 0; k < count; ++k) {
        tabsManager->bgList.push_back(bind.Object(paths::Page(k)));
        if (auto& icon = tabsManager->tabList[k].Icon) icon->SetActive(false);  // no new marks here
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
}

}  // namespace

namespace ui {
void RegisterCharaIntroductionScene() { engine::SceneManager::Register(chara_intro_paths::kScene, Build); }
}  // namespace ui
