// The login-bonus screen: today's bonus on the left, the following days on
// the right, the video offer and the way back below.
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/LoginBonusManager.h"
#include "game/economy/LoginBonusPaths.h"
#include "game/economy/SceneBack.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = economy::loginbonus_paths;
namespace ui = engine::ui;

namespace economy {
namespace {

// Plain ground colour shared by the picture boxes of today's bonus, the coming days and the
// reward.
constexpr Color kPictureGround{0.85f, 0.87f, 0.92f};

// Places slot i in a grid of three columns, with steps of 305 both ways. Slot 4 is column 1, row
// 1, so it sits at x 330, y -395. The last column ends at 915 and the second row at 685, which
// just fits the 940 by 700 box; a third row would not.
ui::Node Slot(int i) {
    const float x = 25.0f + static_cast<float>(i % 3) * 305.0f, y = -90.0f - static_cast<float>(i / 3) * 305.0f;
    return Box("Slot" + std::to_string(i), At({x, y}, {280, 290}), kRow,
               {Label("Day", At({0, -10}, {280, 50}), "", 30, kDimText, TextAnchor::MiddleCenter),
                Box("Image", At({65, -65}, {150, 150}), kPictureGround),
                Label("Count", At({0, -225}, {280, 55}), "", 36, kAccent, TextAnchor::MiddleCenter)});
}

// Describes the screen without creating it. Node names must agree with loginbonus_paths, because
// BuildLoginBonus looks the widgets up by those paths.
ui::Node Tree() {
    std::vector<ui::Node> slots = {
        Label("Heading", At({0, -20}, {940, 60}), Caption("LoginBonusComing"), 36, kText, TextAnchor::MiddleCenter)};
    // The heading is already in the list, so slot i is child i + 1. Lookups go by name and are not
    // affected.
    for (int i = 0; i < paths::kSlotCount; ++i) slots.push_back(Slot(i));
    ui::Node watched = Modal(
        "WatchedPOP", {900, 720},
        {Label("Title", At({0, -30}, {900, 70}), Caption("LoginBonusWatched"), 40, kAccent, TextAnchor::MiddleCenter),
         Box("Image", At({300, -130}, {300, 300}), kPictureGround),
         Label("Description", At({40, -450}, {820, 90}), "", 34, kText, TextAnchor::MiddleCenter),
         Label("Count", At({40, -540}, {820, 60}), "", 40, kAccent, TextAnchor::MiddleCenter),
         TextButton("CloseButton", At({300, -615}, {300, 85}), Caption("Close"), kButton)});
    // The reward panel starts hidden; LoginBonusManager::AddBonusItem shows it once the present
    // has been granted. It is the last child of the canvas, so it covers the rest.
    watched.active = false;
    return ScreenCanvas(
        paths::kCanvas,
        {Label("Title", At({0, -30}, {1920, 100}), Caption("LoginBonusTitle"), 56, kAccent, TextAnchor::MiddleCenter),
         Box("Today", At({120, -170}, {680, 700}), kPanel,
             {Label("Heading", At({0, -20}, {680, 60}), Caption("LoginBonusToday"), 36, kText,
                    TextAnchor::MiddleCenter),
              Label("Day", At({0, -90}, {680, 60}), "", 40, kAccent, TextAnchor::MiddleCenter),
              Box("Image", At({190, -170}, {300, 300}), kPictureGround),
              Label("Description", At({30, -490}, {620, 110}), "", 34, kText, TextAnchor::MiddleCenter),
              Label("Count", At({30, -600}, {620, 70}), "", 44, kAccent, TextAnchor::MiddleCenter)}),
         Box("Coming", At({860, -170}, {940, 700}), kPanel, std::move(slots)),
         Box("WatchPOP", At({120, -900}, {1100, 140}), kRow,
             {TextButton("GetMore", At({20, -15}, {1060, 110}), Caption("LoginBonusMore"), kAccent, 38, kDarkText)}),
         TextButton("BackButton", At({1500, -900}, {300, 140}), Caption("Back"), kButton, 38), std::move(watched)});
}

}  // namespace

// Builds the widgets, then puts the video script and the manager on one root object and hands the
// manager its references. The manager's Start reads those references to fill the screen, so they
// are set here during the build.
void BuildLoginBonus(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    GameObject* host = scene.CreateRoot("LoginBonus");
    auto* video = host->AddComponent<ShowRewardedVideoScript>();
    auto* m = host->AddComponent<LoginBonusManager>();
    Ref<LoginBonusManager> self = m;
    m->showRewordedVideoScript = video;
    m->watchPOPObj = bind.Object(paths::kWatchPOP);
    m->watchedPOPObj = bind.Object(paths::kWatchedPOP);
    m->todayLoginBonusImage = bind.Get<Image>(paths::kTodayImage);
    m->loginBonusText = bind.Get<Text>(paths::kTodayText);
    m->loginBonusNumText = bind.Get<Text>(paths::kTodayNum);
    m->loginBonusDayText = bind.Get<Text>(paths::kTodayDay);
    // The three lists are filled in step, because the manager uses one index for picture, count
    // and day. Index 0 is the day after the current one, so on day 5 the six slots show days 6 to
    // 11.
    for (int i = 0; i < paths::kSlotCount; ++i) {
        const std::string slot = std::string(paths::kComing) + "/Slot" + std::to_string(i);
        m->sinceTomorrowLoginBonusImage.push_back(bind.Get<Image>(slot + "/Image"));
        MarkPictureSlot(bind.Object(slot + "/Image"));
        m->sinceTomorrowLoginBonusNumText.push_back(bind.Get<Text>(slot + "/Count"));
        m->sinceTomorrowLoginBonusDayText.push_back(bind.Get<Text>(slot + "/Day"));
    }
    // Today's picture and the reward picture get the same mark as the slot pictures in the loop
    // above.
    MarkPictureSlots(bind, {paths::kTodayImage, paths::kRewardImage});
    m->rewardItemImage = bind.Get<Image>(paths::kRewardImage);
    m->rewardText = bind.Get<Text>(paths::kRewardText);
    m->rewardNumText = bind.Get<Text>(paths::kRewardNum);
    m->getMore = bind.Get<Button>(paths::kGetMore);
    // The listener holds a Ref and checks it, so a click after the manager is gone has no effect.
    if (m->getMore)
        m->getMore->onClick.AddListener([self] {
            if (self) self->ShowAds();
        });
    // Closing hides only the reward panel. The offer below was already switched off when the
    // reward was shown, so it does not come back.
    if (auto* close = bind.Get<Button>(paths::kRewardClose)) {
        Ref<GameObject> pop = bind.Object(paths::kWatchedPOP);
        close->onClick.AddListener([pop] {
            if (pop) pop->SetActive(false);
        });
    }
    BindBack(scene, bind.Get<Button>(paths::kBack));
    // A pad or key player starts on the way back.
    host->AddComponent<SetFocusButton>()->startfocus = bind.Get<Button>(paths::kBack);
}

}  // namespace economy
