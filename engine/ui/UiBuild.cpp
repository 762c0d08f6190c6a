#include "engine/ui/UiBuild.h"

namespace engine::UiBuild {

GameObject* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->anchoredPosition = pos;
    go->transform()->sizeDelta = size;
    return go;
}

RectTransform* Place(GameObject* go, Vector2 pos, Vector2 size) {
    RectTransform* t = go->transform();
    t->anchorMin = t->anchorMax = {0, 1};
    t->pivot = {0, 1};
    t->anchoredPosition = pos;
    t->sizeDelta = size;
    return t;
}

Image* AddImage(GameObject* go, Color color, bool raycastTarget) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

Text* AddText(GameObject* go, int fontSize, Color color, TextAnchor align, const std::string& text) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

Image* Box(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, pos, size);
    return AddImage(go, color);
}

Text* Label(RectTransform* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            TextAnchor align) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->StretchToParent();
    return AddText(go, fontSize, color, align, text);
}

Text* LabelAt(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& text,
              int fontSize, Color color, TextAnchor align) {
    Text* t = Label(parent, name, text, fontSize, color, align);
    Place(t->gameObject(), pos, size);
    return t;
}

Button* AddLabelledButton(Image* face, const std::string& caption, int fontSize, Color textColor) {
    auto* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = face;
    Label(face->transform(), "Text", caption, fontSize, textColor, TextAnchor::MiddleCenter);
    return b;
}

CanvasScaler* AddScaledCanvas(GameObject* go, Vector2 referenceResolution, float matchWidthOrHeight,
                              int sortingOrder) {
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    return scaler;
}

}  // namespace engine::UiBuild
