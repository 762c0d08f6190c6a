#include "game/economy/RefillPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/RefillPanelPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = economy::refill_paths;
namespace ui = engine::ui;

namespace economy {

namespace {

constexpr int kSortingOrder = 40;  // above the screen, below the common dialog

std::string GemsCaption(int gems) {
    return SystemTextManager::TextReplace(Caption("GemsButton"), "[num]", {std::to_string(gems)});
}

ui::Node ButtonRow(const std::string& name) {
    std::vector<ui::Node> buttons;
    for (int k = 0; k < paths::kButtonCount; ++k)
        buttons.push_back(TextButton("Gems" + std::to_string(k + 1), At({45.0f + k * 245.0f, 0}, {220, 120}),
                                     GemsCaption(k + 1), kButton, 32));
    return {.name = name, .place = At({0, -330}, {1300, 120}), .children = std::move(buttons)};
}

ui::Node Chooser() {
    return {.name = "Chooser",
            .place = At({50, -480}, {1200, 200}),
            .image = ui::ImageSpec{.color = kRow},
            .children = {
                Label("Before", At({200, -10}, {300, 80}), "", 44, kText, TextAnchor::MiddleRight),
                Label("Arrow", At({520, -10}, {160, 80}), "→", 44, kAccent, TextAnchor::MiddleCenter),
                Label("After", At({700, -10}, {300, 80}), "", 44, kAccent, TextAnchor::MiddleLeft),
                TextButton("Minus10", At({40, -100}, {130, 90}), "-10", kButton, 32),
                TextButton("Minus", At({180, -100}, {110, 90}), "-1", kButton, 32),
                Box("ValueBox", At({300, -100}, {320, 90}), Color::white()),
                Label("Value", At({300, -100}, {320, 90}), "", 34, kDarkText, TextAnchor::MiddleCenter),
                TextButton("Plus", At({630, -100}, {110, 90}), "+1", kButton, 32),
                TextButton("Plus10", At({750, -100}, {130, 90}), "+10", kButton, 32),
                TextButton("OkButton", At({920, -100}, {240, 90}), Caption("Decide"), kAccent, 34, kDarkText),
            }};
}

ui::Node Tree() {
    ui::Node shade =
        Modal(paths::kShade, {1300, 800},
              {Label("Title", At({0, -30}, {1300, 70}), Caption("RefillTitle"), 44, kAccent, TextAnchor::MiddleCenter),
               Label("Message", At({60, -110}, {1180, 150}), "", 34, kText, TextAnchor::MiddleCenter),
               Label("Message2", At({60, -250}, {1180, 70}), "", 30, kDimText, TextAnchor::MiddleCenter),
               ButtonRow("GaugeButtons"), ButtonRow("PointButtons"), Chooser(),
               TextButton("DecideButton", At({450, -650}, {400, 110}), "", kAccent, 36, kDarkText),
               TextButton("CloseButton", At({1190, -20}, {90, 90}), "×", kRow, 48)});
    shade.children[0].group = ui::GroupSpec{};
    return {
        .name = paths::kRoot,
        .active = false,
        .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kSortingOrder}},
        .children = {std::move(shade)}};
}

template <class F>
void OnClick(const ui::Binder& bind, const std::string& path, Ref<ReplenishManager> self, F handler) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, handler] {
            if (self) handler(*self.get());
        });
}

// Which parts of the window a type uses.
void ShowPartsOf(ReplenishManager& m, ReplenishManager::Type kind) {
    GameObject* root = m.gameObject();
    const bool points = kind == ReplenishManager::Affection || kind == ReplenishManager::Mission ||
                        kind == ReplenishManager::EventAffrction || kind == ReplenishManager::EventMission;
    const bool decide = kind == ReplenishManager::MiniGame || kind == ReplenishManager::Event;
    auto show = [root](const char* path, bool on) {
        if (GameObject* go = ui::Binder(root).Object(path)) go->SetActive(on);
    };
    show(paths::kGaugeButtons, kind == ReplenishManager::Normal);
    show(paths::kPointButtons, points);
    show(paths::kChooser, points);
    show(paths::kMessage2, kind == ReplenishManager::Event);
    show(paths::kDecide, decide);
    if (kind == ReplenishManager::MiniGame && m.decideButtonText) m.decideButtonText->text = Caption("Decide");
}

}  // namespace

