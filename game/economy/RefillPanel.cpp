/*
 * Builds the refill pop-up as a widget tree, binds it to a ReplenishManager and opens it for a
 * chosen type. Build lays out one window holding the parts of all types; Open reuses that window
 * while it lives, writes the type and hooks, lets ShowPartsOf pick the visible parts and
 * re-enables the object so that OnEnable fills it. Clicks go to the ReplenishManager, which does
 * the spending. Node names in the tree must match refill_paths, because the binding goes by path.
 */
#include "game/economy/RefillPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/ui/PointUpNotice.h"
#include "game/ui/PointUpNoticePaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = economy::refill_paths;
namespace eui = engine::ui;

namespace economy {

namespace {

constexpr int kSortingOrder = 75;  // above the screen, the kept bars (50) and the home layers, below the common dialog
// The chooser's list opens under it and scrolls within the screen's lower edge.
constexpr float kChooserItemHeight = 60;
// Room for four items of 60 each.
constexpr float kChooserListHeight = 240;

std::string GemsCaption(int gems) {
    return SystemTextManager::TextReplace(Caption("GemsButton"), "[num]", {std::to_string(gems)});
}

// Button k sits at x = 45 + 245k, so 220 wide buttons are 25 apart and the fifth ends at 1245 of
// 1300. Both rows take the same place in the window, so ShowPartsOf must never show them together.
eui::Node ButtonRow(const std::string& name) {
    std::vector<eui::Node> buttons;
    for (int k = 0; k < paths::kButtonCount; ++k)
        buttons.push_back(TextButton("Gems" + std::to_string(k + 1), At({45.0f + k * 245.0f, 0}, {220, 120}),
                                     GemsCaption(k + 1), kButton, 32));
    return {.name = name, .place = At({0, -330}, {1300, 120}), .children = std::move(buttons)};
}

// Before, After and the dropdown's Label start empty; ReplenishManager writes the first two, and
// the dropdown gets the Label as its caption in Build.
eui::Node Chooser() {
    return {.name = "Chooser",
            .place = At({50, -480}, {1200, 200}),
            .image = eui::ImageSpec{.color = kRow},
            .children = {
                Label("Before", At({200, -10}, {300, 80}), "", 44, kText, TextAnchor::MiddleRight),
                Label("Arrow", At({520, -10}, {160, 80}), "→", 44, kAccent, TextAnchor::MiddleCenter),
                Label("After", At({700, -10}, {300, 80}), "", 44, kAccent, TextAnchor::MiddleLeft),
                Box("Dropdown", At({200, -100}, {680, 90}), Color::white(),
                    {Label("Label", At({20, 0}, {600, 90}), "", 34, kDarkText, TextAnchor::MiddleLeft),
                     Label("Arrow", At({620, 0}, {60, 90}), "▼", 30, kDarkText, TextAnchor::MiddleCenter)}),
                TextButton("OkButton", At({920, -100}, {240, 90}), Caption("Decide"), kAccent, 34, kDarkText),
            }};
}

eui::Node Tree() {
    eui::Node shade =
        Modal(paths::kShade, {1300, 800},
              {Label("Title", At({0, -30}, {1300, 70}), Caption("RefillTitle"), 44, kAccent, TextAnchor::MiddleCenter),
               Label("Message", At({60, -110}, {1180, 150}), "", 34, kText, TextAnchor::MiddleCenter),
               Label("Message2", At({60, -250}, {1180, 70}), "", 30, kDimText, TextAnchor::MiddleCenter),
               ButtonRow("GaugeButtons"), ButtonRow("PointButtons"), Chooser(),
               TextButton("DecideButton", At({450, -650}, {400, 110}), "", kAccent, 36, kDarkText),
               TextButton("CloseButton", At({1190, -20}, {90, 90}), "×", kRow, 48)});
    // The shade's first child is the window. Its group spec provides the CanvasGroup that Build
    // fetches at kWindow and SetShown fades.
    shade.children[0].group = eui::GroupSpec{};
    return {
        .name = paths::kRoot,
        .active = false,
        .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kSortingOrder}},
        .children = {std::move(shade)}};
}

