// The sample investigation scenario played in the story scene by taps: the
// story hands each investigation line to its host, waits while it runs and
// continues at the label it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "DemoStory.h"
#include "engine/core/Paths.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ExtensionSnapshot.h"
#include "game/investigation/InvestigationHost.h"
#include "game/investigation/TutorialGuide.h"
#include "tests/game/story/StoryTestSupport.h"

namespace {

using investigation_test::Observe;
using investigation_test::Picture;

std::string Frame(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/investigation-frames/" + name; }
std::string Golden(const std::string& name) {
    return std::string(VELQ_SOURCE_DIR) + "/tests/game/investigation/golden/" + name;
}

class InvestigationStory : public investigation_test::DemoStoryTest {
protected:
    void Shot(const std::string& name) {
        auto c = driver.CompareFrame(Frame(name), Golden(name));
        EXPECT_TRUE(c.same) << c.message << " " << c.diffPath;
        EXPECT_EQ(StoryButtonsCovered(), "") << name;
    }

    // The texts and the button of the craft page that lie over one another.
    static std::string CraftPartsOverlapping() {
        using namespace adv_paths;
        const std::string page = std::string(kEquipWindow) + "/Panel/List1/";
        const std::string left = std::string(kCraftLeft) + "/" + kSlotTitle,
                          right = std::string(kCraftRight) + "/" + kSlotTitle;
        const std::vector<std::string> parts = {kDescTitle, left, right, kDescText, kCraftDo};
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                engine::GameObject* a = Live(page + parts[i]);
                engine::GameObject* b = Live(page + parts[j]);
                if (!a || !b) return "missing " + parts[i] + " or " + parts[j];
                if (Overlap(ScreenRect(a), ScreenRect(b))) out += parts[i] + ">" + parts[j] + " ";
            }
        return out;
    }
    // The extension's widgets that stay up beside the story (mode panel, HP
    // bar, place control, bag and equipment buttons) that lie over one of the
    // story's buttons, as "widget>button" lines.
    static std::string StoryButtonsCovered() {
        static const std::set<std::string> fixed = {ADVModePanel::kTemplate, ADVHpBar::kTemplate,
                                                    adv_paths::kMoveSelect, adv_paths::kItemListButton,
                                                    adv_paths::kEquipButton};
        std::vector<engine::GameObject*> widgets, buttons;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
            const bool ours = root->name == adv_paths::kCanvas;
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                engine::GameObject* go = t->gameObject();
                if (!go->activeInHierarchy() || go->IsDestroyRequested()) return;
                if (ours && fixed.count(go->name)) widgets.push_back(go);
                auto* b = go->GetComponent<engine::Button>();
                if (!ours && b && b->enabled() && b->IsInteractable()) buttons.push_back(go);
            });
        }
        std::string out;
        for (engine::GameObject* w : widgets)
            for (engine::GameObject* b : buttons)
                if (Overlap(ScreenRect(w), ScreenRect(b))) out += w->name + ">" + b->name + " ";
        return out;
    }

    // The sample scenario by taps to its end; atBlock runs at each block it waits on.
    void PlayDemo(bool shots, const std::function<void()>& atBlock) {
        auto text = investigation_test::DemoText();
        ASSERT_TRUE(text);
        Play(*text, "investigation_demo.txt");
        ASSERT_TRUE(StepUntilWaiting());
        atBlock();
        Advance();
        ex = adv->gameObject()->GetComponent<ADVManagerEx>();
        ASSERT_NE(ex, nullptr);
        ASSERT_TRUE(driver.StepUntil([&] { return ex->tutorialGuide.get() != nullptr; }, 300));
        // The guide points at the control it introduces, shown while it is up.
        driver.Step(1);
        engine::GameObject* bag = Live(adv_paths::kItemListButton);
        ASSERT_NE(bag, nullptr);
        const engine::Rect hole = ScreenRect(ex->tutorialGuide->imageUnmask->gameObject()), button = ScreenRect(bag);
        EXPECT_TRUE(hole.x <= button.x && hole.y <= button.y && button.xMax() <= hole.xMax() &&
                    button.yMax() <= hole.yMax())
            << hole.x << "," << hole.y << " " << button.x << "," << button.y;
        if (shots) Shot("guide.png");
        driver.Tap(ex->tutorialGuide->gameObject());  // a guide that waits only: a tap anywhere

        // Search: the desk opens the pickup window, its picture leads to the hook.
        driver.StepSeconds(2.5);  // the mode banner has gone
        TapWhenThere(std::string(adv_paths::kTouchLayer) + "/ADVTouchArea_desk");
        TapWhenThere(std::string(adv_paths::kTouchLayer) + "/ADVTouchArea_ADVPickupImageImage");
        TapWhenThere(std::string(adv_paths::kPopup) + "/PopupItemGet");
        ASSERT_TRUE(StepUntilWaiting());
        EXPECT_EQ(Shown(), "ロープとかぎ、組み合わせられないかな。");
        atBlock();
        Advance();

        // Craft: rope and hook into the grapple.
        const std::string equip = std::string(adv_paths::kEquipWindow) + "/" + adv_paths::kListPrefix;
        ASSERT_TRUE(driver.StepUntil([&] { return Icon(equip + "1", 1) != nullptr; }, 300));
        driver.Step(2);
        TapIcon(equip + "1", 0);
        TapIcon(equip + "1", 1);
        if (shots) Shot("craft.png");
        EXPECT_EQ(CraftPartsOverlapping(), "");
        driver.Tap(Live(std::string(adv_paths::kEquipWindow) + "/Panel/List1/" + adv_paths::kCraftDo));
        TapWhenThere(std::string(adv_paths::kPopup) + "/PopupItemGet");

        // Equip the grapple: the condition takes the story to the questions.
        ASSERT_TRUE(driver.StepUntil([&] { return Live(adv_paths::kEquipWindow) && Icon(equip + "0", 0); }, 300));
        driver.Step(1);
        TapIcon(equip + "0", 0);
        EXPECT_EQ(Icon(equip + "0", 1), nullptr);  // rope and hook were used up
        driver.Tap(Live(std::string(adv_paths::kEquipWindow) + "/Panel/List0/" + adv_paths::kEquipDo));
        EXPECT_EQ(ex->GetEquipItemId(), "grapple");

        // The question put to the character; the grapple is presented instead.
        const std::string window = std::string(adv_paths::kSelect) + "/ADVChoiceWithChara";
        ASSERT_TRUE(driver.StepUntil([&] { return Live(window) != nullptr; }, 300));
        driver.StepSeconds(2.5);  // the mode banner has gone
        if (shots) Shot("choice_with_chara.png");
        // The character stands on the screen's lower edge, not in mid-air over the message window.
        engine::RectTransform* body = nullptr;
        for (engine::RectTransform* made : Live(window + "/" + adv_paths::kChoiceMask)->transform()->children())
            if (engine::RectTransform* base = made->Find("base"); base && !body) body = base;
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(ScreenRect(body->gameObject()).y, 0, 1);
        driver.Tap(Live(window + "/" + adv_paths::kChoiceShowItem));
        driver.Step(1);
        const std::string list = std::string(adv_paths::kItemListWindow) + "/" + adv_paths::kListPrefix;
        driver.Tap(Live(std::string(adv_paths::kItemListWindow) + "/Panel/Tab1"));
        driver.Step(1);
        TapIcon(list + "1", 0);
        if (shots) Shot("item_window.png");
        driver.Tap(Live(std::string(adv_paths::kItemListWindow) + "/" + adv_paths::kWindowAttack));
        EXPECT_EQ(ex->GetDicValue("_attackItemId"), "grapple");

        // The right entry: the character cards, then the end.
        TapWhenThere(std::string(adv_paths::kItemListWindow) + "/" + adv_paths::kWindowClose);
        ASSERT_TRUE(StepUntilWaiting(3000));
        EXPECT_EQ(Shown(), "これで窓まで届くね。");
        EXPECT_EQ(ex->GetDicValue("solved"), "1");
        EXPECT_EQ(Live(window), nullptr);
        atBlock();
        Advance();
        EXPECT_TRUE(driver.StepUntil([&] { return Ended(); }, 600));
    }
};

