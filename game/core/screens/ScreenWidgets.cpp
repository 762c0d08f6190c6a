#include "game/core/screens/ScreenWidgets.h"

#include "engine/ui/Canvas.h"

using namespace engine;

namespace screens {

RectTransform* MakeScreenCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* cv = scene.CreateRoot(name);
    UiBuild::AddScaledCanvas(cv, {1920, 1080}, 1, sortingOrder);
    RectTransform* root = cv->transform();
    Image* bg = Box(root, "Background", {0, 0}, {0, 0}, palette::kBackground);
    bg->transform()->StretchToParent();
    return root;
}

Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
                   Color color, int fontSize) {
    return UiBuild::AddLabelledButton(Box(parent, name, pos, size, color), caption, fontSize, palette::kText);
}

InputField* MakeInputField(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, bool password,
                           const std::string& hint) {
    Image* img = Box(parent, name, pos, size, Color::white());
    Text* text = Label(img->transform(), "Text", "", 36, palette::kDarkText);
    text->transform()->set_offsetMin({24, 0});
    text->transform()->set_offsetMax({-24, 0});
    Text* ph = Label(img->transform(), "Placeholder", hint, 30, Color(0.55f, 0.55f, 0.6f));
    ph->transform()->set_offsetMin({24, 0});
    ph->transform()->set_offsetMax({-24, 0});
    auto* field = img->gameObject()->AddComponent<InputField>();
    field->targetGraphic = img;
    field->textComponent = text;
    field->placeholder = ph;
    if (password) field->contentType = InputField::ContentType::Password;
    return field;
}

Slider* MakeSlider(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    Image* track = Box(parent, name, pos, size, Color(0.12f, 0.14f, 0.22f));
    GameObject* fillArea = GameObject::Create("Fill Area", track->transform());
    fillArea->transform()->StretchToParent();
    GameObject* fill = GameObject::Create("Fill", fillArea->transform());
    fill->transform()->anchorMin = {0, 0};
    fill->transform()->anchorMax = {0, 1};
    fill->transform()->sizeDelta = {0, 0};
    Image* fillImg = fill->AddComponent<Image>();
    fillImg->color = palette::kAccent;
    fillImg->raycastTarget = false;
    GameObject* handleArea = GameObject::Create("Handle Slide Area", track->transform());
    handleArea->transform()->StretchToParent();
    GameObject* handle = GameObject::Create("Handle", handleArea->transform());
    handle->transform()->anchorMin = {0, 0};
    handle->transform()->anchorMax = {0, 1};
    handle->transform()->sizeDelta = {size.y + 16, 16};
    Image* handleImg = handle->AddComponent<Image>();
    handleImg->color = palette::kText;
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->targetGraphic = handleImg;
    slider->fillRect = fill->transform();
    slider->handleRect = handle->transform();
    return slider;
}

RectTransform* MakeModalPanel(RectTransform* parent, const std::string& name, Vector2 size) {
    GameObject* shade = GameObject::Create(name, parent);
    shade->transform()->StretchToParent();
    shade->AddComponent<Image>()->color = palette::kShade;  // catches taps meant for the screen below
    Image* window = Box(shade->transform(), "Window", {(1920 - size.x) / 2, -(1080 - size.y) / 2}, size, palette::kPanel);
    return window->transform();
}

}  // namespace screens