// A missing button is skipped. The listener holds a Ref and tests it at click time, so a click
// that arrives after the panel is destroyed does nothing.
template <class F>
void OnClick(const eui::Binder& bind, const std::string& path, Ref<ReplenishManager> self, F handler) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, handler] {
            if (self) handler(*self.get());
        });
}

// Which parts of the window a type uses.
void ShowPartsOf(ReplenishManager& m, ReplenishManager::Type kind) {
    GameObject* root = m.gameObject();
    // Trust belongs to neither group, so it shows just the title, the message and the close
    // button.
    const bool points = kind == ReplenishManager::Affection || kind == ReplenishManager::Mission ||
                        kind == ReplenishManager::EventAffrction || kind == ReplenishManager::EventMission;
    const bool decide = kind == ReplenishManager::MiniGame || kind == ReplenishManager::Event;
    auto show = [root](const char* path, bool on) {
        if (GameObject* go = eui::Binder(root).Object(path)) go->SetActive(on);
    };
    show(paths::kGaugeButtons, kind == ReplenishManager::Normal);
    show(paths::kPointButtons, points);
    show(paths::kChooser, points);
    show(paths::kMessage2, kind == ReplenishManager::Event);
    show(paths::kDecide, decide);
    // The Event caption is not set here: TextUpdate copies it from strDecideButtonText.
    if (kind == ReplenishManager::MiniGame && m.decideButtonText) m.decideButtonText->text = Caption("Decide");
}

// The increased-points notice template of a point refill, null for the others.
const char* EffectTemplateOf(ReplenishManager::Type kind) {
    switch (kind) {
        case ReplenishManager::Affection: return pointup_paths::kAffectionTemplate;
        case ReplenishManager::Mission: return pointup_paths::kMissionTemplate;
        case ReplenishManager::EventAffrction: return pointup_paths::kEventAffectionTemplate;
        case ReplenishManager::EventMission: return pointup_paths::kEventMissionTemplate;
        default: return nullptr;
    }
}

// Every point refill shows what the server added, whichever screen opened it.
std::function<GameObject*()> EffectOf(ReplenishManager::Type kind) {
    const char* name = EffectTemplateOf(kind);
    // An empty function makes PointRefill skip the effect. For the point types the template is
    // loaded when the effect runs, not when the panel opens; if it cannot be loaded the result is
    // null and PointRefill does not wait.
    if (!name) return nullptr;
    return [name]() -> GameObject* {
        ::ui::RegisterPointUpNoticeTemplates();
        const Template* notice = Resources::LoadTemplate(name);
        GameObject* go = notice ? Instantiate(*notice) : nullptr;
        if (auto* n = go ? go->GetComponent<PointUpNotice>() : nullptr) n->type = PointUpNotice::ReplenishIncreased;
        return go;
    };
}

}  // namespace

