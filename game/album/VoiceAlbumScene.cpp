// The voice album: the character tabs along the top, the lines of the
// chosen character below in a scrolling list, the waiting notice over it.
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/album/VoiceAlbum.h"
#include "game/album/VoiceAlbumPaths.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/CharacterTabStrip.h"

namespace {

namespace eui = engine::ui;
namespace paths = voice_paths;
using namespace screens::palette;
using namespace screens::nodes;
using namespace screens::bars;

// The button and the layout element both take this size, so the list spaces rows by what they
// really cover.
constexpr float kRowWidth = 1560, kRowHeight = 110;

std::string L(const std::string& key) { return screens::LabelFrom("Room", key); }

// A row: the button with its caption and new mark; a line not owned is greyed
// and says it is locked.
eui::Node Row(bool owned) {
    eui::Node button = TextButton(paths::kRowButton, At({0, 0}, {kRowWidth, kRowHeight}), "", owned ? kRow : kTrack, 34,
                                  owned ? kText : kDimText);
    // Child 0 is the caption made by TextButton. It starts at 40 and is 1560 - 260 = 1300 wide, so
    // it ends at 1340, just where the state label begins; that one is 200 wide and ends 20 short
    // of the row's edge.
    button.children[0].place = At({40, 0}, {kRowWidth - 260, kRowHeight});
    button.children[0].text->align = engine::TextAnchor::MiddleLeft;
    // Both kinds of row have this label, empty on an owned one, so their trees have the same
    // shape.
    button.children.push_back(Label("State", At({kRowWidth - 220, 0}, {200, kRowHeight}), owned ? "" : L("Locked"), 28,
                                    kDimText, engine::TextAnchor::MiddleRight));
    // Its name under the button has to match kRowIcon, the path by which the album finds the mark
    // to switch it.
    button.children.push_back(Box("Icon", At({8, -8}, {28, 28}), engine::Color::white()));
    eui::Node row{.name = owned ? "VoiceFrame" : "VoiceFrameUnhave",
                  .place = At({0, 0}, {kRowWidth, kRowHeight}),
                  .parts = {eui::LayoutElementPart{.preferredWidth = kRowWidth, .preferredHeight = kRowHeight}},
                  .children = {std::move(button)}};
    row.active = false;  // the screen switches a row on once it is filled
    return row;
}

eui::Node Tree() {
    // The title and tabs take the top 160 units (80 down, 80 high), so starting at 170 leaves a
    // gap of 10, and the height is cut by the same 170. The scroll part finds its content by the
    // child's name, and the size fitter lets that child grow with its rows.
    eui::Node list{
        .name = paths::kList,
        .place = At({160, Below(170)}, {1600, kBottom - kTop - 170}),
        .image = eui::ImageSpec{.color = kPanel},
        .parts = {eui::MaskPart{.rectangle = true}, eui::ScrollPart{.content = "Content"}},
        .children = {
            {.name = "Content",
             .place = {eui::Anchor::TopWide},
             .parts = {eui::LayoutPart{.padding = 20, .spacing = 16, .expandHeight = false, .controlHeight = false},
                       eui::SizeFitterPart{.vertical = true}}}}};
    // The notice stands last among the children so that it lies over the list. Its text starts
    // empty; the album's Update fills it.
    return ScreenCanvas(
        paths::kCanvas,
        {Label("Title", At({160, Below(0)}, {1600, 70}), L("VoiceAlbumTitle"), 44, kAccent),
         ui::CharacterTabStrip(At({160, Below(80)}, {1600, 80}), paths::kTabs, 256), std::move(list),
         Label(paths::kCommingSoon, At({160, -600}, {1600, 80}), "", 36, kText, engine::TextAnchor::MiddleCenter)});
}

// The tree has to exist before the binder can look up widgets by path, so a path renamed in Tree
// must be renamed here or in the shared path names too.
void Build(engine::Scene& scene) {
    const eui::Binder bind(eui::Build(Tree(), scene));
    auto* album = scene.CreateRoot("VoiceAlbum")->AddComponent<VoiceAlbum>();
    album->TAB1 = ui::BindCharacterTabStrip(bind, "Tabs", paths::kTabs, 0);
    album->scrollRect = bind.Get<engine::ScrollRect>(paths::kList);
    album->content = bind.Object(paths::kContent);
    // The album loads rows by these names, so they must be the ones registered in
    // RegisterVoiceAlbumScene; a template that cannot be loaded leaves its row out.
    album->voice_frame_prefab = paths::kOwnedRow;
    album->voice_frame_unhave_prefab = paths::kUnownedRow;
    album->commingSoonText = bind.Get<engine::Text>(paths::kCommingSoon);
    scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    FirstSelection::On(album->gameObject(), {bind.root()});
}

}  // namespace

namespace album {

// Ties each row name to its look: true builds the owned row, false the greyed one. AddRow picks
// between the names by whether the line is owned.
void RegisterVoiceAlbumScene() {
    engine::Resources::RegisterTemplate(paths::kOwnedRow,
                                        [](engine::RectTransform* parent) { return eui::Build(Row(true), parent); });
    engine::Resources::RegisterTemplate(paths::kUnownedRow,
                                        [](engine::RectTransform* parent) { return eui::Build(Row(false), parent); });
    engine::SceneManager::Register(paths::kScene, Build);
}

}  // namespace album
