/*
 * Builds a scene that shows the UI widgets side by side on one canvas. Small helpers each return
 * the description of one node, Tree joins them into a single tree, and BuildWidgetGallery has it
 * built and then sets on the live objects what the description leaves out. Those objects are found
 * by their node names, so a name changed in the tree must be changed in BuildWidgetGallery too.
 * RegisterWidgetGallery hands the builder to the SceneManager under a scene name.
 */
#include "engine/ui/Gallery.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"

namespace engine {
namespace {

// Pictures are generated so the gallery needs no files.
SpritePtr Checker() {
    auto tex = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Squares of 8 by 8 pixels: (0, 0) sums to 0 and is dark, (8, 0) sums to 1 and is
            // light. The light squares gain red with x and blue with y, which makes a flipped or
            // turned picture easy to notice.
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            tex->SetPixel(x, y, dark ? Color(0.2f, 0.3f, 0.8f) : Color(x / 64.0f, 0.9f, y / 64.0f));
        }
    return Sprite::Create(tex);
}

// The painted edge is 12 pixels wide on all sides (48 - 12 = 36) and has to match the SpriteBorder
// below. If the two differ, part of the edge falls into the stretched middle.
SpritePtr Frame9() {
    auto tex = std::make_shared<Texture>(48, 48, Color(0.95f, 0.85f, 0.3f));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 12 || y < 12 || x >= 36 || y >= 36) tex->SetPixel(x, y, Color(0.6f, 0.2f, 0.1f));
    return Sprite::Create(tex, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 100.0f, SpriteBorder{12, 12, 12, 12});
}

using ui::Anchor;
using ui::Node;

// Offsets count from the top left corner and y is negative going down: {60, -360} lies 60 to the
// right and 360 below.
ui::Place At(Vector2 pos, Vector2 size) { return {Anchor::TopLeft, pos, size}; }
// Pass false for a picture that should not take pointer hits, as the background and the checkmarks
// do.
ui::ImageSpec Paint(Color c, bool raycast = true) { return {.color = c, .raycast = raycast}; }
ui::TextSpec Words(std::string text, int size, Color color, TextAnchor align = TextAnchor::MiddleLeft) {
    return {.text = std::move(text), .size = size, .color = color, .align = align};
}
// Fills its parent and centres the words, so the caption follows the size of whatever it is put
// in.
Node Caption(std::string text, int size, Color color) {
    return {
        .name = "Text", .place = {Anchor::Fill}, .text = Words(std::move(text), size, color, TextAnchor::MiddleCenter)};
}

// The name is what the Binder looks up; the caption is only shown. At 260 wide, buttons placed 300
// apart leave gaps of 40.
Node GalleryButton(std::string name, Vector2 pos, std::string caption) {
    return {.name = std::move(name),
            .place = At(pos, {260, 80}),
            .image = Paint(Color(0.25f, 0.55f, 0.35f)),
            .parts = {ui::ButtonPart{}},
            .children = {Caption(std::move(caption), 30, Color::white())}};
}

// Only option 0 starts switched on, so the group begins with a single choice. The toggle itself is
// the 60 wide box and its label hangs outside to the right; the third one ends at 520 + 80 + 160 =
// 760, inside the 800 wide group.
Node Option(int i) {
    return {.name = "Toggle" + std::to_string(i),
            .place = At({i * 260.0f, 0}, {60, 60}),
            .image = Paint(Color(0.9f, 0.9f, 0.9f)),
            .parts = {ui::TogglePart{.isOn = i == 0, .inParentGroup = true}},
            .children = {
                {.name = "Checkmark", .place = At({10, -10}, {40, 40}), .image = Paint(Color(0.9f, 0.4f, 0.1f), false)},
                {.name = "Label",
                 .place = At({80, 0}, {160, 60}),
                 .text = Words("Option " + std::to_string(i + 1), 28, Color::white())}}};
}

