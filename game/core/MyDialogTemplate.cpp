// The dialog template "Prefab/Dialog", declared as a widget tree: one overlay
// canvas at the 1920 x 1080 reference size with the ten panels of the table
// below, all hidden. Every panel is a full-screen shade (taps never reach the
// screen below) with a centred window that fades in and out on its group
// alpha. The button captions are the system texts' labels group "Dialog".
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/MyDialog.h"
#include "game/core/MyDialogPaths.h"
#include "game/core/screens/LabelKeeper.h"

namespace {

namespace ui = engine::ui;
namespace paths = dialog_paths;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

constexpr float kWidth = 1920, kHeight = 1080;
// Each panel's fade: 10 frame steps from hidden to shown.
constexpr float kFadeStep = 0.1f;

const Color kShade{0, 0, 0, 0.6f};
const Color kWindow{0.98f, 0.96f, 0.93f, 1};
const Color kTitleBar{0.35f, 0.27f, 0.42f, 1};
const Color kInk{0.2f, 0.18f, 0.22f, 1};
const Color kAccept{0.86f, 0.38f, 0.52f, 1};
const Color kDecline{0.52f, 0.52f, 0.58f, 1};
const Color kScrollBack{1, 1, 1, 0.5f};

constexpr Vector2 kSmall{860, 500}, kMiddle{1120, 600}, kLarge{1440, 880}, kNotice{800, 220};
constexpr Vector2 kButtonSize{340, 96};

enum class Buttons { None, YesNo, SureNo, Ok, Close };

struct PanelSpec {
    const char* name;
    Vector2 size;
    bool titled;
    bool scrolling;
    Buttons buttons;
    MyDialog::DialogClass MyDialog::*slot;  // null: the fields are set one by one
};

const PanelSpec kPanels[] = {
    {"YesNo", kMiddle, true, false, Buttons::YesNo, &MyDialog::yesno},
    {"YesNo_SS", kSmall, true, false, Buttons::YesNo, &MyDialog::yesno_SS},
    {"YesNo_LL", kLarge, true, true, Buttons::YesNo, &MyDialog::yesno_LL},
    {"SureNo_SS", kSmall, true, false, Buttons::SureNo, &MyDialog::sureno_SS},
    {"Close", kMiddle, true, false, Buttons::Close, &MyDialog::close},
    {"Close_SS", kSmall, true, false, Buttons::Close, &MyDialog::close_SS},
    {"Close_LL", kLarge, true, true, Buttons::Close, &MyDialog::close_LL},
    {"OK", kMiddle, false, false, Buttons::Ok, nullptr},
    {"Notify", kNotice, false, false, Buttons::None, nullptr},
    {"Interstitial", kNotice, false, false, Buttons::None, nullptr},
};

struct ButtonSpec {
    const char* name;
    const char* caption;  // its key in the labels group
    float x;
    Color color;
};

std::vector<ButtonSpec> ButtonsOf(Buttons b) {
    switch (b) {
        case Buttons::YesNo: return {{"NoButton", "No", -220, kDecline}, {"YesButton", "Yes", 220, kAccept}};
        case Buttons::SureNo: return {{"NoButton", "No", -220, kDecline}, {"YesButton", "Sure", 220, kAccept}};
        case Buttons::Ok: return {{"OkButton", "Ok", 0, kAccept}};
        case Buttons::Close: return {{"CloseButton", "Close", 0, kAccept}};
        case Buttons::None: return {};
    }
    return {};
}

ui::Node Message(Vector2 pos, Vector2 size, bool scrolling) {
    const ui::TextSpec ink{
        .size = 26, .color = kInk, .align = scrolling ? TextAnchor::UpperLeft : TextAnchor::MiddleCenter};
    if (!scrolling) return {.name = "Message", .place = {ui::Anchor::Center, pos, size}, .text = ink};
    return {.name = "Scroll View",
            .place = {ui::Anchor::Center, pos, size},
            .image = ui::ImageSpec{.color = kScrollBack},
            .parts = {ui::MaskPart{.rectangle = true}},
            .children = {{.name = "Message",
                          .place = {ui::Anchor::Top, {0, 0}, {size.x - 40, size.y}},
                          .text = ink,
                          .parts = {ui::SizeFitterPart{.vertical = true}}}}};
}

ui::Node PanelNode(const PanelSpec& p) {
    const Vector2 size = p.size;
    ui::Node window{
        .name = paths::kWindow, .place = {ui::Anchor::Center, {0, 0}, size}, .image = ui::ImageSpec{.color = kWindow}};
    if (p.titled)
        window.children.push_back(
            {.name = "TitleBar",
             .place = {ui::Anchor::Center, {0, size.y / 2 - 50}, {size.x, 100}},
             .image = ui::ImageSpec{.color = kTitleBar},
             .children = {{.name = "Title",
                           .place = {ui::Anchor::Center, {0, 0}, {size.x - 60, 90}},
                           .text = ui::TextSpec{.size = 36, .align = TextAnchor::MiddleCenter}}}});
    const paths::Band band = paths::MessageBand(size.y, p.titled);
    window.children.push_back(Message({0, band.centerY}, {size.x - 120, band.height}, p.scrolling));
    for (const ButtonSpec& b : ButtonsOf(p.buttons))
        window.children.push_back(
            {.name = b.name,
             .place = {ui::Anchor::Center, {b.x, -size.y / 2 + 80}, kButtonSize},
             .image = ui::ImageSpec{.color = b.color},
             .parts = {ui::ButtonPart{}},
             .children = {{.name = paths::kButtonCaption,
                           .place = {ui::Anchor::Fill},
                           .text = ui::TextSpec{.size = 36, .align = TextAnchor::MiddleCenter}}}});
    return {.name = p.name,
            .place = {ui::Anchor::Fill},
            .group = ui::GroupSpec{.alpha = 0},
            .active = false,
            .parts = {ui::ModalPart{}},
            .children = {{.name = paths::kShade, .place = {ui::Anchor::Fill}, .image = ui::ImageSpec{.color = kShade}},
                         std::move(window)}};
}

ui::Node Tree() {
    ui::Node root{
        .name = "Dialog",
        .place = {ui::Anchor::Center, {0, 0}, {kWidth, kHeight}},
        // Sorted above every screen, the header and the footer.
        .parts = {ui::CanvasPart{.reference = {kWidth, kHeight}, .matchWidthOrHeight = 0.5f, .sortingOrder = 1000}}};
    for (const PanelSpec& p : kPanels) root.children.push_back(PanelNode(p));
    return root;
}

// The panel's fade, scroll and fields; its buttons answer the dialog.
MyDialog::DialogClass Wire(MyDialog* dialog, const ui::Binder& panel, const PanelSpec& spec) {
    MyDialog::DialogClass out;
    GameObject* obj = panel.root();
    out.obj = obj;
    auto* fade = obj->AddComponent<AlphaMotion>();
    fade->_canvasgroup = true;
    fade->canvasgroup = obj->GetComponent<engine::CanvasGroup>();
    fade->addalpha = kFadeStep;
    fade->initalpha = 0;
    if (spec.titled) out.titleText = panel.Get<engine::Text>(paths::kTitle);
    if (spec.scrolling) {
        out.text = panel.Get<engine::Text>(paths::kScrollMessage);
        if (GameObject* view = panel.Object(paths::kScrollView)) {
            auto* scroll = view->AddComponent<MyDialogScroll>();
            if (out.text) scroll->content = out.text->rectTransform();
            out.scrollRect = scroll;
        }
        out.contentSizeFitter = panel.Get<engine::ContentSizeFitter>(paths::kScrollMessage);
    } else {
        out.text = panel.Get<engine::Text>(paths::kMessage);
    }
    engine::Ref<MyDialog> d(dialog);
    auto on = [&](const char* path, std::function<void()> f) {
        if (auto* b = panel.Get<engine::Button>(path)) b->onClick.AddListener(std::move(f));
    };
    switch (spec.buttons) {
        case Buttons::YesNo:
        case Buttons::SureNo:
            on(paths::kNoButton, [d] {
                if (d) d->DecideYESNO(false);
            });
            on(paths::kYesButton, [d] {
                if (d) d->DecideYESNO(true);
            });
            break;
        case Buttons::Ok:
            on(paths::kOkButton, [d] {
                if (d) d->DecideOK();
            });
            break;
        case Buttons::Close:
            on(paths::kCloseButton, [d] {
                if (d) d->DecideCLOSE();
            });
            break;
        case Buttons::None: break;
    }
    return out;
}

GameObject* BuildDialog(engine::RectTransform* parent) {
    GameObject* root = ui::Build(Tree(), parent);
    auto* dialog = root->AddComponent<MyDialog>();
    const ui::Binder bind(root);
    auto* captions = root->AddComponent<screens::LabelKeeper>();
    for (const PanelSpec& spec : kPanels) {
        for (const ButtonSpec& b : ButtonsOf(spec.buttons))
            captions->Add(bind.Get<engine::Text>(
                              ui::Join(ui::Join(ui::Join(spec.name, paths::kWindow), b.name), paths::kButtonCaption)),
                          "Dialog", b.caption);
        MyDialog::DialogClass panel = Wire(dialog, ui::Binder(bind.Object(spec.name)), spec);
        if (spec.slot) {
            dialog->*spec.slot = panel;
        } else if (std::string(spec.name) == "OK") {
            dialog->ok = panel.obj;
            dialog->okText = panel.text;
        } else if (std::string(spec.name) == "Notify") {
            dialog->notify = panel.obj;
            dialog->notifyText = panel.text;
        } else {
            dialog->showInterstitial = panel.obj;
        }
    }
    return root;
}

}  // namespace

void MyDialog::RegisterTemplate() {
    if (engine::Resources::LoadTemplate(kTemplatePath)) return;
    engine::Resources::RegisterTemplate(kTemplatePath, BuildDialog);
}
