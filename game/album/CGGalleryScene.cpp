// The still gallery: six character tabs over a list of thumbnail rows, and
// the full-screen viewer above them.
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/CGGallery.h"
#include "game/album/CGGalleryPaths.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/TabManager.h"

namespace {

namespace eui = engine::ui;
namespace paths = cg_paths;
using namespace screens::palette;
using namespace screens::nodes;
using namespace screens::bars;
using engine::Color;
using engine::TextAnchor;

// A cell takes 520 across with its gap, so a row of three is 1560 wide.
constexpr float kCellW = 480, kCellH = 270, kCellGap = 40;

std::string L(const std::string& key) { return screens::LabelFrom(album_widgets::kLabels, key); }

// SetStillLine depends on this shape: it collects the buttons of a row and shows or hides the
// parent of each. Every button therefore sits in a cell of its own, and the caption is a direct
// child of the button, where it is looked up by name.
eui::Node Row() {
    eui::Node row{.name = "Line",
                  .place = At({0, 0}, {paths::kPerRow * (kCellW + kCellGap), kCellH}),
                  .group = eui::GroupSpec{},
                  .parts = {eui::LayoutElementPart{.preferredHeight = kCellH}}};
    for (int i = 0; i < paths::kPerRow; ++i) {
        eui::Node caption =
            Label(paths::kNoImage, {eui::Anchor::Fill}, L("NoImage"), 34, kDimText, TextAnchor::MiddleCenter);
        row.children.push_back({.name = "Cell" + std::to_string(i),
                                .place = At({static_cast<float>(i) * (kCellW + kCellGap), 0}, {kCellW, kCellH}),
                                .children = {{.name = paths::kThumb,
                                              .place = {eui::Anchor::Fill},
                                              .image = eui::ImageSpec{.color = kRow},
                                              .parts = {eui::ButtonPart{}},
                                              .children = {caption}}}});
    }
    return row;
}

engine::GameObject* BuildRow(engine::RectTransform* parent) { return eui::Build(Row(), parent); }

eui::Node Tree() {
    std::vector<std::string> captions;
    // Captions count from 1: tab 0 asks for character 1 and tab 5 for character 6.
    for (int i = 0; i < paths::kTabCount; ++i) captions.push_back(album_widgets::CharacterTabCaption(i + 1));
    // This gives 3 * 520 + 32 = 1592, and centring that on a width of 1920 puts the left edge at
    // 164.
    const float listW = paths::kPerRow * (kCellW + kCellGap) + 32;
    return ScreenCanvas(paths::kCanvas,
                        {album_widgets::TabStrip("Tabs", At({120, Below(0)}, {1680, 80}), captions, 270),
                         album_widgets::ListView(
                             "Scroll", At({(1920 - listW) / 2, Below(100)}, {listW, kBottom - kTop - 100}), kCellGap),
                         album_widgets::StillViewer(paths::kNextName)});
}

void Build(engine::Scene& scene) {
    // AddTabs has to run inside this scope, so it stays open while the gallery's fields are filled
    // in.
    engine::BuildScope scope;
    const album_widgets::ScreenBinder bind(eui::Build(Tree(), scene));
    auto* gallery = scene.CreateRoot("CGmode_VELQ")->AddComponent<CGmode_VELQ>();
    // The template has the same number of cells per row; a larger value here would make
    // SetStillLine stop at the first still without a cell.
    gallery->retsuNum = paths::kPerRow;
    // Replaces the default of 20 lists with one for each tab. BuildTabLists drops stills for tabs
    // past the last, so with six lists a character at index 7 or higher adds none.
    gallery->stillDataList.assign(paths::kTabCount, {});
    gallery->Content = bind.Object(paths::kContent);
    gallery->scrollRect = bind.Get<engine::ScrollRect>(paths::kScroll);
    gallery->rowTemplate = paths::kRowTemplate;
    gallery->CGView = bind.Object(paths::kView);
    gallery->cgimage = bind.Get<engine::Image>(paths::kImage);
    gallery->cgimage_prev = bind.Get<engine::Image>(paths::kImagePrev);
    TabManager* tabs = album_widgets::AddTabs(bind.Object(paths::kTabs), paths::kTabCount);
    engine::Ref<CGmode_VELQ> self = gallery;
    // The callback holds a Ref and tests it, so a tab selected after the gallery is gone does
    // nothing.
    tabs->onTabSelected = [self](int no) {
        if (self) self->SetStillLine(no);
    };
    FirstSelection::On(gallery->gameObject(), {bind.Object(paths::kCanvas)});
    FirstSelection::On(gallery->CGView.get(), {bind.Get<engine::Button>(paths::kNext)});
}

}  // namespace

namespace album {

void RegisterImageAlbumScene() {
    // The gallery loads its rows by this same path; under another name LoadTemplate would not find
    // this builder and the list would stay empty.
    engine::Resources::RegisterTemplate(paths::kRowTemplate, BuildRow);
    engine::SceneManager::Register(paths::kScene, Build);
}

}  // namespace album