TEST_F(InvestigationStory, DemoPlaysToTheEndByTaps) {
    PlayDemo(true, [] {});
}

// A player with only a keyboard: the arrow keys move the selection, Return
// confirms, from the guide through the search, the craft, the equipment and
// the question to the end, presenting the grapple as the taps do.
class InvestigationByKeys : public InvestigationStory {};

TEST_F(InvestigationByKeys, DemoPlaysToTheEndByKeys) {
    namespace paths = adv_paths;
    auto text = investigation_test::DemoText();
    ASSERT_TRUE(text);
    Play(*text, "investigation_demo.txt");
    // As at the program's start-up: a selection lost (a tab pressed turns
    // itself off) goes to the open window's first control.
    engine::EventSystem::current->gameObject()->AddComponent<SelectionKeeper>();
    ASSERT_TRUE(StepUntilWaiting());
    ReadOn();
    ex = adv->gameObject()->GetComponent<ADVManagerEx>();
    ASSERT_NE(ex, nullptr);
    ASSERT_TRUE(driver.StepUntil([&] { return ex->tutorialGuide.get() != nullptr; }, 300));
    driver.Step(1);
    KeyTo(ex->tutorialGuide->imageUnmask->gameObject());

    // The search: the box first (it is selected), back to the wait, then the desk and its letter.
    driver.StepSeconds(2.5);
    const std::string touch = std::string(paths::kTouchLayer) + "/";
    KeyToWhenThere(touch + "ADVTouchArea_box");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "空き箱だね。");
    ReadOn();
    KeyToWhenThere(touch + "ADVTouchArea_desk");
    KeyToWhenThere(touch + "ADVTouchArea_ADVPickupImageImage");
    KeyToWhenThere(std::string(paths::kPopup) + "/PopupItemGet");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "ロープとかぎ、組み合わせられないかな。");
    ReadOn();

    // The craft: rope, hook, then the craft button.
    const std::string equip = std::string(paths::kEquipWindow) + "/" + paths::kListPrefix;
    ASSERT_TRUE(driver.StepUntil([&] { return Icon(equip + "1", 1) != nullptr; }, 300));
    driver.Step(2);
    KeyTo(Icon(equip + "1", 0));
    KeyTo(Icon(equip + "1", 1));
    KeyTo(Live(std::string(paths::kEquipWindow) + "/Panel/List1/" + paths::kCraftDo));
    KeyToWhenThere(std::string(paths::kPopup) + "/PopupItemGet");

    // The grapple equipped.
    ASSERT_TRUE(driver.StepUntil([&] { return Live(paths::kEquipWindow) && Icon(equip + "0", 0); }, 300));
    driver.Step(1);
    KeyTo(Icon(equip + "0", 0));
    KeyTo(Live(std::string(paths::kEquipWindow) + "/Panel/List0/" + paths::kEquipDo));
    EXPECT_EQ(ex->GetEquipItemId(), "grapple");

    // The question: the present button, the item tab, the grapple, present.
    const std::string window = std::string(paths::kSelect) + "/ADVChoiceWithChara";
    ASSERT_TRUE(driver.StepUntil([&] { return Live(window) != nullptr; }, 300));
    driver.StepSeconds(2.5);
    KeyTo(Live(window + "/" + paths::kChoiceShowItem));
    driver.Step(1);
    KeyTo(Live(std::string(paths::kItemListWindow) + "/Panel/Tab1"));
    driver.Step(1);
    KeyTo(Icon(std::string(paths::kItemListWindow) + "/" + paths::kListPrefix + "1", 0));
    KeyTo(Live(std::string(paths::kItemListWindow) + "/" + paths::kWindowAttack));
    EXPECT_EQ(ex->GetDicValue("_attackItemId"), "grapple");

    // The character cards, closed; then the end.
    KeyToWhenThere(std::string(paths::kItemListWindow) + "/" + paths::kWindowClose);
    ASSERT_TRUE(StepUntilWaiting(3000));
    EXPECT_EQ(Shown(), "これで窓まで届くね。");
    EXPECT_EQ(ex->GetDicValue("solved"), "1");
    ReadOn();
    EXPECT_TRUE(driver.StepUntil([&] { return Ended(); }, 600));
}

