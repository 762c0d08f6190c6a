// The scenes of the two name entries: "ChangeName" with its two text fields,
// "NameInput" with the kana grid and its candidate window.
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/NameEntry.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/TitleScene.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = flow::name_paths;

namespace flow {
namespace {

std::string Indexed(const char* path, size_t i) { return path + std::to_string(i); }

// --- the text fields -----------------------------------------------------------

ui::Node FieldTree() {
    return ScreenCanvas(
        paths::kFieldCanvas,
        {Box("Window", At({360, -160}, {1200, 760}), kPanel,
             {Label("Title", {ui::Anchor::TopWide, {0, -40}, {-120, 90}}, TitleLabel("NameTitle"), 52, kText,
                    TextAnchor::MiddleCenter),
              Label("LastNameLabel", At({100, -210}, {300, 100}), TitleLabel("LastName"), 36, kDimText),
              TextField(paths::kLastName, At({400, -210}, {700, 100}), false, ""),
              Label("FirstNameLabel", At({100, -350}, {300, 100}), TitleLabel("FirstName"), 36, kDimText),
              TextField(paths::kFirstName, At({400, -350}, {700, 100}), false, ""),
              Label("Limit", {ui::Anchor::TopWide, {0, -480}, {-120, 60}}, TitleLabel("NameLimit"), 30, kDimText,
                    TextAnchor::MiddleCenter),
              TextButton(paths::kEnter, At({390, -580}, {420, 120}), TitleLabel("NameEnter"), kAccent, 40,
                         kDarkText)})});
}

void BuildChangeName(Scene& scene) {
    BuildScope scope;
    GameObject* root = ui::Build(FieldTree(), scene);
    // The field and button paths are bare names below "Window", so the binder starts there and not
    // at the canvas.
    const ui::Binder bind(root->transform()->Find("Window")->gameObject());
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* entry = scene.CreateRoot("NameInput_InputField")->AddComponent<NameInput_InputField>();
    entry->lastNameInputField = bind.Get<InputField>(paths::kLastName);
    entry->firstNameInputField = bind.Get<InputField>(paths::kFirstName);
    entry->enterButton = bind.Get<Button>(paths::kEnter);
    entry->changeSceneAsync = change;
    // The listener holds a Ref, not the raw pointer, so a click after the component is gone does
    // nothing.
    Ref<NameInput_InputField> self = entry;
    if (auto* b = bind.Get<Button>(paths::kEnter)) {
        b->onClick.AddListener([self] {
            if (self) self->Decide();
        });
    }
}

// --- the kana grid ---------------------------------------------------------------

// One cell of a full-width character at a font size: its advance and line step.
struct Cell {
    float width, height;
};
// Lays out two one-character lines and reads the real advance and baseline distance, with wrapping
// off so that there are exactly two. If the layout gives no usable values, the estimate stands:
// size 72 gives 72 by 93.6.
Cell Measure(int fontSize) {
    TextSettings s;
    s.fontSize = fontSize;
    s.wrap = false;
    TextLayout layout("あ\nあ", s);
    Cell c{static_cast<float>(fontSize), fontSize * 1.3f};
    if (!layout.glyphs().empty() && layout.glyphs()[0].advance > 0) c.width = layout.glyphs()[0].advance;
    if (layout.lines().size() == 2) c.height = layout.lines()[1].baseline - layout.lines()[0].baseline;
    return c;
}

constexpr int kGridFont = 72, kWindowFont = 60;
constexpr float kRowStep = 104, kBlockGap = 110, kGridLeft = 70, kGridTop = -40;
constexpr Color kCursor{0.98f, 0.86f, 0.55f};
constexpr Color kWindowCursor{0.20f, 0.30f, 0.60f};

// Left edge of a column; columns stand in blocks of five with a gap between blocks. With a cell of
// 72, column 7 is the third of block 1: 70 + (360 + 110) + 2 * 72 = 684.
float BlockLeft(int column, float cell) {
    const int block = column / 5;
    return kGridLeft + block * (5 * cell + kBlockGap) + (column % 5) * cell;
}

// Takes the measured cells because each label holds a whole run of characters: the columns inside
// it come from the font's advance, and the cursor can only match them if the boxes use the same
// widths.
ui::Node GridTree(Cell grid, Cell window) {
    std::vector<ui::Node> keys;
    // 12 wider than a cell, while the key labels start 6 further right, so a character sits in the
    // middle of the cursor.
    keys.push_back(Box("Cursor", At({0, 0}, {grid.width + 12, kRowStep - 8}), kCursor));
    const auto& plain = kana::HiraganaTexts();
    for (int i = 0; i < 15; ++i) {
        // The third block has no texts 10 and 11, so its first label, 12, stands in row 2.
        if (i == 10 || i == 11) continue;
        // Texts 0 to 4 and 5 to 9 fill the five rows of the first two blocks, the rest the single
        // column 10. Text 7 lands in row 2, column 5; text 13 in row 3, column 10.
        const int row = i < 10 ? i % 5 : i - 10;
        const int column = i < 10 ? (i / 5) * 5 : 10;
        keys.push_back(
            Label("Keys" + std::to_string(i),
                  At({BlockLeft(column, grid.width) + 6, kGridTop - row * kRowStep}, {6 * grid.width, kRowStep}),
                  plain[static_cast<size_t>(i)], kGridFont, kText, TextAnchor::MiddleLeft));
    }
    // Four slots with a step of 130 fill the 520 wide "Name" node. Each bar is 100 wide and set in
    // by 10, which centres it under its 120 wide character.
    std::vector<ui::Node> name;
    for (size_t i = 0; i < NameInput::kMaxLength; ++i) {
        name.push_back(Label("Char" + std::to_string(i), At({i * 130.0f, 0}, {120, 130}), "", 72, kText,
                             TextAnchor::MiddleCenter));
        name.push_back(Box("Bar" + std::to_string(i), At({i * 130.0f + 10, -124}, {100, 8}), kAccent));
    }
    // The 80 is a margin of 40 on each side; the text and the cursor both start at that inset.
    const float windowWidth = kana::kWindowColumns * window.width + 80;
    const float windowHeight = kana::kWindowRows * window.height + 80;
    // Starts inactive and with alpha 0. Confirm switches both on and CloseWindow both off, so the
    // two must stay in step.
    ui::Node select{.name = paths::kWindow,
                    .place = {ui::Anchor::TopLeft, {(1920 - windowWidth) / 2, -330}, {windowWidth, windowHeight}},
                    .image = ui::ImageSpec{.color = Color(0.93f, 0.94f, 0.97f)},
                    .group = ui::GroupSpec{.alpha = 0},
                    .active = false,
                    .children = {Box("Cursor", At({40, -40}, {window.width, window.height}), kWindowCursor),
                                 Label("Text", At({40, -40}, {windowWidth - 80, windowHeight - 80}), "", kWindowFont,
                                       kDarkText, TextAnchor::UpperLeft)}};
    // The panel is as wide as eleven cells, two block gaps and a margin on both sides, and is
    // centred on 1920. With a cell of 72 that is 140 + 792 + 220 = 1152, leaving 384 at the left.
    // Its height, five rows and 80, leaves 40 above and below the keys.
    return ScreenCanvas(
        paths::kGridCanvas,
        {Label("Title", At({0, -30}, {1920, 80}), TitleLabel("KanaTitle"), 44, kDimText, TextAnchor::MiddleCenter),
         {.name = "Name", .place = At({700, -110}, {520, 140}), .children = std::move(name)},
         Box(paths::kGrid,
             At({(1920 - (kGridLeft * 2 + 11 * grid.width + 2 * kBlockGap)) / 2, -300},
                {kGridLeft * 2 + 11 * grid.width + 2 * kBlockGap, 5 * kRowStep + 80}),
             kPanel, std::move(keys)),
         Label("Help", At({0, -980}, {1520, 70}), TitleLabel("KanaHelp"), 32, kDimText, TextAnchor::MiddleCenter),
         // What the pad's Start does, for a tap or a click.
         TextButton(paths::kDecide, At({1560, -960}, {300, 100}), TitleLabel("KanaDecide"), kAccent, 36, kDarkText),
         std::move(select)});
}

void BuildNameInput(Scene& scene) {
    // Measured once and used for both the tree and the cursor steps below, so that cursors and
    // characters share one layout.
    const Cell grid = Measure(kGridFont), window = Measure(kWindowFont);
    BuildScope scope;
    GameObject* root = ui::Build(GridTree(grid, window), scene);
    const ui::Binder bind(root);
    // The group sits on the canvas root, so the fade covers the whole screen.
    auto* group = root->AddComponent<CanvasGroup>();
    auto* fade = root->AddComponent<AlphaMotion>();
    fade->canvasgroup = group;
    fade->_canvasgroup = true;
    fade->addalpha = 0.05f;

    auto* cursor = bind.Object(paths::kGridCursor)->AddComponent<NameInputCursor>();
    for (int c = 0; c < kana::kColumns; ++c) cursor->moveposx.push_back(static_cast<int>(BlockLeft(c, grid.width)));
    // The extra 4 centres the cursor, 8 lower than a row step, in its row: row 2 gives -40 - 208 -
    // 4 = -252.
    for (int r = 0; r < kana::kRows; ++r) cursor->moveposy.push_back(static_cast<int>(kGridTop - r * kRowStep - 4));
    auto* cursor2 = bind.Object(paths::kWindowCursor)->AddComponent<NameInputCursor2>();
    // Each position is worked out from the first column and then cut to a whole number, so
    // rounding does not add up along the row.
    for (int c = 0; c < kana::kWindowColumns; ++c) cursor2->moveposx.push_back(static_cast<int>(40 + c * window.width));
    for (int r = 0; r < kana::kWindowRows; ++r) cursor2->moveposy.push_back(static_cast<int>(-40 - r * window.height));

    auto* input = scene.CreateRoot("NameInput")->AddComponent<NameInput>();
    // The default name that Triangle, or deciding on an empty name, puts in.
    input->initname = "ほしぞら";
    for (size_t i = 0; i < NameInput::kMaxLength; ++i) {
        input->text[i] = bind.Get<Text>(Indexed(paths::kNameChar, i));
        input->underbar[i] = bind.Object(Indexed(paths::kNameBar, i));
    }
    // Entries 10 and 11 have no label in the tree and stay null, which is why NameInput::Draw
    // tests each entry before writing.
    for (size_t i = 0; i < input->hiragana.size(); ++i)
        if (i != 10 && i != 11) input->hiragana[i] = bind.Get<Text>(Indexed(paths::kGridText, i));
    input->selectname = bind.Object(paths::kWindow);
    input->selectnametext = bind.Get<Text>(paths::kWindowText);
    input->selectnameGroup = bind.Get<CanvasGroup>(paths::kWindow);
    input->nameinputcursor = cursor;
    input->nameinputcursor2 = cursor2;
    input->nameinputalphamotion = fade;
    engine::Ref<NameInput> self = input;
    bind.Get<Button>(paths::kDecide)->onClick.AddListener([self] {
        if (self) self->Decide();
    });
}

}  // namespace

// Scene names already registered are left as they are, so calling this again changes nothing.
void RegisterNameEntryScenes() {
    if (!SceneManager::IsRegistered(NameInput_InputField::kSceneName))
        SceneManager::Register(NameInput_InputField::kSceneName, BuildChangeName);
    if (!SceneManager::IsRegistered(NameInput::kSceneName))
        SceneManager::Register(NameInput::kSceneName, BuildNameInput);
}

}  // namespace flow
