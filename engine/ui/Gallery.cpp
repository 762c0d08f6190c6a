#include "engine/ui/Gallery.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace engine {
namespace {

// Pictures are generated so the gallery needs no files.
SpritePtr Checker() {
    auto tex = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            tex->SetPixel(x, y, dark ? Color(0.2f, 0.3f, 0.8f) : Color(x / 64.0f, 0.9f, y / 64.0f));
        }
    return Sprite::Create(tex);
}

SpritePtr Frame9() {
    auto tex = std::make_shared<Texture>(48, 48, Color(0.95f, 0.85f, 0.3f));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 12 || y < 12 || x >= 36 || y >= 36) tex->SetPixel(x, y, Color(0.6f, 0.2f, 0.1f));
    return Sprite::Create(tex, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100.0f, SpriteBorder{12, 12, 12, 12});
}

using UiBuild::Box;
using UiBuild::Label;
using UiBuild::Place;

Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, const std::string& caption) {
    Image* img = Box(parent, name, pos, {260, 80}, Color(0.25f, 0.55f, 0.35f));
    return UiBuild::AddLabelledButton(img, caption, 30, Color::white());
}

}  // namespace

void BuildWidgetGallery(Scene& scene) {
    GameObject* es = scene.CreateRoot("EventSystem");
    es->AddComponent<EventSystem>();

    GameObject* cv = scene.CreateRoot("Canvas");
    UiBuild::AddScaledCanvas(cv, {1920, 1080}, 1);
    RectTransform* root = cv->transform();

    Image* bg = Box(root, "Background", {0, 0}, {0, 0}, Color(0.12f, 0.13f, 0.17f));
    bg->transform()->StretchToParent();
    bg->raycastTarget = false;

    // Column 1: picture, 9-slice, buttons.
    Image* pic = Box(root, "Image", {60, -60}, {256, 256}, Color::white());
    pic->sprite = Checker();
    Image* sliced = Box(root, "Sliced", {360, -60}, {400, 180}, Color::white());
    sliced->sprite = Frame9();
    sliced->type = Image::Type::Sliced;
    Label(sliced->transform(), "Text", "9-slice", 36, Color(0.2f, 0.1f, 0.05f), TextAnchor::MiddleCenter);
    Button* ok = MakeButton(root, "ButtonOK", {60, -360}, "OK");
    Button* cancel = MakeButton(root, "ButtonCancel", {360, -360}, "Cancel");
    cancel->colors.normalColor = Color(1, 0.6f, 0.6f);
    Button* off = MakeButton(root, "ButtonDisabled", {660, -360}, "Disabled");
    off->set_interactable(false);

    // Toggle group.
    GameObject* tg = GameObject::Create("Toggles", root);
    Place(tg, {60, -480}, {800, 70});
    auto* group = tg->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        Image* box = Box(tg->transform(), "Toggle" + std::to_string(i), {i * 260.0f, 0}, {60, 60}, Color(0.9f, 0.9f, 0.9f));
        auto* t = box->gameObject()->AddComponent<Toggle>();
        Image* check = Box(box->transform(), "Checkmark", {10, -10}, {40, 40}, Color(0.9f, 0.4f, 0.1f));
        check->raycastTarget = false;
        t->graphic = check;
        t->SetIsOnWithoutNotify(i == 0);
        t->set_group(group);
        GameObject* cap = GameObject::Create("Label", box->transform());
        Place(cap, {80, 0}, {160, 60});
        auto* ct = cap->AddComponent<Text>();
        ct->text = "Option " + std::to_string(i + 1);
        ct->fontSize = 28;
        ct->color = Color::white();
        ct->alignment = TextAnchor::MiddleLeft;
    }

    // Slider.
    GameObject* sl = GameObject::Create("Slider", root);
    Place(sl, {60, -590}, {700, 40});
    sl->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.35f);
    GameObject* fillArea = GameObject::Create("Fill Area", sl->transform());
    fillArea->transform()->StretchToParent();
    GameObject* fill = GameObject::Create("Fill", fillArea->transform());
    fill->transform()->anchorMin = {0, 0};
    fill->transform()->anchorMax = {0, 1};
    fill->transform()->sizeDelta = {0, 0};
    fill->AddComponent<Image>()->color = Color(0.2f, 0.7f, 0.95f);
    auto* slider = sl->AddComponent<Slider>();
    slider->fillRect = fill->transform();
    slider->SetValueWithoutNotify(0.65f);

    // Dropdown.
    Image* ddImg = Box(root, "Dropdown", {60, -670}, {420, 70}, Color(0.92f, 0.92f, 0.95f));
    Text* ddText = Label(ddImg->transform(), "Label", "", 30, Color(0.1f, 0.1f, 0.1f));
    ddText->transform()->set_offsetMin({20, 0});
    auto* dd = ddImg->gameObject()->AddComponent<Dropdown>();
    dd->captionText = ddText;
    dd->AddOptions(std::vector<std::string>{"English", "日本語", "한국어", "Русский", "العربية"});

    // Input field.
    Image* inImg = Box(root, "InputField", {60, -770}, {700, 70}, Color::white());
    Text* it = Label(inImg->transform(), "Text", "", 30, Color::black());
    it->transform()->set_offsetMin({16, 0});
    Text* ph = Label(inImg->transform(), "Placeholder", "Enter a name...", 30, Color(0.5f, 0.5f, 0.5f));
    ph->transform()->set_offsetMin({16, 0});
    auto* field = inImg->gameObject()->AddComponent<InputField>();
    field->textComponent = it;
    field->placeholder = ph;
    field->characterLimit = 12;

    // Column 2: a masked scroll list of rows laid out by a vertical group.
    Image* view = Box(root, "ScrollView", {900, -60}, {480, 600}, Color(0.2f, 0.22f, 0.28f));
    view->gameObject()->AddComponent<Mask>();
    GameObject* content = GameObject::Create("Content", view->transform());
    RectTransform* ct = content->transform();
    ct->anchorMin = {0, 1};
    ct->anchorMax = {1, 1};
    ct->pivot = {0.5f, 1};
    ct->sizeDelta = {0, 0};
    auto* vlg = content->AddComponent<VerticalLayoutGroup>();
    vlg->padding = {10, 10, 10, 10};
    vlg->spacing = 8;
    vlg->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 20; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i), ct);
        row->AddComponent<Image>()->color = Color(0.35f + 0.03f * i, 0.3f, 0.6f - 0.02f * i);
        row->AddComponent<LayoutElement>()->preferredHeightValue = 70;
        Label(row->transform(), "Text", "Row " + std::to_string(i + 1), 28, Color::white(), TextAnchor::MiddleCenter);
    }
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = ct;
    sr->horizontal = false;

    // Column 3: text in five scripts.
    const char* samples[] = {"The quick brown fox", "いろはにほへと 日本語", "다람쥐 헌 쳇바퀴", "Съешь же ещё этих булок",
                             "مرحبا بالعالم"};
    for (int i = 0; i < 5; ++i) {
        GameObject* line = GameObject::Create("Text" + std::to_string(i), root);
        Place(line, {1440, -60.0f - i * 110}, {440, 100});
        auto* t = line->AddComponent<Text>();
        t->text = samples[i];
        t->fontSize = 36;
        t->color = Color(1.0f, 0.95f - 0.1f * i, 0.6f + 0.08f * i);
        t->alignment = i == 4 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        if (i == 0) line->AddComponent<Outline>()->effectColor = Color(0, 0, 0, 1);
    }
    UiBuild::LabelAt(root, "RichText", {1440, -620}, {440, 200},
                     "<color=#ff6060>Rich</color> <b>text</b> and a long line that wraps inside its box", 30,
                     Color::white(), TextAnchor::UpperLeft);

    GameObject* faded = GameObject::Create("Faded", root);
    Place(faded, {900, -720}, {480, 200});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* fb = Box(faded->transform(), "Panel", {0, 0}, {480, 200}, Color(0.9f, 0.2f, 0.5f));
    Label(fb->transform(), "Text", "CanvasGroup 50%", 34, Color::white(), TextAnchor::MiddleCenter);

    es->GetComponent<EventSystem>()->firstSelectedGameObject = ok->gameObject();
}

void RegisterWidgetGallery() {
    if (!SceneManager::IsRegistered("WidgetGallery")) SceneManager::Register("WidgetGallery", BuildWidgetGallery);
}

}  // namespace engine
