// The movie room: four movie buttons on the visible page, the count of
// unlocked movies, and the leaving page that fades out into the movie scene.
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/album/Extra.h"
#include "game/album/MovieRoom.h"
#include "game/album/MovieRoomPaths.h"
#include "game/album/MovieScene.h"
#include "game/album/RoomArt.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/AlphaMotion.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"

namespace {

namespace eui = engine::ui;
namespace paths = movie_paths;
using namespace screens::palette;
using namespace screens::nodes;

// The order here fixes the button number, the tint and the index kept for the focus. Each name
// serves three times: whole for playing, as its stem for the mark, and with "_thumb" for the
// picture.
constexpr const char* kFiles[paths::kMovies] = {"movie_01.mp4", "movie_02.mp4", "movie_03.mp4", "movie_04.mp4"};
constexpr engine::Color kThumbTints[paths::kMovies] = {
    {0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f}, {0.45f, 0.70f, 0.48f}, {0.70f, 0.56f, 0.82f}};

std::string L(const std::string& key) { return screens::LabelFrom(paths::kLabels, key); }

// The index starts from 0 and the caption from 1, so movie 0 is shown as number 1.
std::string Caption(int i) { return SystemTextManager::TextReplace(L("Movie"), "[num]", {std::to_string(i + 1)}); }

eui::Node ShowPage() {
    std::vector<eui::Node> children = {
        Label("Title", At({100, -160}, {1400, 80}), L("MovieRoomTitle"), 52, kAccent),
        Label("UnlockedLabel", At({100, -850}, {400, 70}), L("MoviesUnlocked"), 34, kDimText),
        Label("UnlockedCount", At({520, -850}, {300, 70}), "0", 34, kText)};
    constexpr float kW = 380, kH = 260, kGap = 50;
    // Centres the row: four cards of 380 and three gaps of 50 take 1670 of 1920, which leaves 125
    // on each side. The cards start at 125, 555, 985 and 1415, and the last one ends at 1795.
    constexpr float kLeft = (1920 - paths::kMovies * kW - (paths::kMovies - 1) * kGap) / 2;
    for (int i = 0; i < paths::kMovies; ++i) {
        const float x = kLeft + static_cast<float>(i) * (kW + kGap);
        // The button is made with an empty caption, and its first child, the label, is then moved
        // 10 below the card and given the text. This relies on TextButton putting its label at
        // index 0.
        eui::Node button = TextButton("Movie" + std::to_string(i + 1), At({x, -360}, {kW, kH}), "", kThumbTints[i]);
        button.children[0].place = At({0, -kH - 10}, {kW, 60});
        button.children[0].text->text = Caption(i);
        // The movie's thumbnail over its card; a locked movie shows the locked card there.
        eui::Node thumb{.name = paths::kThumb,
                        .place = {eui::Anchor::Center, {0, 0}, {kW - 12, kH - 12}},
                        .image = eui::ImageSpec{.color = engine::Color::white(), .raycast = false}};
        // Added behind the label so that the label keeps index 0. The sign is 12 smaller than the
        // card both ways, leaving a tinted rim of 6, and it takes no raycasts, so presses on it
        // reach the button.
        button.children.push_back(std::move(thumb));
        children.push_back(std::move(button));
    }
    return Box(paths::kShowPage, {eui::Anchor::Fill, {0, 0}, {0, 0}}, engine::Color::clear(), std::move(children));
}

eui::Node Tree() {
    // The leaving page covers the screen in black but starts inactive and fully transparent, so it
    // neither shows nor blocks the buttons until the room changes over to it. It is the last child
    // of the canvas and so is drawn over the rest.
    eui::Node hide = Box(paths::kHidePage, {eui::Anchor::Fill, {0, 0}, {0, 0}}, engine::Color(0, 0, 0, 1));
    hide.group = eui::GroupSpec{.alpha = 0};
    hide.active = false;
    return ScreenCanvas(paths::kRoomCanvas,
                        {ShowPage(), album::ExtrasBackButton(At({1600, -160}, {290, 80})), std::move(hide)});
}

void Build(engine::Scene& scene) {
    const eui::Binder bind(eui::Build(Tree(), scene));
    album::WireExtrasBack(bind.root());
    engine::GameObject* showObj = bind.Object(paths::kShowPage);
    engine::GameObject* hideObj = bind.Object(paths::kHidePage);
    auto* show = showObj->AddComponent<CommonUI>();
    show->nextscene = paths::kRoomScene;
    auto* fade = hideObj->AddComponent<AlphaMotion>();
    fade->_canvasgroup = true;
    fade->canvasgroup = hideObj->GetComponent<engine::CanvasGroup>();
    fade->motiontype = AlphaMotion::SHOW;
    fade->addalpha = 0.1f;
    // This page carries the change of scene: a press in MovieRoom gives it the movie's file name,
    // then has the visible page change over to it.
    auto* hide = hideObj->AddComponent<CommonUI>();
    hide->changescene = true;
    hide->stopover = false;
    hide->nextscene = paths::kMovieScene;
    auto* focus = showObj->AddComponent<SetFocusButton>();

    // MovieRoom::Awake wires the buttons from the lists filled below, so they have to be complete
    // before it runs; with empty lists it would wire nothing.
    auto* room = scene.CreateRoot("MovieRoom")->AddComponent<MovieRoom>();
    room->commonui_Show = show;
    room->commonui_Hide = hide;
    room->setfocusbutton = focus;
    // As large as a movie card, 380 by 260, because the room sets a locked button's image to the
    // sprite's native size.
    room->noImage = album::art::LockedCard(380, 260);
    std::vector<std::string> all;
    for (int i = 0; i < paths::kMovies; ++i) {
        // Button and file name are added in the same pass, which keeps their indices equal, as the
        // room requires.
        room->Buttons.push_back(bind.Get<engine::Button>(paths::MovieButton(i)));
        room->filename.push_back(kFiles[i]);
        all.push_back(engine::Files::Stem(kFiles[i]));
    }
    for (int i = 0; i < paths::kMovies; ++i) {
        const std::string thumb = paths::MovieButton(i) + "/" + paths::kThumb;
        // The thumbnail comes with the downloaded pictures; the room's own sign stands in without them.
        engine::SpritePtr picture = MyAssetBundleManager::GetAssetBundleBANNER(paths::Thumbnail(kFiles[i]));
        // This picture is what an unlocked movie keeps; for a locked one the check added below
        // replaces it with the locked card.
        bind.Get<engine::Image>(thumb)->sprite = picture ? picture : album::art::RoomCard(2, 160);
        MarkPictureSlot(bind.Object(thumb));
        // The room answers a locked press itself; the sign only shows the lock.
        auto* check = bind.Object(thumb)->AddComponent<MovieRoom_AlreadyReadCheck>();
        check->filename = engine::Files::Stem(kFiles[i]);  // marks are kept by bare name
        // The sign's own size: 380 - 12 by 260 - 12.
        check->noImage = album::art::LockedCard(368, 248);
    }
    // The focus for a plain visit. On the way back from a movie, MovieRoom::Start switches this
    // component off and selects the movie's button instead.
    focus->startfocus = room->Buttons.front().get();
    auto* count = bind.Object(paths::kUnlockedCount)->AddComponent<MovieRoom_AlreadyReadNumCheck>();
    // One stem per entry, so the count runs from 0 to 4 and takes the place of the "0" the label
    // was built with.
    count->filenames = std::move(all);
}

}  // namespace

namespace album {
void RegisterMovieRoomScene() { engine::SceneManager::Register(paths::kRoomScene, Build); }
}  // namespace album
