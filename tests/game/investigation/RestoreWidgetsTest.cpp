// A quick load or a backlog rewind at every block of the sample investigation
// scene brings back what visible play showed there (text, stage, state and
// every widget on screen), and the scene then plays on to its end by taps
// or by keys alone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "DemoStory.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVModePanel.h"
#include "game/story/BackLog.h"

namespace {

namespace paths = adv_paths;
using investigation_test::Observe;

// The fixture has a method with this same name, which hides the enum inside the class. That is why
// parameters there are spelled "enum Press"; a plain "Press" would name the method.
enum class Press { Taps, Keys };
enum class Restore { QuickLoad, Rewind };

// The detours a play takes, each once, and the answer to the question.
struct Route {
    const char* name;
    bool box = false, stairs = false, leaveEquipOnce = false;
    int answer = -1;  // a choice by index, or -1: present the grapple
    // Compared with the number of recorded points before anything is restored, so a route that
    // skips or gains a block fails there. The plain Route{} used after a restore leaves it at 0
    // and is not checked.
    size_t blocks = 0;  // the blocks the play shows
};

// The first row takes the box, the stairs and one early exit from the equip window, answers with
// choice 0 and shows 7 blocks. The second takes no detour, presents the item and shows 3.
const Route kRoutes[] = {
    {"Detours", true, true, true, 0, 7},
    {"Present", false, false, false, -1, 3},
    {"SecondQuestion", false, false, false, 1, 4},
};

// A play alternates between two states: a block waiting to be read, which PlayOn hands to its
// callback and then advances, and a widget waiting for the player, which Act presses. The
// parameters pick the route, the way back to a block, and the input used after the restore.
class RestoreWidgets : public investigation_test::DemoStoryTest,
                       public ::testing::WithParamInterface<std::tuple<Route, Restore, Press>> {
protected:
    void SetUp() override {
        DemoStoryTest::SetUp();
        MyDialog::RegisterTemplate();
        engine::GameObject* root = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        // The dialog is made once per test and FileManager keeps a static pointer to it, so it has
        // to survive scene changes.
        engine::DontDestroyOnLoad(root);
        FileManager::myDialog = root->GetComponent<MyDialog>();
    }

    ADVManagerEx* Ex() const { return adv->gameObject()->GetComponent<ADVManagerEx>(); }
    static engine::GameObject* Child(const std::string& path, int index) {
        engine::GameObject* parent = Live(path);
        if (!parent) return nullptr;
        int i = 0;
        // The index counts only children that are active and not marked for destruction, because
        // i++ is reached after both checks pass. With children hidden, A, B, index 1 gives B. Too
        // few children, like a missing parent, give nullptr.
        for (auto* c : parent->transform()->children())
            if (!c->gameObject()->IsDestroyRequested() && c->gameObject()->activeSelf() && i++ == index)
                return c->gameObject();
        return nullptr;
    }
    static engine::GameObject* Choice(int index) {
        return Child(std::string(paths::kSelect) + "/ADVChoiceWithChara/" + paths::kChoiceList, index);
    }

    void Press(enum Press how, engine::GameObject* go) {
        // A null object is a fatal failure, but the assertion returns from this method only. Act
        // still goes on to its next press, and PlayOn stops at its HasFatalFailure check.
        ASSERT_NE(go, nullptr);
        if (how == Press::Taps)
            driver.Tap(go);
        else
            KeyTo(go);
        driver.Step(1);
    }
    bool Waiting() const { return adv->messagewait && adv->messagewait->activeSelf() && !adv->inputDisable; }

    // One thing a player does on what the screen shows; false when nothing
    // asks for the player yet.
    bool Act(enum Press how, Route& route) {
        using std::string;
        // The branches below are a priority list and one call takes only the first that matches.
        // Widgets in front must stay ahead of the choices and the touch layer, which can be live
        // at the same time.
        const string touch = string(paths::kTouchLayer) + "/ADVTouchArea_";
        const string equip = string(paths::kEquipWindow) + "/", list = string(paths::kItemListWindow) + "/";
        if (Live(string(paths::kPopup) + "/" + ADVModeStart::kTemplate)) return false;  // the banner goes first
        if (engine::GameObject* popup = Live(string(paths::kPopup) + "/PopupItemGet")) {
            Press(how, popup);
        } else if (ADVManagerEx* ex = Ex(); ex && ex->tutorialGuide) {
            Press(how, ex->tutorialGuide->imageUnmask->gameObject());
        } else if (Live(equip + paths::kListPrefix + "1") && Icon(equip + paths::kListPrefix + "1", 1)) {
            // The branch needs an icon at index 1, so the row holds at least the two icons picked
            // here before the craft button is pressed.
            Press(how, Icon(equip + paths::kListPrefix + "1", 0));
            Press(how, Icon(equip + paths::kListPrefix + "1", 1));
            Press(how, Live(equip + paths::kListPrefix + "1/" + paths::kCraftDo));
        } else if (Live(equip + paths::kListPrefix + "0") && Icon(equip + paths::kListPrefix + "0", 0)) {
            // The exchange reads the flag and clears it in one go: the first visit closes the
            // window without equipping, and the next one equips.
            if (std::exchange(route.leaveEquipOnce, false)) {
                Press(how, Live(equip + paths::kWindowClose));
            } else {
                Press(how, Icon(equip + paths::kListPrefix + "0", 0));
                Press(how, Live(equip + paths::kListPrefix + "0/" + paths::kEquipDo));
            }
        } else if (Live(list + paths::kWindowAttack)) {
            // Each object is looked up only when its own press is made, so the icon is searched
            // for after the tab has been switched and a frame has passed.
            Press(how, Live(list + paths::kTabPrefix + "1"));
            Press(how, Icon(list + paths::kListPrefix + "1", 0));
            Press(how, Live(list + paths::kWindowAttack));
        } else if (Live(list + paths::kWindowClose)) {
            Press(how, Live(list + paths::kWindowClose));
        } else if (Choice(0)) {
            driver.StepSeconds(0.6);
            // A negative answer opens the item list instead of picking a choice. A later call then
            // finds the attack button there and presents the item.
            Press(how, route.answer < 0 ? Live(string(paths::kSelect) + "/ADVChoiceWithChara/" + paths::kChoiceShowItem)
                                        : Choice(route.answer));
        } else if (Live(paths::kTouchLayer)) {
            // The picture of an open pickup window comes first, then the detours, then the desk,
            // and the left arrow last. A detour flag is spent at its first lookup, so the box and
            // the stairs are each tried once.
            engine::GameObject* go = Live(touch + "ADVPickupImageImage");
            if (!go && route.box) go = Live(touch + "box"), route.box = false;
            if (!go && route.stairs)
                go = Live(string(paths::kTouchLayer) + "/ADVMoveButton_Right"), route.stairs = false;
            if (!go) go = Live(touch + "desk");
            if (!go) go = Live(string(paths::kTouchLayer) + "/ADVMoveButton_Left");
            if (!go) return false;
            driver.Step(2);
            Press(how, go);
        } else {
            return false;
        }
        return true;
    }

    // Plays to the end of the scene; atBlock runs at each block shown and
    // stops the play where it returns false.
    void PlayOn(enum Press how, Route route, const std::function<bool()>& atBlock) {
        // The route is a copy, so Act can spend its flags without changing the caller's. A turn is
        // one block, one action or five idle frames, and the limit of 400 turns a stuck scene into
        // a failure instead of an endless loop.
        for (int turns = 0; turns < 400 && !Ended(); ++turns) {
            if (Waiting()) {
                // The callback runs before the block is advanced, so it sees the block as shown.
                // Returning false leaves the scene waiting on that block and skips the check for
                // the end.
                if (!atBlock()) return;
                if (how == Press::Taps)
                    Advance();
                else
                    ReadOn();
                continue;
            }
            if (!Act(how, route)) driver.Step(5);
            if (HasFatalFailure()) return;
        }
        EXPECT_TRUE(Ended()) << "the scene did not end:" << Recent();
    }
};

TEST_P(RestoreWidgets, EveryBlockComesBackAsPlayShowedItAndPlaysOn) {
    const auto [route, restore, press] = GetParam();
    auto text = investigation_test::DemoText();
    ASSERT_TRUE(text);
    auto start = [&] {
        Play(*text, "investigation_demo.txt");
        engine::EventSystem::current->gameObject()->AddComponent<SelectionKeeper>();
    };
    start();
    std::vector<Point> points;
    PlayOn(Press::Taps, route, [&] {
        // The position, choices and read state are statics that move on with the play, so they are
        // copied at the block together with what the screen shows.
        points.push_back({ADVManager::saveloadline, ADVManager::loadblock,
                          ADVManager::routeChoices[ADVManager::scenario], ADVManager::AlreadyRead,
                          Observe(adv, Ex(), Shown())});
        return true;
    });
    ASSERT_FALSE(HasFatalFailure());
    // Without this count, a play that recorded nothing would skip the loop below and pass.
    ASSERT_EQ(points.size(), route.blocks);
    for (const Point& p : points) {
        SCOPED_TRACE("block " + std::to_string(p.block));
        // This static would otherwise still hold what the previous play left when it ended.
        story::StoryExit::nextScene.clear();
        if (restore == Restore::Rewind) {
            // The backlog holds the story's blocks until it ends: the same
            // play again, rewound from its last block.
            start();
            size_t shown = 0;
            // With 7 points the callback returns true for blocks 1 to 6 and false at the seventh,
            // so the play halts on its last block with the backlog still filled.
            PlayOn(Press::Taps, route, [&] { return ++shown < points.size(); });
            ASSERT_FALSE(HasFatalFailure());
        }
        // Taken before the restore, because the old screen may already be waiting on a block. Only
        // a higher count shows that the stage was built anew, and the wait for a block is
        // meaningful after that.
        const int rebuilds = stage->rebuilds;
        if (restore == Restore::QuickLoad)
            QuickLoad(p);
        else
            story::LoadBackScene(*adv, p.line, p.block, ADVManager::scenario);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 300));
        ASSERT_TRUE(driver.StepUntil([&] { return Waiting(); }, 2000));
        EXPECT_EQ(Observe(adv, Ex(), Shown()), p.seen);
        // On from there the straight way, whatever detours play took before.
        PlayOn(press, Route{}, [] { return true; });
        ASSERT_FALSE(HasFatalFailure());
    }
}

// GoogleTest needs unique names made of letters, digits and underscores; the parts join to names
// such as DetoursQuickLoadTaps.
std::string Name(const ::testing::TestParamInfo<std::tuple<Route, Restore, Press>>& info) {
    const auto& [route, restore, press] = info.param;
    return std::string(route.name) + (restore == Restore::QuickLoad ? "QuickLoad" : "Rewind") +
           (press == Press::Taps ? "Taps" : "Keys");
}

// Three routes, two ways to restore and two kinds of input make 12 tests.
INSTANTIATE_TEST_SUITE_P(Demo, RestoreWidgets,
                         ::testing::Combine(::testing::ValuesIn(kRoutes),
                                            ::testing::Values(Restore::QuickLoad, Restore::Rewind),
                                            ::testing::Values(Press::Taps, Press::Keys)),
                         Name);

}  // namespace
