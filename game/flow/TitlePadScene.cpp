// The pad title "Title": a press-start page, then a menu of five entries on
// a curve; the highlighted entry slides out and slides back when it loses
// the highlight. Left idle, the title plays its opening movie.
#include <iterator>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/MotionMove.h"
#include "game/core/widgets/MotionOnEnable.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/flow/ChangeSceneAsync.h"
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
// The rest positions put entries 0 and 1 only 52 apart: an entry is lower than
// that, and the whole menu is drawn larger so its captions read well.
constexpr float kEntryWidth = 460, kEntryHeight = 50;
constexpr float kMenuScale = 1.3f;

// Each look of an entry is a control of its own: a tap on either chooses it.
ui::Node EntryLook(const char* name, const ui::Place& at, const char* label, int size, Color text, Color fill) {
    ui::Node look = Label(name, at, TitleLabel(label), size, text, TextAnchor::MiddleCenter);
    look.image = ui::ImageSpec{.color = fill};
    look.parts = {ui::ButtonPart{}};
    return look;
}

// A row's place: its rest, or for the fifth row (below the four that have
// one) its own place.
void EntryPlace(int i, int& x, int& y) {
    x = -40;
    y = -90;
    TitleCustomMoveButton::RestPosition(i, x, y);
}

ui::Node EntryNode(int i) {
    int x = 0, y = 0;
    EntryPlace(i, x, y);
    const ui::Place at{ui::Anchor::Center, {static_cast<float>(x), static_cast<float>(y)}, {kEntryWidth, kEntryHeight}};
    ui::Node on = EntryLook("On", at, kEntries[i].label, 33, kDarkText, kAccent);
    on.active = false;
    ui::Node off = EntryLook("Off", at, kEntries[i].label, 30, kText, Color(1, 1, 1, 0.08f));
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
        .name = "Title1",
        .place = {ui::Anchor::Fill},
        .children = {Label("Logo", At({0, -200}, {1920, 280}), appName, 120, kText, TextAnchor::MiddleCenter),
                     TextButton("PressStartButton", At({560, -640}, {800, 120}), TitleLabel("PressStart"),
                                Color(1, 1, 1, 0.06f), 52, kAccent),
                     // Placed by its centre, which it turns about.
                     {.name = "Arrow",
                      .place = {ui::Anchor::Center, {-490, -160}, {90, 90}},
                      .image = ui::ImageSpec{.color = kAccent, .raycast = false}},
                     Box("Show", At({860, -780}, {200, 6}), kAccent)}};
    ui::Node title2{
        .name = "Title2",
        .place = {ui::Anchor::Fill},
        .active = false,
        .children = {
            Label("Logo", At({120, -180}, {740, 200}), appName, 84, kText, TextAnchor::MiddleLeft),
            {.name = "Menu", .place = {ui::Anchor::Center, {520, -20}, {800, 400}}, .children = std::move(entries)},
            Box("Show", At({120, -390}, {600, 6}), kAccent)}};
    ui::Node show{.name = paths::kShow,
                  .place = {ui::Anchor::Fill},
                  .children = {Box("Sky", At({0, 0}, {1920, 620}), Color(0.20f, 0.26f, 0.45f))}};
    ui::Node normal{
        .name = paths::kNormal, .place = {ui::Anchor::Fill}, .children = {std::move(title1), std::move(title2)}};
    ui::Node hide = Box(paths::kHide, {ui::Anchor::Fill}, Color(0, 0, 0, 1));
    hide.active = false;
    return ScreenCanvas(paths::kCanvas, {std::move(show), std::move(normal), std::move(hide)});
}

// The idle title plays its opening movie, which comes back here.
void WireAttract(GameObject* canvas, GameObject* hide) {
    auto* page = canvas->GetComponent<CommonUI>();
    page->automovie = true;
    page->moviestarttime = paths::kAttractSeconds;
    auto* leaving = hide->AddComponent<CommonUI>();
    leaving->changescene = true;
    leaving->stopover = false;
    auto* logo = hide->AddComponent<CommonLogo>();
    logo->movie = paths::kAttractMovie;
    logo->nextscene = paths::kScene;
}

