// The pad still gallery: two pages of six stills in a 3 x 2 grid with the
// count of unlocked stills, the leaving page that carries a still replay
// into the story, and the viewer with its explanation overlay.
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/CGGallery.h"
#include "game/album/Extra.h"
#include "game/album/PadCGGallery.h"
#include "game/album/PadCGGalleryPaths.h"
#include "game/core/AlphaMotion.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"

namespace {

namespace eui = engine::ui;
namespace paths = pad_cg_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;

// The grid's sizes all follow from these two. Columns step by 480 + 60 = 540 and rows by 270 + 60
// = 330, so the whole grid measures 1560 x 600.
constexpr float kThumbW = 480, kThumbH = 270;

// The stills of each page, their replays ("file,label"); the last still of
// the last page is the reward for all the others.
struct StillEntry {
    // One string serves four uses in Build: the unlock test, the source of the thumbnail, the
    // already-read mark and the argument that opens the viewer. A changed name therefore changes
    // all four together.
    const char* files;
    const char* replay;
};
// The position in this table is the still's address: row p and column i also name the widget path
// paths::Still(p, i). Keep each row complete, because an entry left out would hold null pointers,
// and Build makes a std::string from both fields, which is undefined for null.
constexpr StillEntry kStills[paths::kPages][paths::kPerPage] = {
    {{"cg_lantern", "story_demo.txt,*stay"},
     {"cg_letter;cg_pier", "wharf_memories.txt,*first_meeting"},
     {"cg_ferry", "wharf_memories.txt,*night_walk"},
     {"cg_pier", ""},
     {"cg_letter", ""},
     {"cg_lantern;cg_ferry", ""}},
    {{"cg_ferry;cg_pier", ""},
     {"cg_letter;cg_lantern", ""},
     {"cg_pier;cg_letter", ""},
     {"cg_lantern;cg_letter", ""},
     {"cg_ferry;cg_letter", ""},
     {"cg_reward", ""}},
};

std::string L(const std::string& key) { return screens::LabelFrom(album_widgets::kLabels, key); }

// Makes one page with its title, its count and its grid. The names given here have to match the
// paths that Build looks up afterwards. The title counts from 1 while p counts from 0.
eui::Node PageNode(int p) {
    eui::Node buttons{.name = "Buttons", .place = At({150, -260}, {3 * kThumbW + 120, 2 * kThumbH + 60})};
    // The remainder gives the column and the quotient the row. Still 4 has column 1 and row 1, so
    // it sits at x = 540, y = -330; y is negative because rows go down from the holder's top.
    for (int i = 0; i < paths::kPerPage; ++i)
        buttons.children.push_back(
            {.name = "Still" + std::to_string(i),
             .place = At({static_cast<float>(i % 3) * (kThumbW + 60), -static_cast<float>(i / 3) * (kThumbH + 60)},
                         {kThumbW, kThumbH}),
             .image = eui::ImageSpec{.color = kRow},
             .parts = {eui::ButtonPart{}},
             .children = {Label("Locked", {eui::Anchor::Fill}, L("NoImage"), 34, kDimText, TextAnchor::MiddleCenter)}});
    eui::Node page{
        .name = "Page" + std::to_string(p),
        .place = {eui::Anchor::Fill},
        .children = {Label("Title", At({150, -150}, {1200, 80}), "Page " + std::to_string(p + 1), 44, kAccent),
                     Label("Count", At({1500, -150}, {270, 80}), "0", 44, kText, TextAnchor::MiddleRight), buttons}};
    // Only page 0 starts active, so the two pages, which fill the same area, do not show together.
    page.active = p == 0;
    return page;
}

// Puts the pages under Show and keeps the leaving page beside it as Hide, so that each can get its
// own CommonUI in Build.
eui::Node Tree() {
    eui::Node show{.name = "Show", .place = {eui::Anchor::Fill}, .children = {}};
    for (int p = 0; p < paths::kPages; ++p) show.children.push_back(PageNode(p));
    // The group is what the fade in Build works on, since that sets _canvasgroup. The node starts
    // inactive, so the leaving page is out of the way until it is wanted.
    eui::Node hide{.name = "Hide", .place = {eui::Anchor::Fill}, .group = eui::GroupSpec{}};
    hide.active = false;
    eui::Node setumei = Box("Setumei", At({0, -880}, {1920, 200}), Color(0, 0, 0, 0.6f),
                            {Label("Text", {eui::Anchor::Fill, {0, 0}, {-120, 0}}, L("PadViewerHelp"), 34, kText)});
    // The explanation lies over the viewer, so it must not catch pointer hits meant for what is
    // under it. The arrow relies on Box having filled the image spec.
    setumei.image->raycast = false;
    eui::Node view = album_widgets::StillViewer(paths::kNextName, {setumei});
    return ScreenCanvas(paths::kCanvas, {show, album::ExtrasBackButton(At({10, -160}, {135, 80})), hide, view});
}

// Makes the widgets first, then the CGmode component, and then fills that component page by page.
// The tree has to exist before any path can be bound.
void Build(engine::Scene& scene) {
    engine::BuildScope scope;
    engine::GameObject* canvas = eui::Build(Tree(), scene);
    const album_widgets::ScreenBinder bind(canvas);
    album::WireExtrasBack(canvas);
    auto* screen = scene.CreateRoot("CGmode")->AddComponent<CGmode>();
    engine::Ref<CGmode> self = screen;
    // Page data, page objects, button holders and focus keepers are pushed once per turn, so index
    // p means the same page in all four lists of the screen.
    for (int p = 0; p < paths::kPages; ++p) {
        CGmode::Page page;
        std::vector<std::string> all;
        engine::GameObject* holder = bind.Object(paths::Buttons(p));
        auto* keeper = holder->AddComponent<SetFocusButton>();
        // Files, replays and buttons also grow in step: index i is the same still in each of the
        // page's lists.
        for (int i = 0; i < paths::kPerPage; ++i) {
            const std::string files = kStills[p][i].files;
            page.files.push_back(files);
            page.scenario.push_back(kStills[p][i].replay);
            all.push_back(files);
            auto* button = bind.Get<engine::Button>(paths::Still(p, i));
            page.buttons.push_back(button);
            // The page's first still is where the focus starts on that page.
            if (i == 0) keeper->startfocus = button;
            // The lock state is read once, while the scene is built. A still unlocked later shows
            // its thumbnail the next time the scene is built.
            if (CGmode::Unlocked(files)) {
                if (auto* image = button->GetComponent<engine::Image>()) {
                    // A still may be made of several pieces, and the first one stands for it in
                    // the grid. front() needs Pieces to give at least one piece.
                    image->sprite = CGmode_VELQ::FindThumbnail(CGmode_VELQ::Pieces(files).front());
                    // White replaces the row colour, which would otherwise tint the picture.
                    image->color = Color::white();
                }
                bind.Object(paths::Still(p, i) + "/Locked")->SetActive(false);
            }
            button->gameObject()->AddComponent<CGmode_AlreadyReadCheck>()->filename = files;
            // i and files are captured by value because the loop's variables are gone when the
            // button is pressed. The number is the place within the page, 0 to 5, and it is set
            // before the viewer starts.
            button->onClick.AddListener([self, i, files] {
                if (!self) return;
                self->SetButtonNo(i);
                self->CGShowStart(files);
            });
        }
        // The counter gets the page's own six names, so each page counts separately.
        bind.Object(paths::Count(p))->AddComponent<CGmode_AlreadyReadNumCheck>()->filenames = all;
        // The page is moved, not copied, so it must not be read after this line.
        screen->pages.push_back(std::move(page));
        screen->Pages.push_back(bind.Object(paths::Page(p)));
        screen->Buttons.push_back(holder);
        screen->SetFocusButtons.push_back(keeper);
    }
    screen->CGView = bind.Object(paths::kView);
    screen->cgimage = bind.Get<engine::Image>(paths::kImage);
    screen->cgimage_prev = bind.Get<engine::Image>(paths::kImagePrev);
    screen->Setumei = bind.Get<engine::Image>(paths::kSetumei);
    screen->commonui = bind.Object(paths::kShow)->AddComponent<CommonUI>();
    // The leaving page fades out, then carries the screen to its next scene.
    engine::GameObject* hide = bind.Object(paths::kHide);
    // The motion's fields are set before InitAlphaUpdate is called, so that the call finds the
    // finished settings.
    auto* fade = hide->AddComponent<AlphaMotion>();
    fade->_canvasgroup = true;
    fade->motiontype = AlphaMotion::HIDE;
    fade->addalpha = 0.1f;
    fade->InitAlphaUpdate();
    // This second CommonUI, unlike the one on Show, has changescene set, and the screen keeps it
    // apart as commonui_hide.
    auto* leaving = hide->AddComponent<CommonUI>();
    leaving->changescene = true;
    screen->commonui_hide = leaving;
}

}  // namespace

namespace album {

void RegisterPadCGGalleryScene() { engine::SceneManager::Register(paths::kScene, Build); }

}  // namespace album
