// The title by keys: the take-over panel holds the selection while it is up
// and gives it back, and a dialog closed by a tap leaves the keys working.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/flow/TakeOver.h"
#include "game/flow/TitlePaths.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::Driver;
namespace paths = flow::title_paths;

// Both cases open the take-over panel on the real title and then look at what the event system has
// selected. One walks the panel with keys and closes it with Return; the other closes it by a tap.
// The helpers turn panel paths into full ones and read the selection without assuming that there
// is one.
std::string OnTitle(const char* path) { return std::string(paths::kCanvas) + "/" + path; }

engine::GameObject* Selected() {
    return engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
}

// Being selected is not enough: the object must also be active with all its parents, enabled and
// interactable for keys to act on it.
bool Usable(const engine::GameObject* go) {
    const auto* s = go ? go->GetComponent<engine::Selectable>() : nullptr;
    return s && go->activeInHierarchy() && s->IsActive() && s->IsInteractable();
}

class TitleKeysTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        Open(TopManager::kSceneName);
        top = Component<TopManager>("TopManager");
        ASSERT_NE(top, nullptr);
    }
    TopManager* top = nullptr;
};

TEST_F(TitleKeysTest, TheTakeOverPanelHoldsTheSelectionWhileUpAndGivesItBack) {
    ASSERT_TRUE(Driver().Tap(OnTitle(paths::kTransferButton)));
    engine::GameObject* panel = top->DataTransferCanvas.get();
    ASSERT_TRUE(panel && panel->activeSelf());
    // Gives the panel time to take the selection before the first key.
    Driver().Step(2);
    bool closeReached = false;
    // The walk mixes directions and pushes past the ends, where a selection would most easily slip
    // to the title behind.
    const engine::KeyCode walk[] = {engine::KeyCode::DownArrow, engine::KeyCode::DownArrow,
                                    engine::KeyCode::DownArrow, engine::KeyCode::RightArrow,
                                    engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow};
    for (engine::KeyCode key : walk) {
        Driver().PressKey(key);
        ASSERT_TRUE(Selected() && Selected()->transform()->IsChildOf(panel->transform()))
            << "the selection left the panel for " << (Selected() ? Selected()->name : "nothing");
        closeReached = closeReached || Selected()->name == "CloseButton";
    }
    // The loop below ends only on CloseButton, so a panel where it cannot be reached has to stop
    // here.
    ASSERT_TRUE(closeReached) << "Close cannot be reached by keys";
    while (Selected()->name != "CloseButton") Driver().PressKey(engine::KeyCode::RightArrow);
    Driver().PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(OnTitle(paths::kTransferButton)));
}

TEST_F(TitleKeysTest, APanelClosedByATapLeavesTheKeysWorking) {
    // A mouse player: a click on nothing has cleared the selection before the panel opened.
    engine::EventSystem::current->SetSelectedGameObject(nullptr);
    // Opened directly, so nothing is selected at the moment the panel appears.
    top->ShowTransferCanvas();
    Driver().Step(2);
    ASSERT_TRUE(Driver().Tap(OnTitle(paths::kCloseButton)));
    ASSERT_FALSE(top->DataTransferCanvas->activeSelf());
    Driver().Step(5);
    EXPECT_TRUE(Usable(Selected())) << "the keys reach " << (Selected() ? Selected()->name : "nothing");
}

}  // namespace