ReplenishManager* RefillPanel::Build(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* m = bind.root()->AddComponent<ReplenishManager>();
    Ref<ReplenishManager> self = m;
    built_ = m;
    m->parentObject = bind.root();
    m->replenishCanvasGroup = bind.Get<CanvasGroup>(paths::kWindow);
    m->replenishText = bind.Get<Text>(paths::kMessage);
    m->replenishText2 = bind.Get<Text>(paths::kMessage2);
    m->decideButtonText = bind.Get<Text>(paths::kDecideText);
    m->chooserText = bind.Get<Text>(paths::kChooserValue);
    m->text_Before = bind.Get<Text>(paths::kBefore);
    m->text_After = bind.Get<Text>(paths::kAfter);
    m->button_OK = bind.Get<Button>(paths::kChooserOk);
    for (int k = 0; k < paths::kButtonCount; ++k) {
        const std::string name = "/Gems" + std::to_string(k + 1);
        m->replenishButtons.push_back(bind.Get<Button>(paths::kGaugeButtons + name));
        m->replenishAffectionButtons.push_back(bind.Get<Button>(paths::kPointButtons + name));
        const int gems = k + 1;
        OnClick(bind, paths::kGaugeButtons + name, self, [gems](ReplenishManager& r) { r.ReplenishStoryGauge(gems); });
        OnClick(bind, paths::kPointButtons + name, self, [gems](ReplenishManager& r) {
            switch (ReplenishManager::type) {
                case ReplenishManager::Affection: r.ReplenishAffection(gems); break;
                case ReplenishManager::Mission: r.ReplenishMission(gems); break;
                case ReplenishManager::EventAffrction: r.ReplenishEventAffection(gems); break;
                case ReplenishManager::EventMission: r.ReplenishEventMission(gems); break;
                default: break;
            }
        });
    }
    OnClick(bind, paths::kChooserOk, self, [](ReplenishManager& r) {
        switch (ReplenishManager::type) {
            case ReplenishManager::Affection: r.ReplenishAffection(-1); break;
            case ReplenishManager::Mission: r.ReplenishMission(-1); break;
            case ReplenishManager::EventAffrction: r.ReplenishEventAffection(-1); break;
            case ReplenishManager::EventMission: r.ReplenishEventMission(-1); break;
            default: break;
        }
    });
    for (const auto& step : {std::pair{paths::kChooserMinus10, -10}, std::pair{paths::kChooserMinus, -1},
                             std::pair{paths::kChooserPlus, 1}, std::pair{paths::kChooserPlus10, 10}}) {
        const int delta = step.second;
        OnClick(bind, step.first, self, [delta](ReplenishManager& r) { r.StepChooser(delta); });
    }
    OnClick(bind, paths::kDecide, self, [](ReplenishManager& r) {
        if (ReplenishManager::type == ReplenishManager::MiniGame)
            r.ReplenishMiniGameGauge();
        else
            r.ReplenishEvent();
    });
    OnClick(bind, paths::kClose, self, [](ReplenishManager& r) { r.Close(); });
    return m;
}

ReplenishManager* RefillPanel::Find() { return built_.get(); }

ReplenishManager* RefillPanel::Open(ReplenishManager::Type kind, RefillHooks hooks) {
    const auto& status = VELQMainSystem::userStatus;
    if (kind != ReplenishManager::Event && status && status->coin && *status->coin <= 0) return nullptr;
    ReplenishManager* m = Find();
    if (!m) {
        Scene* scene = SceneManager::GetActiveScene();
        if (!scene) return nullptr;
        m = Build(*scene);
    }
    ReplenishManager::type = kind;
    m->refilled = std::move(hooks.refilled);
    m->IncreasedAffection = std::move(hooks.effect);
    ShowPartsOf(*m, kind);
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);  // enabling rebuilds the panel from the statics
    return m;
}

}  // namespace economy
