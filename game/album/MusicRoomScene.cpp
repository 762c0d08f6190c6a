// The music room: the track buttons in pages of four on the left, the
// player on the right (current title, play state, the four play modes) and
// the controls' key help along the bottom.
#include "engine/core/SceneManager.h"
#include "game/album/Extra.h"
#include "game/album/MovieRoomPaths.h"
#include "game/album/MusicRoom.h"
#include "game/album/RoomArt.h"
#include "game/assets/AtlasPicture.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/core/widgets/FirstSelection.h"

namespace {

namespace eui = engine::ui;
namespace paths = music_paths;

// The interface atlas's marks: the play modes chosen or not, and the round mark of the page dots.
constexpr const char* kModeOn = "radio_on";
constexpr const char* kModeOff = "radio_off";
constexpr const char* kDot = "dot";

// The interface atlas's picture of that name, or the room's own stand-in before the download.
engine::SpritePtr AtlasOr(const char* name, engine::SpritePtr fallback) {
    // The atlas pointer is tested first because it can still be null, and a null from GetSprite
    // ends at the same fallback. Callers build the fallback before the call, so it is made even
    // when the atlas has the picture.
    engine::SpritePtr sprite = SpriteAtlasManager::spriteAtlas ? SpriteAtlasManager::spriteAtlas->GetSprite(name)
                                                               : nullptr;
    return sprite ? sprite : fallback;
}
using namespace screens::palette;
using namespace screens::nodes;

// In the order of MusicRoom::PlayMode, because Player and Build use one index for caption, icon
// and mode number: index 2 is both "ModeRepeat" and REPEAT.
constexpr const char* kModeKeys[4] = {"ModeSingle", "ModeInOrder", "ModeRepeat", "ModeShuffle"};

std::string L(const std::string& key) { return screens::LabelFrom(movie_paths::kLabels, key); }

// The index counts from 0 and the name from 1, so 0 gives "bgm_01". The zero is a fixed character,
// which keeps the number at two digits up to index 8, "bgm_09".
std::string TrackName(int i) { return "bgm_0" + std::to_string(i + 1); }
std::string TrackTitle(int i) { return L("Track" + std::to_string(i + 1)); }

eui::Node TrackPage(int page) {
    std::vector<eui::Node> buttons;
    for (int k = 0; k < paths::kTracksPerPage; ++k) {
        // The track's place in the whole list: with four per page, page 1 and k 2 give 6, the
        // button "Track7".
        const int i = page * paths::kTracksPerPage + k;
        // The last page holds fewer buttons when the tracks do not fill it.
        if (i >= paths::kTracks) break;
        // Rows are 125 apart and 105 high, leaving gaps of 20; a fourth row starts at 375 and ends
        // at 480, inside the page's 490. The caption is empty here because Build attaches a
        // MusicRoom_AlreadyReadCheck that carries the open and the locked text.
        eui::Node b = TextButton("Track" + std::to_string(i + 1), At({0, -static_cast<float>(k) * 125}, {900, 105}), "",
                                 kRow, 36);
        // Relies on TextButton putting its caption first among the children, so nothing may be
        // inserted before it. The caption starts at 40, clear of the 16 wide bar, and ends at 860
        // of 900.
        b.children[0].place = At({40, 0}, {820, 105});
        b.children[0].text->align = engine::TextAnchor::MiddleLeft;
        // A bar along the left edge, lit while the track is pointed at or selected.
        eui::Node glow = Box(paths::kTrackGlow, At({0, 0}, {16, 105}), kAccent);
        // The bar lies over the button's left edge and would otherwise catch the pointer there.
        glow.image->raycast = false;
        glow.active = false;
        b.children.push_back(std::move(glow));
        buttons.push_back(std::move(b));
    }
    eui::Node node = Box("Tracks" + std::to_string(page + 1), At({100, -230}, {900, 490}), engine::Color::clear(),
                         std::move(buttons));
    node.image->raycast = false;
    // Page 0 matches the room's starting page and the one dot that Indicators leaves active.
    node.active = page == 0;
    return node;
}

eui::Node Indicators() {
    std::vector<eui::Node> dots;
    for (int p = 0; p < paths::kPages; ++p) {
        eui::Node dot = Box("Dot" + std::to_string(p + 1), At({static_cast<float>(p) * 50, 0}, {30, 30}), kAccent);
        dot.active = p == 0;
        dots.push_back(std::move(dot));
    }
    return Box("Indicators", At({100, -750}, {400, 30}), engine::Color::clear(), std::move(dots));
}

eui::Node PageButtons() {
    std::vector<eui::Node> buttons;
    for (int p = 0; p < paths::kPages; ++p) {
        // Names and captions count from 1, while the click handler in Build passes ShowPage the
        // index from 0.
        eui::Node b = TextButton("Page" + std::to_string(p + 1), At({static_cast<float>(p) * 110, 0}, {90, 60}),
                                 std::to_string(p + 1), kRow, 32);
        eui::Node icon = Box(paths::kPageIcon, At({8, -8}, {14, 14}), engine::Color::white());
        icon.image->raycast = false;
        b.children.push_back(std::move(icon));
        buttons.push_back(std::move(b));
    }
    eui::Node row = Box("PageButtons", At({100, -790}, {400, 60}), engine::Color::clear(), std::move(buttons));
    row.image->raycast = false;
    return row;
}

eui::Node Player() {
    std::vector<eui::Node> children = {Label("NowPlaying", At({40, -30}, {680, 50}), L("NowPlaying"), 30, kDimText),
                                       Label("PlayingTitle", At({40, -90}, {680, 70}), "", 40, kText),
                                       Box("PlayState", At({40, -190}, {120, 120}), engine::Color::white()),
                                       Box(paths::kJacket, At({500, -170}, {180, 180}), engine::Color::white()),
                                       Label("ModeLabel", At({40, -350}, {680, 50}), L("PlayMode"), 30, kDimText)};
    for (int m = 0; m < 4; ++m) {
        // Gives -420, -490, -560 and -630 for the four modes; the last icon ends at 680, inside
        // the panel's 720.
        const float y = -420 - static_cast<float>(m) * 70;
        children.push_back(Box("Mode" + std::to_string(m), At({40, y}, {50, 50}), engine::Color::white()));
        children.push_back(Label("ModeText" + std::to_string(m), At({110, y}, {560, 50}), L(kModeKeys[m]), 32, kText));
    }
    return Box("Player", At({1100, -160}, {720, 720}), kPanel, std::move(children));
}

eui::Node Tree() {
    std::vector<eui::Node> page = {Label("Title", At({100, -160}, {900, 66}), L("MusicRoomTitle"), 44, kAccent)};
    for (int p = 0; p < paths::kPages; ++p) page.push_back(TrackPage(p));
    page.push_back(Indicators());
    page.push_back(PageButtons());
    page.push_back(Player());
    page.push_back(Label("Help", At({100, -890}, {1720, 40}), L("MusicRoomHelp"), 26, kDimText));
    eui::Node root = Box(paths::kPage, {eui::Anchor::Fill, {0, 0}, {0, 0}}, engine::Color::clear(), std::move(page));
    root.image->raycast = false;
    // The back button is a sibling of the page, not its child. It starts at 560, to the right of
    // the page button row, which spans 100 to 500 at the same height.
    return ScreenCanvas(paths::kCanvas, {std::move(root), album::ExtrasBackButton(At({560, -790}, {440, 90}))});
}

void Build(engine::Scene& scene) {
    // The nodes have to exist first, since the rest of the function finds them by path. A node
    // renamed in the tree must be renamed in music_paths as well.
    const eui::Binder bind(eui::Build(Tree(), scene));
    album::WireExtrasBack(bind.root());
    auto* room = scene.CreateRoot("MusicRoom")->AddComponent<MusicRoom>();
    room->commonUI = bind.Object(paths::kPage)->AddComponent<CommonUI>();
    room->commonUI->nextscene = paths::kScene;
    room->PlayingTitle = bind.Get<engine::Text>(paths::kPlayingTitle);
    room->playState = bind.Get<engine::Image>(paths::kPlayState);
    // Filled in the order of playstateNo (0 stopped, 1 playing, 2 paused), so the state number is
    // the index.
    for (int s = 0; s < 3; ++s) room->playStateIcon.push_back(album::art::PlayStateSign(s, 120));
    room->playState->sprite = room->playStateIcon[0];
    // The room's record sleeve comes with the downloaded pictures; without them the panel shows none.
    auto* jacket = bind.Get<engine::Image>(paths::kJacketPath);
    jacket->sprite = MyAssetBundleManager::GetAssetBundleBANNER(paths::kJacket);
    // Without a sprite the image would show as a plain white box, just as the tree's other boxes
    // show their colour.
    jacket->set_enabled(jacket->sprite != nullptr);
    MarkPictureSlot(jacket->gameObject());
    for (int m = 0; m < 4; ++m) {
        // The three icon lists grow together, one entry per pass, so index m means the same mode
        // in each of them.
        room->modeIcon.push_back(bind.Get<engine::Image>(paths::ModeIcon(m)));
        room->modeIcon_On.push_back(AtlasOr(kModeOn, album::art::Flat(50, kAccent)));
        room->modeIcon_Off.push_back(AtlasOr(kModeOff, album::art::Flat(50, kTrack)));
        MarkPictureSlot(room->modeIcon[m]->gameObject());
        // The room starts in SINGLE, so mode 0 gets the chosen mark and the other three the plain
        // one.
        room->modeIcon[m]->sprite = m == room->playmode ? room->modeIcon_On[m] : room->modeIcon_Off[m];
    }
    for (int p = 0; p < paths::kPages; ++p) {
        room->pageObjects.push_back(bind.Object(paths::TrackPage(p)));
        room->pageButtonObjects.push_back(bind.Object(paths::PageIndicator(p)));
        ShowAtlasPicture(bind.Object(paths::PageIndicator(p)), kDot);
        ShowAtlasPicture(bind.Object(paths::PageSelectButton(p) + "/" + paths::kPageIcon), kDot);
    }
    // The click handlers stay behind after this function returns and may be called when the room
    // is gone, so they hold a Ref and test it before use.
    engine::Ref<MusicRoom> self = room;
    room->pageSelect = bind.Object(paths::kPage)->AddComponent<ButtonAutoInteractable>();
    for (int p = 0; p < paths::kPages; ++p) {
        auto* button = bind.Get<engine::Button>(paths::PageSelectButton(p));
        room->pageSelectButtons.push_back(button);
        room->pageSelect->buttons.push_back(button);
        // The pressed page's corner mark greys with the button.
        button->gameObject()->AddComponent<ButtonInteractableColorTintChildImage>();
        button->onClick.AddListener([self, p] {
            if (self) self->ShowPage(p);
        });
    }
    // Page 1's button starts as the chosen one, to agree with the page and the dot that start
    // active. front() needs at least one page.
    room->pageSelect->AutoInteractable(room->pageSelectButtons.front().get());
    for (int i = 0; i < paths::kTracks; ++i) {
        // Both lists are filled in track order, so the index captured by the click handler fits
        // either of them.
        room->bgmlist.push_back(TrackName(i));
        room->titlelist.push_back(TrackTitle(i));
        const std::string button = paths::TrackButton(i);
        bind.Object(button)->AddComponent<MyImageSpriteChangeButtonEvent>()->ON =
            bind.Object(button + "/" + paths::kTrackGlow);
        auto* check = bind.Object(button + "/Text")->AddComponent<MusicRoom_AlreadyReadCheck>();
        // The same name as in bgmlist, so the caption and the playback refer to one track.
        check->filename = TrackName(i);
        check->showtext = TrackTitle(i);
        check->hidetext = L("LockedTrack");
        bind.Get<engine::Button>(button)->onClick.AddListener([self, i] {
            if (!self) return;
            // PlayBGM receives just a file name, so the track number has to be handed over
            // separately, before playback starts.
            self->SetBGMNo(i);
            self->PlayBGM(self->bgmlist[i]);
        });
    }
    FirstSelection::On(room->gameObject(), {bind.root()});
}

}  // namespace

namespace album {
// Build has internal linkage, so this call is how the scene manager gets hold of it.
void RegisterMusicRoomScene() { engine::SceneManager::Register(paths::kScene, Build); }
}  // namespace album