// Quick saved at every block and loaded again: the text, the stage and the
// investigation state are what visible play had there, so the conditions
// and crafts after the point take the branches play took.
TEST_F(InvestigationStory, QuickLoadAtEveryBlockGivesWhatPlayHadThere) {
    MyDialog::RegisterTemplate();
    engine::GameObject* root = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
    engine::DontDestroyOnLoad(root);
    FileManager::myDialog = root->GetComponent<MyDialog>();
    std::vector<Point> points;
    PlayDemo(false, [&] {
        points.push_back({ADVManager::saveloadline, ADVManager::loadblock,
                          ADVManager::routeChoices[ADVManager::scenario], ADVManager::AlreadyRead,
                          Observe(adv, adv->gameObject()->GetComponent<ADVManagerEx>(), Shown())});
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(points.size(), 3u);
    story::StoryExit::nextScene.clear();
    for (const Point& p : points) {
        SCOPED_TRACE("block " + std::to_string(p.block));
        const int rebuilds = stage->rebuilds;
        QuickLoad(p);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 300));
        ASSERT_TRUE(driver.StepUntil([&] { return adv->messagewait->activeSelf() && !adv->inputDisable; }, 2000));
        EXPECT_EQ(Observe(adv, adv->gameObject()->GetComponent<ADVManagerEx>(), Shown()), p.seen);
    }
}

}  // namespace
