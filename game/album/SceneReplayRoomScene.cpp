// The scene replay room: the character heading on top, the entry grid of
// two columns of nine below it, and the page arrows at the sides.
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/ChangePageButtonEvent.h"
#include "game/album/Extra.h"
#include "game/album/SceneReplayRoom.h"
#include "game/album/SceneReplayRoomPaths.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"

namespace {

namespace eui = engine::ui;
namespace paths = replay_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;

// The heading and nine rows fit between the kept header and footer.
constexpr float kEntryW = 760, kEntryH = 62, kRowStep = 70, kHeadingH = 70, kGridTop = 80;
// Eight steps and one last row: 8 * 70 + 62 = 622. The gap after the ninth row is not counted.
constexpr float kGridH = 8 * kRowStep + kEntryH;
using screens::bars::Below;

// All the headings lie in the same place and only one is active at a time; AddCharaPage switches
// them.
eui::Node Headings() {
    eui::Node holder{.name = "Headings", .place = At({200, Below(0)}, {1520, kHeadingH})};
    for (int page = 0; page < paths::kCharaPages; ++page) {
        // The node's name counts from 0, like charaPage, but the caption asks for the character's
        // number, which counts from 1.
        eui::Node heading = Box("Chara" + std::to_string(page), {eui::Anchor::Fill}, kPanel,
                                {Label("Text", {eui::Anchor::Fill}, album_widgets::CharacterTabCaption(page + 1), 44,
                                       kAccent, TextAnchor::MiddleCenter)});
        // Must agree with the room's starting charaPage of 0, since AddCharaPage turns off only
        // the page it leaves.
        heading.active = page == 0;
        holder.children.push_back(std::move(heading));
    }
    return holder;
}

// The width is two columns and the gap between them: 2 * 760 + 40 = 1560.
eui::Node Grid() {
    eui::Node grid{.name = "Grid", .place = At({180, Below(kGridTop)}, {2 * kEntryW + 40, kGridH})};
    for (int i = 0; i < SceneReplayRoom::kButtons; ++i) {
        // The numbers run down the left column first and then down the right. Entry 11 sits at x =
        // 800 and y = -140, the third row on the right. TurnPage counts on the same nine rows when
        // it moves the selection across.
        const float x = i < 9 ? 0 : kEntryW + 40;
        const float y = -static_cast<float>(i % 9) * kRowStep;
        grid.children.push_back(TextButton(paths::ButtonName(i), At({x, y}, {kEntryW, kEntryH}), "", kRow, 32));
    }
    return grid;
}

eui::Node Arrow(const char* name, float x, const char* glyph) {
    // Centres the arrow on the grid: the middle is at 80 + 311 = 391, and taking off half the
    // arrow's height, 90, gives a top of 301.
    return TextButton(name, At({x, Below(kGridTop + kGridH / 2 - 90)}, {100, 180}), glyph, kPanel, 60, kAccent);
}

// Makes the widgets, then hands them to the room component in index order, and last connects the
// arrows and the first selection.
void Build(engine::Scene& scene) {
    engine::BuildScope scope;
    engine::GameObject* canvas =
        eui::Build(ScreenCanvas(paths::kCanvas, {Headings(), Grid(), Arrow("pageL", 50, "<"), Arrow("pageR", 1770, ">"),
                                                 album::ExtrasBackButton(At({1730, Below(0)}, {180, kHeadingH}))}),
                   scene);
    const album_widgets::ScreenBinder bind(canvas);
    album::WireExtrasBack(canvas);
    auto* room = scene.CreateRoot("SceneReplayRoom")->AddComponent<SceneReplayRoom>();
    for (int page = 0; page < paths::kCharaPages; ++page) {
        // Awake loads its lists from these paths, so they must be in place before it runs. Path
        // and heading are added in the same turn and so share the page's index.
        room->replaylistpath.push_back(paths::ListPath(page));
        room->charaPageObject.push_back(bind.Object(paths::Heading(page)));
    }
    for (int i = 0; i < SceneReplayRoom::kButtons; ++i) {
        // Both results are added without a test, so the index stays that of the entry even if one
        // is missing; FillPage skips a null button and leaves a null caption alone.
        room->buttons.push_back(bind.Get<engine::Button>(paths::Button(i)));
        room->buttonTexts.push_back(bind.Get<engine::Text>(paths::Button(i) + "/Text"));
        // Left on the left column goes back a page, right on the right column on.
        if (engine::GameObject* entry = bind.Object(paths::Button(i))) {
            auto* turn = entry->AddComponent<ChangePageButtonEvent>();
            turn->sceneReplayRoom = room;
            // The first nine entries are the left column, so each entry turns pages in exactly one
            // direction.
            turn->isLeft = i < SceneReplayRoom::kButtons / 2;
            turn->isRight = !turn->isLeft;
        }
    }
    room->pageL = bind.Object(paths::kPageL);
    room->pageR = bind.Object(paths::kPageR);
    // The listeners hold a Ref and test it, so a press after the room is gone does nothing.
    engine::Ref<SceneReplayRoom> self = room;
    // The arrows test the bounds before they turn.
    if (auto* left = bind.Get<engine::Button>(paths::kPageL))
        left->onClick.AddListener([self] {
            if (self && self->GetScenarioPage() > 0) self->AddScenarioPage(-1);
        });
    if (auto* right = bind.Get<engine::Button>(paths::kPageR))
        right->onClick.AddListener([self] {
            // The last page is asked for at each press, because it changes with the character's
            // list.
            if (self && self->GetScenarioPage() < self->GetScenarioPageMax()) self->AddScenarioPage(1);
        });
    // front() needs a button in the list, which the loop above has provided. The canvas is given
    // as the second candidate.
    FirstSelection::On(room->gameObject(), {room->buttons.front().get(), canvas});
}

}  // namespace

namespace album {

// Only stores the builder under the scene's name; no widget is made until the scene is built.
void RegisterSceneReplayRoomScene() { engine::SceneManager::Register(paths::kScene, Build); }

}  // namespace album