// Has no place of its own, because the layout of the parent arranges the rows. The colour shifts
// with i and stays within 0 to 1 for the 20 rows: row 19 has red 0.92 and blue 0.22.
Node ScrollRow(int i) {
    return {.name = "Row" + std::to_string(i),
            .image = Paint(Color(0.35f + 0.03f * i, 0.3f, 0.6f - 0.02f * i)),
            .parts = {ui::LayoutElementPart{.preferredHeight = 70}},
            .children = {Caption("Row " + std::to_string(i + 1), 28, Color::white())}};
}

// i must be 0 to 4, one for each entry of samples, and the loop in Tree has to keep to that.
Node Sample(int i) {
    const char* samples[] = {"The quick brown fox", "いろはにほへと 日本語", "다람쥐 헌 쳇바퀴",
                             "Съешь же ещё этих булок", "مرحبا بالعالم"};
    // Steps of 110 put the last sample at -500, so it ends at -600, just above the rich text at
    // -620. The Arabic sample, i == 4, is aligned right because it reads from right to left.
    Node n{.name = "Text" + std::to_string(i),
           .place = At({1440, -60.0f - i * 110}, {440, 100}),
           .text = Words(samples[i], 36, Color(1.0f, 0.95f - 0.1f * i, 0.6f + 0.08f * i),
                         i == 4 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft)};
    // The first sample alone carries an outline, so the others show plain text for comparison.
    if (i == 0) n.parts = {ui::OutlinePart{.color = Color(0, 0, 0, 1)}};
    return n;
}

Node Tree() {
    // Text and Placeholder share the same area, shifted by 8 and made 16 narrower than the field,
    // so typed words appear where the hint stood.
    const Node field{
        .name = "InputField",
        .place = At({60, -770}, {700, 70}),
        .image = Paint(Color::white()),
        .parts = {ui::InputFieldPart{.characterLimit = 12}},
        .children = {{.name = "Text", .place = {Anchor::Fill, {8, 0}, {-16, 0}}, .text = Words("", 30, Color::black())},
                     {.name = "Placeholder",
                      .place = {Anchor::Fill, {8, 0}, {-16, 0}},
                      .text = Words("Enter a name...", 30, Color(0.5f, 0.5f, 0.5f))}}};
    Node content{.name = "Content",
                 .place = {Anchor::TopWide},
                 .parts = {ui::LayoutPart{.padding = 10, .spacing = 8, .expandHeight = false}, ui::SizeFitterPart{}}};
    // Must be filled before content is moved into the root below. The rows and gaps alone need 20
    // * 70 + 19 * 8 = 1552, far more than the 600 high view, so there is something to scroll.
    for (int i = 0; i < 20; ++i) content.children.push_back(ScrollRow(i));

    // The positions below are laid out for the 1920 by 1080 reference size: the third column ends
    // at 1440 + 440 = 1880.
    Node root{.name = "Canvas",
              .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1}},
              .children = {
                  {.name = "Background", .place = {Anchor::Fill}, .image = Paint(Color(0.12f, 0.13f, 0.17f), false)},
                  // Column 1: picture, 9-slice, buttons, toggles, slider, dropdown, input field.
                  {.name = "Image", .place = At({60, -60}, {256, 256}), .image = Paint(Color::white())},
                  {.name = "Sliced",
                   .place = At({360, -60}, {400, 180}),
                   .image = ui::ImageSpec{.type = Image::Type::Sliced},
                   .children = {Caption("9-slice", 36, Color(0.2f, 0.1f, 0.05f))}},
                  GalleryButton("ButtonOK", {60, -360}, "OK"),
                  GalleryButton("ButtonCancel", {360, -360}, "Cancel"),
                  GalleryButton("ButtonDisabled", {660, -360}, "Disabled"),
                  {.name = "Toggles",
                   .place = At({60, -480}, {800, 70}),
                   .parts = {ui::ToggleGroupPart{}},
                   .children = {Option(0), Option(1), Option(2)}},
                  {.name = "Slider",
                   .place = At({60, -590}, {700, 40}),
                   .image = Paint(Color(0.3f, 0.3f, 0.35f)),
                   .parts = {ui::SliderPart{.fill = "Fill Area/Fill", .value = 0.65f}},
                   .children = {{.name = "Fill Area",
                                 .place = {Anchor::Fill},
                                 .children = {{.name = "Fill",
                                               .place = {Anchor::LeftTall},
                                               .image = Paint(Color(0.2f, 0.7f, 0.95f))}}}}},
                  {.name = "Dropdown",
                   .place = At({60, -670}, {420, 70}),
                   .image = Paint(Color(0.92f, 0.92f, 0.95f)),
                   .children = {{.name = "Label",
                                 .place = {Anchor::Fill, {10, 0}, {-20, 0}},
                                 .text = Words("", 30, Color(0.1f, 0.1f, 0.1f))}}},
                  field,
                  // Column 2: a masked scroll list of rows laid out by a vertical group.
                  {.name = "ScrollView",
                   .place = At({900, -60}, {480, 600}),
                   .image = Paint(Color(0.2f, 0.22f, 0.28f)),
                   .parts = {ui::MaskPart{}, ui::ScrollPart{}},
                   .children = {std::move(content)}},
                  {.name = "Faded",
                   .place = At({900, -720}, {480, 200}),
                   .group = ui::GroupSpec{.alpha = 0.5f},
                   .children = {{.name = "Panel",
                                 .place = At({0, 0}, {480, 200}),
                                 .image = Paint(Color(0.9f, 0.2f, 0.5f)),
                                 .children = {Caption("CanvasGroup 50%", 34, Color::white())}}}},
                  {.name = "RichText",
                   .place = At({1440, -620}, {440, 200}),
                   .text = Words("<color=#ff6060>Rich</color> <b>text</b> and a long line that wraps inside its box",
                                 30, Color::white(), TextAnchor::UpperLeft)},
              }};
    // Column 3: text in five scripts.
    for (int i = 0; i < 5; ++i) root.children.push_back(Sample(i));
    return root;
}

}  // namespace

