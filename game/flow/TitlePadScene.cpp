// The pad title "Title": a press-start page, then a menu of five entries on
// a curve; the highlighted entry slides out and slides back when it loses
// the highlight.
#include <iterator>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/MotionMove.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/flow/TitlePad.h"
#include "game/flow/TitlePadPaths.h"
#include "game/flow/TitleScene.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = flow::pad_title_paths;

namespace flow {
namespace {

struct PadEntry {
    const char* label;
    const char* scene;
};
constexpr PadEntry kEntries[] = {{"PadStart", "DownloadAssets"},
                                 {"PadName", "NameInput"},
                                 {"PadConfig", "Config_Main"},
                                 {"PadTransfer", "DateTransfer"},
                                 {"PadExtras", "Extra"}};
constexpr int kEntryCount = static_cast<int>(std::size(kEntries));
constexpr int kSlide = 60;  // how far the highlighted entry stands out

ui::Node EntryNode(int i) {
    int x = 0, y = 0;
    TitleCustomMoveButton::RestPosition(i, x, y);
    const ui::Place at{ui::Anchor::Center, {static_cast<float>(x), static_cast<float>(y)}, {460, 60}};
    ui::Node on = Label("On", at, TitleLabel(kEntries[i].label), 44, kDarkText, TextAnchor::MiddleCenter);
    on.image = ui::ImageSpec{.color = kAccent};
    on.active = false;
    ui::Node off = Label("Off", at, TitleLabel(kEntries[i].label), 40, kText, TextAnchor::MiddleCenter);
    off.image = ui::ImageSpec{.color = Color(1, 1, 1, 0.08f)};
    return {
        .name = "Entry" + std::to_string(i), .place = {ui::Anchor::Fill}, .children = {std::move(off), std::move(on)}};
}

// A white arrow pointing up, made in code; the image tints it.
SpritePtr ArrowSprite() {
    constexpr int kSize = 64;
    auto tex = std::make_shared<Texture>(kSize, kSize, Color(1, 1, 1, 0));
    for (int y = 0; y < kSize; ++y) {
        // Rows count from the bottom: the point is at the top row.
        const int half = (kSize - 1 - y) / 2;
        for (int x = kSize / 2 - half; x <= kSize / 2 + half; ++x)
            if (x >= 0 && x < kSize) tex->SetPixel(x, y, Color::white());
    }
    return Sprite::Create(tex);
}

ui::Node Tree() {
    const std::string appName =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.appName);
    std::vector<ui::Node> entries;
    for (int i = 0; i < kEntryCount; ++i) entries.push_back(EntryNode(i));
    ui::Node title1{
        .name = paths::kTitle1,
        .place = {ui::Anchor::Fill},
        .children = {Label("Logo", At({0, -220}, {1920, 280}), appName, 120, kText, TextAnchor::MiddleCenter),
                     TextButton("PressStartButton", At({560, -740}, {800, 120}), TitleLabel("PressStart"),
                                Color(1, 1, 1, 0.06f), 52, kAccent),
                     // Placed by its centre, which it turns about.
                     {.name = "Arrow",
                      .place = {ui::Anchor::Center, {-490, -260}, {90, 90}},
                      .image = ui::ImageSpec{.color = kAccent, .raycast = false}},
                     Box("Show", At({860, -880}, {200, 6}), kAccent)}};
    ui::Node title2{
        .name = paths::kTitle2,
        .place = {ui::Anchor::Fill},
        .active = false,
        .children = {
            Label("Logo", At({120, -120}, {900, 200}), appName, 88, kText, TextAnchor::MiddleLeft),
            {.name = "Menu", .place = {ui::Anchor::Center, {520, -120}, {800, 600}}, .children = std::move(entries)},
            Box("Show", At({120, -330}, {600, 6}), kAccent)}};
    return ScreenCanvas(paths::kCanvas, {Box("Sky", At({0, 0}, {1920, 620}), Color(0.20f, 0.26f, 0.45f)),
                                         std::move(title1), std::move(title2)});
}

void BuildPadTitle(Scene& scene) {
    BuildScope scope;
    GameObject* root = ui::Build(Tree(), scene);
    const ui::Binder bind(root);
    auto* page = bind.Object(paths::kTitle1)->AddComponent<CommonUI>();
    auto* push = root->AddComponent<TitlePushStart>();
    push->Title1 = bind.Object(paths::kTitle1);
    push->Title1Show = bind.Object(paths::kTitle1Show);
    push->Title2 = bind.Object(paths::kTitle2);
    push->Title2Show = bind.Object(paths::kTitle2Show);
    push->CanvasCommonUI = page;
    push->sysvoice = "system_title";
    Ref<TitlePushStart> self = push;
    if (auto* b = bind.Get<Button>(paths::kPressStart)) {
        b->onClick.AddListener([self] {
            if (self) self->PushStart();
        });
        root->AddComponent<SetFocusButton>()->startfocus = b;
        if (auto* arrow = bind.Get<Image>(paths::kArrow)) {
            arrow->sprite = ArrowSprite();
            arrow->gameObject()->AddComponent<LookAt>()->target = b->gameObject();
        }
    }
    auto* menu = bind.Object(paths::kTitle2)->AddComponent<TitleCustomMoveButton>();
    for (int i = 0; i < kEntryCount; ++i) {
        const std::string entry = paths::kEntry + std::to_string(i);
        GameObject* on = bind.Object(entry + "/On");
        GameObject* off = bind.Object(entry + "/Off");
        menu->on.push_back(on);
        menu->off.push_back(off);
        menu->nextscene.push_back(kEntries[i].scene);
        auto* move = on->AddComponent<AutoMove>();
        int x = 0, y = 0;
        TitleCustomMoveButton::RestPosition(i, x, y);
        move->endposx = x + kSlide;
        move->endposy = y;
        move->time = 200;
        move->_disableOnObject = off;
    }
    menu->returnUIName = paths::kTitle2;
    menu->returnShowType = "show";
    // Coming back, the title opens the panel a choice was made on.
    root->AddComponent<ReturnSelectUI>()->returnUI = {bind.Object(paths::kTitle1), bind.Object(paths::kTitle2)};
}

}  // namespace

void RegisterPadTitleScene() {
    if (!SceneManager::IsRegistered("Title")) SceneManager::Register("Title", BuildPadTitle);
}

}  // namespace flow