// Creates a new panel on each call and points built_ at it, so Open calls this only when Find
// returns null.
ReplenishManager* RefillPanel::Build(Scene& scene) {
    const eui::Binder bind(eui::Build(Tree(), scene));
    auto* m = bind.root()->AddComponent<ReplenishManager>();
    Ref<ReplenishManager> self = m;
    built_ = m;
    m->parentObject = bind.root();
    m->replenishCanvasGroup = bind.Get<CanvasGroup>(paths::kWindow);
    m->replenishText = bind.Get<Text>(paths::kMessage);
    m->replenishText2 = bind.Get<Text>(paths::kMessage2);
    m->decideButtonText = bind.Get<Text>(paths::kDecideText);
    // The tree holds the dropdown as a plain box, so the component is added here. Without it
    // BuildChooser and OKButtonUpdate do nothing.
    if (GameObject* chooser = bind.Object(paths::kChooserDropdown)) {
        m->dropdown = chooser->AddComponent<Dropdown>();
        m->dropdown->captionText = bind.Get<Text>(paths::kChooserValue);
        m->dropdown->itemHeight = kChooserItemHeight;
        m->dropdown->maxListHeight = kChooserListHeight;
    }
    m->text_Before = bind.Get<Text>(paths::kBefore);
    m->text_After = bind.Get<Text>(paths::kAfter);
    m->button_OK = bind.Get<Button>(paths::kChooserOk);
    for (int k = 0; k < paths::kButtonCount; ++k) {
        const std::string name = "/Gems" + std::to_string(k + 1);
        m->replenishButtons.push_back(bind.Get<Button>(paths::kGaugeButtons + name));
        m->replenishAffectionButtons.push_back(bind.Get<Button>(paths::kPointButtons + name));
        // Each handler captures its own copy of the count: index 0 is "Gems1" and spends 1 gem,
        // index 4 spends 5.
        const int gems = k + 1;
        OnClick(bind, paths::kGaugeButtons + name, self, [gems](ReplenishManager& r) { r.ReplenishStoryGauge(gems); });
        OnClick(bind, paths::kPointButtons + name, self, [gems](ReplenishManager& r) {
            // The type is read at click time, not captured, because the same buttons serve all
            // four point types and the panel is reused from one opening to the next.
            switch (ReplenishManager::type) {
                case ReplenishManager::Affection: r.ReplenishAffection(gems); break;
                case ReplenishManager::Mission: r.ReplenishMission(gems); break;
                case ReplenishManager::EventAffrction: r.ReplenishEventAffection(gems); break;
                case ReplenishManager::EventMission: r.ReplenishEventMission(gems); break;
                default: break;
            }
        });
    }
    // Passing -1 makes PointRefill take the amount from Chosen() instead of from a button.
    OnClick(bind, paths::kChooserOk, self, [](ReplenishManager& r) {
        switch (ReplenishManager::type) {
            case ReplenishManager::Affection: r.ReplenishAffection(-1); break;
            case ReplenishManager::Mission: r.ReplenishMission(-1); break;
            case ReplenishManager::EventAffrction: r.ReplenishEventAffection(-1); break;
            case ReplenishManager::EventMission: r.ReplenishEventMission(-1); break;
            default: break;
        }
    });
    // ShowPartsOf shows this button for MiniGame and Event alone, so the else branch stands for
    // Event.
    OnClick(bind, paths::kDecide, self, [](ReplenishManager& r) {
        if (ReplenishManager::type == ReplenishManager::MiniGame)
            r.ReplenishMiniGameGauge();
        else
            r.ReplenishEvent();
    });
    OnClick(bind, paths::kClose, self, [](ReplenishManager& r) { r.Close(); });
    return m;
}

// Gives null once the panel has been destroyed, which makes the next Open build a fresh one.
ReplenishManager* RefillPanel::Find() { return built_.get(); }

ReplenishManager* RefillPanel::Open(ReplenishManager::Type kind, RefillHooks hooks) {
    const auto& status = VELQMainSystem::userStatus;
    // An unknown balance does not block the opening. Event is exempt because its decide button
    // only records the choice and spends nothing here.
    if (kind != ReplenishManager::Event && status && status->coin && *status->coin <= 0) return nullptr;
    ReplenishManager* m = Find();
    if (!m) {
        Scene* scene = SceneManager::GetActiveScene();
        if (!scene) return nullptr;
        m = Build(*scene);
    }
    // The type and hooks must be in place before the object is enabled, since OnEnable chooses
    // texts and buttons by the static type.
    ReplenishManager::type = kind;
    m->refilled = std::move(hooks.refilled);
    // Assigned on every opening, so an effect passed by an earlier opener cannot carry over to
    // this one.
    m->IncreasedAffection = hooks.effect ? std::move(hooks.effect) : EffectOf(kind);
    ShowPartsOf(*m, kind);
    // Switching off first makes the next line a real activation even when the panel is already
    // open; otherwise OnEnable would not run for the new type.
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);  // enabling rebuilds the panel from the statics
    return m;
}

}  // namespace economy
