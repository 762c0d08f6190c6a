// The dialog template "Prefab/Dialog", built in code: one overlay canvas at
// the 1920 x 1080 reference size with the ten panels, all hidden. Every panel
// is a full-screen shade (taps never reach the screen below) with a centred
// window that fades in and out on its group alpha.
#include <functional>

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "game/core/MyDialog.h"

namespace {

using engine::Color;
using engine::GameObject;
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

using engine::UiBuild::AddImage;

GameObject* Child(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    return engine::UiBuild::Rect(parent, name, pos, size);
}

engine::Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, int fontSize, Color color) {
    return engine::UiBuild::AddText(Child(parent, name, pos, size), fontSize, color, engine::TextAnchor::MiddleCenter);
}

void AddButton(GameObject* window, const char* name, const char* caption, Vector2 pos, Color color,
               std::function<void()> onPress) {
    GameObject* go = Child(window, name, pos, {340, 96});
    engine::Image* image = AddImage(go, color);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onPress));
    Label(go, "Text", {0, 0}, {340, 96}, 36, Color::white())->text = caption;
}

// A hidden full-screen panel with its window; returns the window.
GameObject* Panel(GameObject* root, const char* name, Vector2 windowSize, GameObject** panelOut) {
    GameObject* panel = GameObject::Create(name, root->transform());
    panel->transform()->StretchToParent();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    auto* fade = panel->AddComponent<AlphaMotion>();
    fade->_canvasgroup = true;
    fade->canvasgroup = group;
    fade->addalpha = kFadeStep;
    fade->initalpha = 0;
    GameObject* shade = GameObject::Create("Shade", panel->transform());
    shade->transform()->StretchToParent();
    shade->AddComponent<engine::Image>()->color = kShade;
    GameObject* window = Child(panel, "Window", {0, 0}, windowSize);
    window->AddComponent<engine::Image>()->color = kWindow;
    panel->SetActive(false);
    *panelOut = panel;
    return window;
}

// Title bar across the window's top edge.
engine::Text* Title(GameObject* window, Vector2 windowSize) {
    GameObject* bar = Child(window, "TitleBar", {0, windowSize.y / 2 - 50}, {windowSize.x, 100});
    bar->AddComponent<engine::Image>()->color = kTitleBar;
    return Label(bar, "Title", {0, 0}, {windowSize.x - 60, 90}, 36, Color::white());
}

struct Buttons {
    const char* accept = nullptr;   // YES or SURE; null for a single button
    const char* single = nullptr;   // OK or CLOSE
};

MyDialog::DialogClass BuildPanel(MyDialog* dialog, GameObject* root, const char* name, Vector2 size, bool titled,
                                 bool scrolling, Buttons buttons) {
    MyDialog::DialogClass out;
    GameObject* panel = nullptr;
    GameObject* window = Panel(root, name, size, &panel);
    out.obj = panel;
    if (titled) out.titleText = Title(window, size);

    const float top = size.y / 2 - (titled ? 110 : 40);
    const float bottom = -size.y / 2 + 150;
    const Vector2 textArea{size.x - 120, top - bottom};
    const Vector2 textCentre{0, (top + bottom) / 2};
    if (scrolling) {
        GameObject* view = Child(window, "Scroll View", textCentre, textArea);
        view->AddComponent<engine::Image>()->color = Color{1, 1, 1, 0.5f};
        view->AddComponent<engine::RectMask2D>();
        auto* scroll = view->AddComponent<MyDialogScroll>();
        engine::Text* text = Label(view, "Message", {0, 0}, {textArea.x - 40, textArea.y}, 26, kInk);
        text->alignment = engine::TextAnchor::UpperLeft;
        engine::RectTransform* rt = text->rectTransform();
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->pivot = {0.5f, 1};
        auto* fitter = text->gameObject()->AddComponent<engine::ContentSizeFitter>();
        fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = rt;
        out.text = text;
        out.scrollRect = scroll;
        out.contentSizeFitter = fitter;
    } else {
        out.text = Label(window, "Message", textCentre, textArea, 26, kInk);
    }

    engine::Ref<MyDialog> d(dialog);
    const float y = -size.y / 2 + 80;
    if (buttons.accept) {
        AddButton(window, "NoButton", "NO", {-220, y}, kDecline, [d] {
            if (d) d->DecideYESNO(false);
        });
        AddButton(window, "YesButton", buttons.accept, {220, y}, kAccept, [d] {
            if (d) d->DecideYESNO(true);
        });
    } else if (buttons.single) {
        const bool isOk = std::string(buttons.single) == "OK";
        AddButton(window, isOk ? "OkButton" : "CloseButton", buttons.single, {0, y}, kAccept, [d, isOk] {
            if (!d) return;
            if (isOk) d->DecideOK();
            else d->DecideCLOSE();
        });
    }
    return out;
}

GameObject* BuildDialog(engine::RectTransform* parent) {
    GameObject* root = GameObject::Create("Dialog", parent);
    root->transform()->sizeDelta = {kWidth, kHeight};
    // Sorted above every screen, the header and the footer.
    engine::UiBuild::AddScaledCanvas(root, {kWidth, kHeight}, 0.5f, 1000);
    auto* dialog = root->AddComponent<MyDialog>();

    const Vector2 small{860, 500}, middle{1120, 600}, large{1440, 880};
    dialog->yesno = BuildPanel(dialog, root, "YesNo", middle, true, false, {"YES", nullptr});
    dialog->yesno_SS = BuildPanel(dialog, root, "YesNo_SS", small, true, false, {"YES", nullptr});
    dialog->yesno_LL = BuildPanel(dialog, root, "YesNo_LL", large, true, true, {"YES", nullptr});
    dialog->sureno_SS = BuildPanel(dialog, root, "SureNo_SS", small, true, false, {"SURE", nullptr});
    dialog->close = BuildPanel(dialog, root, "Close", middle, true, false, {nullptr, "CLOSE"});
    dialog->close_SS = BuildPanel(dialog, root, "Close_SS", small, true, false, {nullptr, "CLOSE"});
    dialog->close_LL = BuildPanel(dialog, root, "Close_LL", large, true, true, {nullptr, "CLOSE"});
    MyDialog::DialogClass ok = BuildPanel(dialog, root, "OK", middle, false, false, {nullptr, "OK"});
    dialog->ok = ok.obj;
    dialog->okText = ok.text;
    MyDialog::DialogClass notify = BuildPanel(dialog, root, "Notify", {800, 220}, false, false, {});
    dialog->notify = notify.obj;
    dialog->notifyText = notify.text;
    MyDialog::DialogClass interstitial = BuildPanel(dialog, root, "Interstitial", {800, 220}, false, false, {});
    dialog->showInterstitial = interstitial.obj;
    return root;
}

}  // namespace

void MyDialog::RegisterTemplate() {
    if (engine::Resources::LoadTemplate(kTemplatePath)) return;
    engine::Resources::RegisterTemplate(kTemplatePath, BuildDialog);
}
