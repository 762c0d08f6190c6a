/*
 * Shows a list of the story's controls over the story and takes it away on a cancel key or a
 * click. The button handler starts the routine at once or, during a skip, leaves an action string
 * with the controller instead. The routine loads the registered template, fades an instance in,
 * polls for the player's answer, fades it out and destroys it. The controller's inputDisable flag
 * is held for that whole span, and both ways out of the routine clear it.
 */
#include "game/story/ControlsHelp.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetTree.h"
#include "game/story/ADVManager.h"
#include "game/story/ControlsHelpPaths.h"
#include "game/story/StoryPaths.h"
#include "game/story/SystemMenuLabels.h"

namespace story {

namespace {

namespace ui = engine::ui;
namespace own = help_paths;
using engine::Color;
using S = ADVManagerStatics;

// The rows of the view: the keys of their captions.
constexpr std::array<const char*, 11> kRows = {"HelpAdvance",    "HelpSkip",      "HelpAuto", "HelpWindow",
                                               "HelpBackLog",    "HelpQuick",     "HelpMenu", "HelpHelp",
                                               "HelpNextChoice", "HelpSkipStory", "HelpClose"};
// Also sets the panel height in BuildView: 160 + 66 * 11 rows = 886, so an added row makes the
// panel taller by itself.
constexpr float kRowStep = 66;

// A click anywhere on the view, kept until the routine reads it.
class HelpClick : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    // Stays true once set, so a click that lands between two polls of the routine is not lost.
    bool clicked = false;
    void OnPointerClick(engine::PointerEventData&) override { clicked = true; }
};

engine::GameObject* BuildView(engine::RectTransform* parent) {
    ui::Node view{.name = own::kView,
                  .place = {ui::Anchor::Fill},
                  .image = ui::ImageSpec{.color = Color(0, 0, 0, 0.8f)},
                  .group = ui::GroupSpec{.alpha = 0},
                  // No control of its own: while it is up, keys reach nothing below it.
                  .parts = {ui::ModalPart{}}};
    ui::Node panel{.name = "Panel",
                   .place = {ui::Anchor::Center, {0, 0}, {1700, 160.0f + kRowStep * kRows.size()}},
                   .image = ui::ImageSpec{.color = Color(0.93f, 0.95f, 1.0f, 1)}};
    panel.children.push_back({.name = "Title",
                              .place = {ui::Anchor::TopWide, {0, -30}, {-80, 80}},
                              .text = ui::TextSpec{.text = StoryLabel("HelpTitle"),
                                                   .size = 48,
                                                   .color = Color(0.16f, 0.3f, 0.5f, 1),
                                                   .align = engine::TextAnchor::MiddleCenter}});
    // Row i is placed at -130 - 66 * i: the first at -130, the last of the eleven at -790. A row
    // is 60 high, which leaves a gap of 6. The caption key doubles as the widget name.
    for (size_t i = 0; i < kRows.size(); ++i)
        panel.children.push_back(
            {.name = kRows[i],
             .place = {ui::Anchor::TopWide, {0, -130 - kRowStep * static_cast<float>(i)}, {-120, kRowStep - 6}},
             .text = ui::TextSpec{.text = StoryLabel(kRows[i]), .size = 30, .color = Color(0.0f, 0.25f, 0.41f, 1)}});
    view.children.push_back(std::move(panel));
    return ui::Build(view, parent);
}

}  // namespace

void RegisterControlsHelpTemplate() { engine::Resources::RegisterTemplate(own::kTemplate, BuildView); }

engine::Routine KihonSousa(ADVManager* adv) {
    // Set before the first wait, so that Button_KihonSousa refuses another press while this
    // routine runs.
    adv->inputDisable = true;
    adv->audiomanager->PlaySysSEStart("sysse_ok");
    co_await engine::NextFrame{};
    auto request = engine::Resources::LoadAsync(own::kTemplate);
    co_await request;
    // This early way out has to give input back itself, or the story would stay locked with no
    // view to close.
    if (!request->templ) {
        engine::Log::Error("story: the controls help template " + std::string(own::kTemplate) + " is missing");
        adv->inputDisable = false;
        co_return;
    }
    engine::GameObject* host = engine::GameObject::Find(paths::kHelpHost);
    engine::GameObject* view = engine::Instantiate(*request->templ, host ? host->transform() : nullptr);
    view->name = own::kView;
    auto* group = view->GetComponent<engine::CanvasGroup>();
    if (!group) group = view->AddComponent<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> fade = group;
    fade->alpha = 0;
    // Steps of 0.1 take about ten frames, and min stops rounding from carrying alpha past 1.
    // Testing the Ref ends the loop if the view is destroyed meanwhile.
    while (fade && fade->alpha < 1) {
        fade->alpha = std::min(1.0f, fade->alpha + 0.1f);
        co_await engine::NextFrame{};
    }
    // Only a click on the view once it is fully shown closes it.
    engine::Ref<HelpClick> click = view->AddComponent<HelpClick>();
    for (;;) {
        if (InputDown("B") || InputDown("Cross") || (click && click->clicked)) {
            adv->audiomanager->PlaySysSEStart("sysse_cancel");
            co_await engine::NextFrame{};
            break;
        }
        co_await engine::NextFrame{};
    }
    while (fade && fade->alpha > 0) {
        fade->alpha = std::max(0.0f, fade->alpha - 0.1f);
        co_await engine::NextFrame{};
    }
    engine::Destroy(view);
    // Input returns only after the fade-out, so the press that closed the help does not also act
    // on the story.
    adv->inputDisable = false;
}

void Button_KihonSousa(ADVManager& adv) {
    // inputDisable also covers a help view that is already open.
    if (adv.inputDisable || adv.systemmenuobj || (adv.backlogui && adv.backlogui->activeSelf())) return;
    // Deferred only while skipping: a deferred action holds all story input
    // until the next block, so deferring it at a waiting block would stop play.
    if (S::skip) {
        adv.SetSkipEndAfterFunction(own::kAction);
        return;
    }
    adv.StopSkip();
    adv.StopAuto();
    adv.StartCoroutine(KihonSousa(&adv));
}

}  // namespace story
