/*
 * Shows the backlog three entries at a time in a modal window, replays their voices and starts a
 * rewind from one of them. The slider's value is the index of the entry in the top panel; a change
 * of it runs BackLogUpDate, which refills the panels and moves the focus. The previous value,
 * entry and focus kept from the last refresh tell it which way the list was scrolled. The
 * coroutine builds and binds the window before Toggle opens it and destroys it after Toggle closes
 * it. Each panel holds its entry's line, block and scenario, and passes them to LoadBackScene once
 * the player agrees.
 */
#include "game/story/BackLogWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/story/ADVManager.h"
#include "game/story/BackLog.h"
#include "game/story/BackLogWindowPaths.h"
#include "game/story/StoryPaths.h"
#include "game/story/SystemMenuLabels.h"

namespace story {

namespace {

namespace ui = engine::ui;
namespace own = backlog_paths;
using engine::Color;
using engine::TextAnchor;
using S = ADVManagerStatics;

constexpr float kPanelW = 1500, kPanelH = 250, kPanelGap = 20;

ui::Node PanelNode(int i) {
    // Panels sit 270 apart, the first on top: y - 30 gives 240, -30 and -300 for i = 0, 1, 2. The
    // slider in Tree is centred at -30 and 790 high, so it spans the same -425 to 365 as the
    // stack. The voice mark takes no raycast, so it does not catch taps meant for the panel's
    // button.
    const float y = (kPanelH + kPanelGap) * static_cast<float>(1 - i);
    return {
        .name = own::kPanels[i],
        .place = {ui::Anchor::Center, {-60, y - 30}, {kPanelW, kPanelH}},
        .image = ui::ImageSpec{.color = Color(0.93f, 0.95f, 1.0f, 0.95f)},
        .parts = {ui::ButtonPart{}},
        .children = {
            {.name = own::kName,
             .place = {ui::Anchor::TopLeft, {30, -12}, {700, 60}},
             .text = ui::TextSpec{.size = 34, .color = Color(0.16f, 0.3f, 0.5f, 1)}},
            {.name = own::kMessage,
             .place = {ui::Anchor::TopLeft, {30, -78}, {1320, 180}},
             .text = ui::TextSpec{.size = 30, .color = Color(0.0f, 0.25f, 0.41f, 1), .align = TextAnchor::UpperLeft}},
            {.name = own::kVoice,
             .place = {ui::Anchor::Right, {-30, 0}, {70, 70}},
             .image = ui::ImageSpec{.color = Color(0.2f, 0.45f, 0.75f, 1), .raycast = false},
             .active = false},
        }};
}

engine::Text* TextOf(engine::GameObject* panel, const char* child) {
    auto* t = panel ? panel->transform()->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::Button* ButtonOf(engine::GameObject* panel) { return panel ? panel->GetComponent<engine::Button>() : nullptr; }

engine::EventSystem* Events() { return engine::EventSystem::current.get(); }

// Tolerates a missing manager or audio manager, so callers may pass an unchecked pointer.
void PlaySys(ADVManager* adv, const char* name) {
    if (adv && adv->audiomanager) adv->audiomanager->PlaySysSEStart(name);
}

}  // namespace

// --- tree ---------------------------------------------------------------------------------

ui::Node BackLogWindow::Tree() {
    ui::Node root{.name = own::kRoot,
                  .place = {ui::Anchor::Fill},
                  // The shade takes the taps meant for the story under it, the layer its keys.
                  .image = ui::ImageSpec{.color = Color(0, 0, 0, 0.75f)},
                  .active = false,
                  .parts = {ui::ModalPart{}}};
    for (int i = 0; i < kPanelCount; ++i) root.children.push_back(PanelNode(i));
    root.children.push_back(
        {.name = own::kSlider,
         .place = {ui::Anchor::Center, {780, -30}, {40, 3 * kPanelH + 2 * kPanelGap}},
         .image = ui::ImageSpec{.color = Color(0.3f, 0.33f, 0.42f, 1)},
         .parts = {ui::SliderPart{.handle = "Handle Slide Area/Handle"}},
         // Inset by half the handle, so the handle stays on the track at both ends.
         .children = {{.name = "Handle Slide Area",
                       .place = {ui::Anchor::Fill, {0, 0}, {0, -80}},
                       .children = {{.name = "Handle",
                                     .place = {ui::Anchor::MiddleWide, {0, 0}, {0, 80}},
                                     .image = ui::ImageSpec{.color = Color(0.85f, 0.88f, 0.95f, 1)}}}}}});
    return root;
}

void BackLogWindow::RegisterTemplate() {
    // The tree is built anew for each instance. BackLogChangeActiveCoroutine asks for the template
    // by this same name, so it must be registered before the window is first opened.
    engine::Resources::RegisterTemplate(own::kTemplate,
                                        [](engine::RectTransform* parent) { return ui::Build(Tree(), parent); });
}

void BackLogWindow::Bind(engine::GameObject* root) {
    backlogui = root;
    const ui::Binder window(root);
    backlogslider = window.Get<engine::Slider>(own::kSlider);
    if (auto* slider = backlogslider.get()) {
        slider->direction = engine::SlideAxis::Direction::TopToBottom;
        // Built as a horizontal slider: the handle spans the track's width again.
        if (engine::RectTransform* handle = slider->handleRect.get()) {
            handle->anchorMin.x = 0;
            handle->anchorMax.x = 1;
            handle->sizeDelta.x = 0;
        }
        // Whole numbers keep the value usable as an entry index. The range is set before the
        // listener below is added, so these writes cannot start a refresh while the panels are
        // still unbound.
        slider->wholeNumbers = true;
        slider->minValue = 0;
        slider->maxValue = 0;
        slider->navigation.mode = engine::Navigation::Mode::None;
        slider->onValueChanged.AddListener([this](float) { BackLogUpDate(); });
        slider->gameObject()->AddComponent<BackLogSlider>()->window = this;
    }
    // Collected in a first pass, because a panel's downward link needs the button of a panel that
    // comes after it. A missing panel leaves a null link.
    std::array<engine::Button*, kPanelCount> buttons{};
    for (int i = 0; i < kPanelCount; ++i) {
        engine::GameObject* panel = window.Object(own::kPanels[i]);
        backlogpanel[static_cast<size_t>(i)] = panel;
        if (!panel) continue;
        buttons[static_cast<size_t>(i)] = ButtonOf(panel);
        auto* move = panel->AddComponent<BackLogOnMoveAction>();
        move->top = i == 0;
        move->bottom = i == kPanelCount - 1;
        move->window = this;
    }
    // Up and down walk the panels; the ends scroll instead (BackLogOnMoveAction).
    for (int i = 0; i < kPanelCount; ++i) {
        engine::Button* b = buttons[static_cast<size_t>(i)];
        if (!b) continue;
        b->navigation.mode = engine::Navigation::Mode::Explicit;
        if (i > 0) b->navigation.selectOnUp = buttons[static_cast<size_t>(i - 1)];
        if (i + 1 < kPanelCount) b->navigation.selectOnDown = buttons[static_cast<size_t>(i + 1)];
    }
    if (advmanager) advmanager->backlogui = root;
}

// --- state ----------------------------------------------------------------------------------

float BackLogWindow::SliderMax() const { return static_cast<float>(std::max(BackLogEntries::Count() - 3, 0)); }

// The largest value is the count less 3, so the last page is full: 10 entries give 0 to 7, and at
// 7 the panels show 7, 8 and 9. Up to three entries give 0 only.
int BackLogWindow::TopIndex() const { return backlogslider ? static_cast<int>(backlogslider->value()) : 0; }

engine::GameObject* BackLogWindow::Selected() const {
    engine::EventSystem* es = Events();
    return es ? es->currentSelectedGameObject() : nullptr;
}

// An enabled button doubles as the sign that the panel holds an entry, since BackLogUpDate
// disables the buttons of panels past the newest one.
bool BackLogWindow::PanelEnabled(int panel) const {
    engine::Button* b = ButtonOf(backlogpanel[static_cast<size_t>(panel)].get());
    return b && b->enabled();
}

void BackLogWindow::Focus(int panel) {
    engine::EventSystem* es = Events();
    engine::GameObject* go = backlogpanel[static_cast<size_t>(panel)].get();
    if (!es || !go) return;
    // Cleared first, so the panel is selected anew even if it had the selection already.
    es->SetSelectedGameObject(nullptr);
    es->SetSelectedGameObject(go);
}

// --- open and close ----------------------------------------------------------------------------

void BackLogWindow::Toggle() {
    // -1 means no earlier refresh: BackLogUpDate then takes the current value as the previous one.
    // With the remembered focus and the selection cleared as well, the jump to the newest entry
    // below neither plays the scroll sound nor moves the focus.
    backlogScrollbar_prevvalue = -1;
    backlogslider_prevvalue = -1;
    backlog_prevno = -1;
    backlog_prevfocusObj = nullptr;
    const engine::Ref<engine::GameObject> left = Selected();
    if (engine::EventSystem* es = Events()) es->SetSelectedGameObject(nullptr);
    if (!backlogui) return;
    // Filled directly, so the panels are current even when the slider write below leaves the value
    // as it was.
    if (!backlogui->activeSelf()) BackLogUpDate();
    if (auto* slider = backlogslider.get()) {
        // The limit goes first, so that the new value already lies within the range when it is
        // set.
        slider->maxValue = SliderMax();
        slider->set_value(slider->maxValue);
    }
    if (auto* bar = backlogScrollbar.get()) bar->set_value(0);
    // Opening, the window's layer takes note of the control the player left
    // and gives it back when the window closes.
    engine::EventSystem* es = Events();
    if (es && left && !backlogui->activeSelf()) es->SetSelectedGameObject(left.get());
    // From here on activeSelf tells the new state: inactive means the window was just closed.
    backlogui->SetActive(!backlogui->activeSelf());
    ADVManager* adv = advmanager.get();
    if (!backlogui->activeSelf()) {
        // The message window comes back only in normal text mode and with no choice pending;
        // opening hides it in normal mode alone.
        if (adv && adv->messagescript && !S::select && S::textType == S::TextType::Normal)
            adv->messagescript->MessageShow();
        return;
    }
    if (adv && adv->messagescript && S::textType == S::TextType::Normal) adv->messagescript->MessageHide();
    const int count = BackLogEntries::Count();
    // One entry stands in panel 0 and the newer of two in panel 1. From three on the slider is at
    // its end, so the newest is in panel 2: with 10 entries the top is 7 and panel 2 shows 9.
    const int newest = count == 1 ? 0 : count == 2 ? 1 : 2;
    Focus(newest);
    // BackLogUpDate moves the focus on a scroll only when this is set, so it must be filled once
    // the window is open.
    backlog_prevfocusObj = backlogpanel[static_cast<size_t>(newest)];
}

void BackLogWindow::BackLogChangeActive() { Toggle(); }

void BackLogWindow::Button_BackLogChangeActive() {
    ADVManager* adv = advmanager.get();
    if (!adv) return;
    // Refused while a choice is on screen or when this input was already used; the flag set below
    // marks it as used for others.
    if ((S::select && adv->_selectobj && adv->_selectobj->activeSelf()) || adv->inputed) return;
    // The open menu (and the settings over it) takes all story input.
    if (adv->systemmenuobj || S::_config) return;
    adv->inputed = true;
    if (!S::skip) {
        adv->StopSkip();
        adv->StopAuto();
        S::talkobjname.clear();
        PlaySys(adv, "sysse_ok");
        BackLogChangeActive();
    } else {
        PlaySys(adv, "sysse_ok");
        // During a skip the window is not toggled here; the call is handed on as text to
        // SetSkipEndAfterFunction.
        adv->SetSkipEndAfterFunction("BackLogChangeActive()");
    }
}

engine::Routine BackLogWindow::BackLogChangeActiveCoroutine() {
    ADVManager* adv = advmanager.get();
    // Story input stays off across all the waits below, so both ways out, the missing template and
    // the normal end, have to switch it on again.
    if (adv) adv->inputDisable = true;
    if (!backlogui) {
        auto request = engine::Resources::LoadAsync(own::kTemplate);
        co_await request;
        co_await engine::NextFrame{};
        if (!request->templ) {
            engine::Log::Error("story: the backlog window template " + std::string(own::kTemplate) + " is missing");
            if (adv) adv->inputDisable = false;
            co_return;
        }
        engine::GameObject* host = engine::GameObject::Find(paths::kBackLogHost);
        engine::GameObject* made = engine::Instantiate(*request->templ, host ? host->transform() : nullptr);
        co_await engine::NextFrame{};
        made->name = own::kRoot;
        // Must come before Toggle, which returns early without backlogui and needs the slider and
        // panels found here.
        Bind(made);
    }
    Toggle();
    // Inactive after Toggle means closed. The window is destroyed and the references to it are
    // dropped here and in the manager, so the next call builds and binds a new one.
    if (backlogui && !backlogui->activeSelf()) {
        engine::Destroy(backlogui.get());
        backlogui = nullptr;
        backlogslider = nullptr;
        for (auto& p : backlogpanel) p = nullptr;
        if (adv) adv->backlogui = nullptr;
        co_await engine::NextFrame{};
    }
    if (adv) adv->inputDisable = false;
}

// --- refresh ----------------------------------------------------------------------------------

void BackLogWindow::PlayVoiceOf(int entry) {
    ADVManager* adv = advmanager.get();
    const auto k = static_cast<size_t>(entry);
    // Both lists are checked because both are indexed below; a negative entry turns into a huge
    // index and is turned away too.
    if (!adv || k >= S::backlogVoice.size() || k >= S::backlogName.size() || S::backlogVoice[k].empty()) return;
    adv->StartCoroutine(adv->audiomanager->PlayVoice(S::backlogVoice[k], S::backlogName[k], 0));
}

void BackLogWindow::BackLogUpDate() {
    engine::Slider* slider = backlogslider.get();
    const float value = slider ? slider->value() : 0;
    // Stands in for the missing history after Toggle's reset, so the first refresh finds no
    // difference and no scroll direction.
    if (backlogslider_prevvalue == -1) backlogslider_prevvalue = value;
    if (backlog_prevno == -1) backlog_prevno = static_cast<int>(value);
    if (slider) slider->maxValue = SliderMax();
    const int count = BackLogEntries::Count();
    const int no = static_cast<int>(value);
    for (auto& p : backlogpanel) {
        if (auto* name = TextOf(p.get(), own::kName)) name->text.clear();
        if (auto* msg = TextOf(p.get(), own::kMessage)) {
            msg->gameObject()->SetActive(false);
            msg->text.clear();
            msg->gameObject()->SetActive(true);
        }
    }
    for (int i = 0; i < kPanelCount; ++i) {
        engine::GameObject* panel = backlogpanel[static_cast<size_t>(i)].get();
        if (!panel) continue;
        // Each panel shows the entry its own number below the top one: with the slider at 4 the
        // panels show 4, 5 and 6. With 6 entries the last of these is past the end and is hidden.
        const int k = no + i;
        const bool shown = k >= 0 && k < count;
        if (shown) {
            if (auto* name = TextOf(panel, own::kName)) name->text = S::backlogName[static_cast<size_t>(k)];
            if (auto* msg = TextOf(panel, own::kMessage)) {
                msg->gameObject()->SetActive(false);
                msg->text = S::backlogText[static_cast<size_t>(k)];
                msg->gameObject()->SetActive(true);
            }
        }
        engine::Button* button = ButtonOf(panel);
        auto* image = panel->GetComponent<engine::Image>();
        // Every refresh adds its voice listener again below. Without this removal a tap would also
        // play the voices of entries the panel showed earlier.
        if (button) button->onClick.RemoveAllListeners();
        auto* voiceMark = panel->transform()->Find(own::kVoice);
        // A panel past the newest entry is not drawn: no empty box.
        if (image) image->set_enabled(shown);
        if (!shown) {
            if (button) button->set_enabled(false);
            if (image) image->raycastTarget = false;
            if (voiceMark) voiceMark->gameObject()->SetActive(false);
            continue;
        }
        if (button) button->set_enabled(true);
        if (image) image->raycastTarget = true;
        const auto e = static_cast<size_t>(k);
        // The three values are renewed whenever another entry scrolls into the panel, so a rewind
        // started from it goes to the entry now on view.
        if (auto* move = panel->GetComponent<BackLogOnMoveAction>())
            move->SetBackScene(S::backlogLine[e], S::backlogBlock[e], S::backlogScenario[e]);
        const bool voiced = e < S::backlogVoice.size() && !S::backlogVoice[e].empty();
        if (voiceMark) voiceMark->gameObject()->SetActive(voiced);
        // The index is captured by value, so the listener keeps the entry of this refresh until
        // the next one replaces it.
        if (voiced && button) button->onClick.AddListener([this, k] { PlayVoiceOf(k); });
    }
    // Focus follows the scroll to the edge where new entries appear: going from 4 to 5 focuses
    // panel 2, which now shows 7, and going back to 4 focuses panel 0. The else branch steps down
    // to panel 1 or 0 when lower ones are empty.
    if (no != backlog_prevno && backlog_prevfocusObj) {
        ADVManager* adv = advmanager.get();
        if (value < backlogslider_prevvalue) {
            if (PanelEnabled(0)) {
                PlaySys(adv, "sysse_select");
                Focus(0);
            }
        } else if (value > backlogslider_prevvalue) {
            PlaySys(adv, "sysse_select");
            Focus(PanelEnabled(2) ? 2 : PanelEnabled(1) ? 1 : 0);
        } else {
            Focus(PanelEnabled(1) ? 1 : 0);
        }
    }
    // The history is written last, because the comparisons above need the values of the previous
    // refresh. With nothing selected the old focus is kept.
    if (engine::GameObject* selected = Selected()) backlog_prevfocusObj = selected;
    backlog_prevno = no;
    backlogslider_prevvalue = value;
}

void BackLogWindow::ChangeBackLogSliderValue(engine::Vector2 move) {
    engine::Slider* slider = backlogslider.get();
    const int count = BackLogEntries::Count();
    if (!slider || count <= 3) return;  // nothing to scroll: the step is never computed
    const float max = SliderMax();
    slider->maxValue = max;
    // Comes to 1 here, since max is the same count less 3: 10 entries give 7 / 7. Up and down thus
    // move by one entry, right and left by a page of three.
    const float step = max / static_cast<float>(count - 3);
    const float value = slider->value();
    // Vertical movement is tried first. At either end its test fails and a horizontal move held at
    // the same time gets its turn. The page steps are not clamped here; the range is left to the
    // slider.
    if (move.y > 0 && value > 0)
        slider->set_value(value - step);
    else if (move.y < 0 && value < max)
        slider->set_value(value + step);
    else if (move.x > 0 && value < max)
        slider->set_value(value + 3 * step);
    else if (move.x < 0 && value > 0)
        slider->set_value(value - 3 * step);
}

void BackLogWindow::BackLogSliderPushUpDate() {
    engine::Slider* slider = backlogslider.get();
    // Goes on only when the last refresh already covers the entry the slider stands at. That
    // refresh also stored the value as the previous one, so the two are normally equal and the
    // last branch picks the middle panel, or the first if the middle is empty.
    if (!slider || backlog_prevno != static_cast<int>(slider->value())) return;
    const float value = slider->value();
    engine::GameObject* before = backlog_prevfocusObj.get();
    if (backlogslider_prevvalue > value) {
        if (PanelEnabled(0)) Focus(0);
    } else if (backlogslider_prevvalue < value && PanelEnabled(2)) {
        Focus(2);
    } else {
        Focus(PanelEnabled(1) ? 1 : 0);
    }
    engine::GameObject* selected = Selected();
    // Sounds only when the middle panel newly gains the focus, so repeated presses on the slider
    // stay silent.
    if (selected && selected == backlogpanel[1].get() && before != selected) PlaySys(advmanager.get(), "sysse_select");
    backlog_prevfocusObj = selected;
}

// --- panels -------------------------------------------------------------------------------------

void BackLogOnMoveAction::SetBackScene(int line, int block, const std::string& s) {
    loadline = line;
    loadblock = block;
    scenario = s;
}

void BackLogOnMoveAction::OnMove(engine::AxisEventData&) {
    BackLogWindow* w = window.get();
    if (!w) return;
    // The direction comes from the keys held, not from the event; right wins over left and down
    // over up.
    const float x = InputHeld("Dright") ? 1.0f : InputHeld("Dleft") ? -1.0f : 0.0f;
    const float y = InputHeld("Ddown") ? -1.0f : InputHeld("Dup") ? 1.0f : 0.0f;
    // A vertical move scrolls only from the outer panels: up on the top one, down on the bottom
    // one. Elsewhere it is left to the links between the buttons set in Bind. Horizontal moves
    // scroll from any panel.
    if (!((top && y > 0) || (bottom && y < 0) || x != 0)) return;
    w->ChangeBackLogSliderValue({x, y});
    // The focus stays on this panel while the entries scroll under it.
    if (engine::EventSystem* es = engine::EventSystem::current.get()) es->SetSelectedGameObject(gameObject());
}

void BackLogOnMoveAction::Update() {
    // Set once a rewind is confirmed, after which this panel ignores further presses.
    if (loadbackscene) return;
    engine::EventSystem* es = engine::EventSystem::current.get();
    // Each panel runs this check, so only the focused one may answer the key.
    if (!es || es->currentSelectedGameObject() != gameObject()) return;
    if (!(InputDown("F12") || InputDown("Triangle"))) return;
    BackLogWindow* w = window.get();
    ADVManager* adv = w ? w->advmanager.get() : nullptr;
    // Marker entries have line -1 and cannot be rewound to; they get the error sound and no
    // question.
    if (scenario.empty() || loadline == -1) {
        PlaySys(adv, "sysse_error");
        return;
    }
    PlaySys(adv, "sysse_ok");
    StartCoroutine(BackScene());
}

engine::Routine BackLogOnMoveAction::BackScene() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    // Held as a Ref across the wait for the dialog, and tested again before it is selected.
    engine::Ref<engine::GameObject> focus = es ? es->currentSelectedGameObject() : nullptr;
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        engine::Log::Error("story: no dialog to ask before the rewind");
        co_return;
    }
    co_await dialog->ShowDialogYESNO(StoryLabel("RewindAsk"), "", MyDialog::M, 26, 1, 36, 1);
    // Looked up only after the answer, since the window or the manager may be gone by then.
    BackLogWindow* w = window.get();
    ADVManager* adv = w ? w->advmanager.get() : nullptr;
    if (dialog->GetReturnYESNO() && adv) {
        loadbackscene = true;
        LoadBackScene(*adv, loadline, loadblock, scenario);
    }
    // Runs for yes and no alike, so the dialog never leaves the focus on its own controls if the
    // panel still exists.
    if (engine::EventSystem* now = engine::EventSystem::current.get(); now && focus)
        now->SetSelectedGameObject(focus.get());
}

void BackLogSlider::OnPointerDown(engine::PointerEventData&) {
    if (BackLogWindow* w = window.get()) w->BackLogSliderPushUpDate();
}

}  // namespace story