void BuildWidgetGallery(Scene& scene) {
    GameObject* es = scene.CreateRoot("EventSystem");
    es->AddComponent<EventSystem>();
    // Names are looked up in what ui::Build returned, so nothing can be bound before this line.
    // Each lookup below is tested for null, and a missing node skips its own step while the rest
    // of the scene is still set up.
    const ui::Binder bind(ui::Build(Tree(), scene));

    // What a tree cannot say: generated pictures, states and the dropdown's options.
    if (auto* pic = bind.Get<Image>("Image")) pic->sprite = Checker();
    if (auto* sliced = bind.Get<Image>("Sliced")) sliced->sprite = Frame9();
    if (auto* cancel = bind.Get<Button>("ButtonCancel")) cancel->colors.normalColor = Color(1, 0.6f, 0.6f);
    if (auto* off = bind.Get<Button>("ButtonDisabled")) off->set_interactable(false);
    // The tree holds only the dropdown's picture and label; the component is added here and given
    // that label, found by its path below the dropdown, to show its caption.
    if (GameObject* ddObj = bind.Object("Dropdown")) {
        auto* dd = ddObj->AddComponent<Dropdown>();
        dd->captionText = bind.Get<Text>("Dropdown/Label");
        dd->AddOptions(std::vector<std::string>{"English", "日本語", "한국어", "Русский", "العربية"});
    }
    // Set last because the button exists only after the build. EventSystem::Start selects it if
    // nothing else is selected by then, which gives keys and pad a place to begin.
    es->GetComponent<EventSystem>()->firstSelectedGameObject = bind.Object("ButtonOK");
}

void RegisterWidgetGallery() {
    // The check lets this be called more than once without registering the scene twice. Both
    // strings must stay the same.
    if (!SceneManager::IsRegistered("WidgetGallery")) SceneManager::Register("WidgetGallery", BuildWidgetGallery);
}

}  // namespace engine
