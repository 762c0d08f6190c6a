// The character choice screen: six character cards in two rows of three,
// each named from the character records when they are at hand.
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/album/SeasonSelect.h"
#include "game/album/SelectCharacter.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/CardPicture.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/flow/ChangeScene.h"

namespace {

namespace eui = engine::ui;
namespace paths = select_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;
using screens::bars::Below;

// Indexed by the card's position from 0, so it needs at least kCharacters entries.
constexpr Color kCardTints[] = {{0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f}, {0.45f, 0.70f, 0.48f},
                                {0.70f, 0.56f, 0.82f}, {0.85f, 0.68f, 0.35f}, {0.42f, 0.70f, 0.76f}};

std::string L(const std::string& key) { return screens::LabelFrom(hub_paths::kLabels, key); }

// A record with an empty first name counts as missing. The numbered label stands in, so card 3
// gets the label with "[num]" replaced by "3".
std::string CardName(int no) {
    if (const auto* c = VELQMainSystem::GetCharacterData(no); c && !c->firstName.empty())
        return c->lastName + " " + c->firstName;
    return SystemTextManager::TextReplace(L("Character"), "[num]", {std::to_string(no)});
}

// Only describes the screen as nodes. Build turns them into objects and attaches the behaviour,
// finding the widgets again by the same path names.
eui::Node Tree() {
    std::vector<eui::Node> children = {
        Label("Title", At({100, Below(0)}, {1300, 64}), L("Title_SelectCharacter"), 42, kAccent),
        TextButton(paths::kCharaListButton, At({1420, Below(0)}, {400, 64}), album::RoadLabel("CharaListTitle"),
                   kButton, 32)};
    // Two rows between the header and the footer, which stay up once a character was chosen.
    constexpr float kW = 520, kH = 300, kGap = 60;
    // Centres three cards and two gaps: 1920 - 1560 - 120 leaves 240, so the left margin is 120
    // and the columns start at 120, 700 and 1280.
    constexpr float kLeft = (1920 - 3 * kW - 2 * kGap) / 2;
    for (int i = 0; i < paths::kCharacters; ++i) {
        const float x = kLeft + static_cast<float>(i % 3) * (kW + kGap);
        // The integer division gives the row and the remainder above gives the column. Card index
        // 4 is in column 1 and row 1, so x is 700 and the offset below the header is 74 + 320 =
        // 394.
        const float y = Below(74 + static_cast<float>(i / 3) * (kH + 20));
        eui::Node card = TextButton(paths::CharaButton(i + 1), At({x, y}, {kW, kH}), "", kCardTints[i], 44, kText);
        // The first child is the caption TextButton made. It is moved under the portrait and given
        // its text here, before the portrait is added behind it in the list.
        card.children[0].place = At({0, -220}, {kW, 76});
        card.children[0].text->text = CardName(i + 1);
        // Centred in the card: 180 on each side of a width of 160. It takes no raycasts, so a
        // press on the picture reaches the button.
        card.children.push_back({.name = "Portrait",
                                 .place = At({kW / 2 - 80, -16}, {160, 200}),
                                 .image = eui::ImageSpec{.raycast = false, .sprite = screens::CardPicture(i + 1)}});
        children.push_back(std::move(card));
    }
    return ScreenCanvas(paths::kCanvas, std::move(children));
}

// The widgets are built first, since the binder finds the buttons by path when the focus and the
// listeners are set.
void Build(engine::Scene& scene) {
    const eui::Binder bind(eui::Build(Tree(), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* screen = scene.CreateRoot("SelectCharacter")->AddComponent<SelectCharacter>();
    screen->changeSceneAsync = change;
    screen->prefabSeasonSelectDialog = paths::kSeasonTemplate;
    // The listeners hold this reference and test it at the press, so a press after the component
    // is gone does nothing.
    engine::Ref<SelectCharacter> self = screen;
    // A pad or key player starts on the first character.
    screen->gameObject()->AddComponent<SetFocusButton>()->startfocus = bind.Get<engine::Button>(paths::CharaButton(1));
    // The list's object loads it when it is made, as the scene data would make it.
    engine::Scene* own = &scene;
    // A second press while the object is still there makes no second one, so the scene change is
    // not started twice.
    bind.Get<engine::Button>(paths::kCharaListButton)->onClick.AddListener([own] {
        if (!engine::GameObject::Find("ToCharaList")) own->CreateRoot("ToCharaList")->AddComponent<ChangeScene>();
    });
    // Counts from 1, as the button names do. The number is copied into each listener, so every
    // button passes on its own.
    for (int no = 1; no <= paths::kCharacters; ++no) {
        MarkPictureSlot(bind.Object(paths::CharaButton(no) + "/Portrait"));
        if (auto* b = bind.Get<engine::Button>(paths::CharaButton(no)))
            b->onClick.AddListener([self, no] {
                if (self) self->SetSelectCharacter(no);
            });
    }
}

}  // namespace

namespace album {

// The season template is registered along with the scene, so the coroutine can load it by path
// once the screen runs. Build itself is only handed over here and runs when the scene is made.
void RegisterSelectCharacterScene() {
    RegisterSeasonDialogTemplate();
    engine::SceneManager::Register(paths::kScene, Build);
}

}  // namespace album