void WirePressStart(const ui::Binder& bind, GameObject* root) {
    auto* push = root->AddComponent<TitlePushStart>();
    push->Title1 = bind.Object(paths::kTitle1);
    push->Title1Show = bind.Object(paths::kTitle1Show);
    push->Title2 = bind.Object(paths::kTitle2);
    push->Title2Show = bind.Object(paths::kTitle2Show);
    push->CanvasCommonUI = root->GetComponent<CommonUI>();
    push->sysvoice = "system_title";
    Ref<TitlePushStart> self = push;
    auto* b = bind.Get<Button>(paths::kPressStart);
    b->onClick.AddListener([self] {
        if (self) self->PushStart();
    });
    bind.Object(paths::kTitle1)->AddComponent<SetFocusButton>()->startfocus = b;
    if (auto* arrow = bind.Get<Image>(paths::kArrow)) {
        arrow->sprite = ArrowSprite();
        arrow->gameObject()->AddComponent<LookAt>()->target = b->gameObject();
    }
}

// What the entries leave behind so that their screens lead back here.
void WireEntryReturns(TitleCustomMoveButton& menu, Scene& scene, GameObject* root) {
    Ref<ChangeSceneAsync> change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    Ref<ReturnButtonScript> memory = scene.CreateRoot("ReturnMemory")->AddComponent<ReturnButtonScript>();
    Ref<Tokuten> tokuten = root->AddComponent<Tokuten>();
    auto& at = menu.confirmed;
    // The settings screen's return button, and the back stack of the header and the extras.
    at[paths::kConfigEntry].AddListener([memory] {
        if (memory) memory->SetReturnScene();
    });
    for (int entry : {paths::kTransferEntry, paths::kExtrasEntry})
        at[static_cast<size_t>(entry)].AddListener([change] {
            if (change) change->SetReturnScene();
        });
    at[paths::kExtrasEntry].AddListener([tokuten] {
        if (tokuten) tokuten->SetMoviePlayerMode();
    });
}

void WireMenu(const ui::Binder& bind, Scene& scene, GameObject* root) {
    auto* menu = bind.Object(paths::kTitle2)->AddComponent<TitleCustomMoveButton>();
    menu->confirmed.resize(kEntryCount);
    Ref<TitleCustomMoveButton> self = menu;
    for (int i = 0; i < kEntryCount; ++i) {
        const std::string entry = paths::kEntry + std::to_string(i);
        GameObject* on = bind.Object(entry + "/On");
        GameObject* off = bind.Object(entry + "/Off");
        menu->on.push_back(on);
        menu->off.push_back(off);
        menu->nextscene.push_back(kEntries[i].scene);
        for (GameObject* look : {on, off}) {
            auto* b = look->GetComponent<Button>();
            b->navigation.mode = Navigation::Mode::None;  // the menu moves itself
            b->onClick.AddListener([self, i] {
                if (self) self->Choose(i);
            });
        }
        auto* move = on->AddComponent<AutoMove>();
        int x = 0, y = 0;
        EntryPlace(i, x, y);
        move->endposx = x + kSlide;
        move->endposy = y;
        move->time = 200;
        move->_disableOnObject = off;
    }
    menu->returnUIName = "Title2";
    menu->returnShowType = "show";
    WireEntryReturns(*menu, scene, root);
    // Shown without the press-start step (coming back), the menu still stops the attract movie.
    bind.Object(paths::kTitle2)->AddComponent<AutoMovieDisable>()->commonui = root->GetComponent<CommonUI>();
}

void BuildPadTitle(Scene& scene) {
    BuildScope scope;
    GameObject* root = ui::Build(Tree(), scene);
    const ui::Binder bind(root);
    bind.Object(paths::kMenu)->transform()->localScale = {kMenuScale, kMenuScale, 1};
    root->AddComponent<CommonUI>();
    WireAttract(root, bind.Object(paths::kHide));
    WirePressStart(bind, root);
    WireMenu(bind, scene, root);
    // Coming back, the title opens the panel a choice was made on.
    root->AddComponent<ReturnSelectUI>()->returnUI = {bind.Object(paths::kTitle1), bind.Object(paths::kTitle2)};
}

}  // namespace

void RegisterPadTitleScene() {
    if (!SceneManager::IsRegistered(paths::kScene)) SceneManager::Register(paths::kScene, BuildPadTitle);
}

}  // namespace flow
