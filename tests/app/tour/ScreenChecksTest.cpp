// The two checks of the tour on small screens made to show each fault.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/tour/ScreenChecks.h"

namespace {

namespace eui = engine::ui;
using namespace screens::nodes;
using screens::palette::kButton;

// A screen with a picture slot, a button and, where asked, a panel over the button.
eui::Binder Screen(bool covered) {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    std::vector<eui::Node> children = {Box("Slot", At({100, -100}, {300, 200}), engine::Color::white()),
                                       TextButton("Go", At({600, -100}, {300, 120}), "Go")};
    if (covered) children.push_back(Box("Lid", At({550, -80}, {400, 300}), kButton));
    eui::Binder bind(eui::Build(ScreenCanvas("Canvas", std::move(children)), *engine::SceneManager::GetActiveScene()));
    MarkPictureSlot(bind.Object("Slot"));
    velq::testing::TestDriver().Step();
    return bind;
}

TEST(ScreenChecksTest, AMarkedImageWithoutAPictureIsAnEmptySlotUntilItHasOneOrIsHidden) {
    const eui::Binder bind = Screen(false);
    EXPECT_EQ(tour::EmptyPictureSlots(), std::vector<std::string>{"Canvas/Slot"});
    auto* image = bind.Get<engine::Image>("Slot");
    image->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4, engine::Color::white()));
    EXPECT_TRUE(tour::EmptyPictureSlots().empty());
    image->sprite = nullptr;
    bind.Object("Slot")->SetActive(false);
    EXPECT_TRUE(tour::EmptyPictureSlots().empty());
}

TEST(ScreenChecksTest, AButtonUnderAPanelIsCoveredAndOneOnTopOrSwitchedOffIsNot) {
    {
        const eui::Binder bind = Screen(true);
        const auto covered = tour::CoveredButtons();
        ASSERT_EQ(covered.size(), 1u);
        EXPECT_EQ(covered[0], "Canvas/Go: under Canvas/Lid");
        bind.Object("Go")->GetComponent<engine::Button>()->set_interactable(false);
        EXPECT_TRUE(tour::CoveredButtons().empty());
    }
    Screen(false);
    EXPECT_TRUE(tour::CoveredButtons().empty());
}

// A modal layer with its shade on one canvas, and a button on a canvas drawn below or above it.
engine::GameObject* LayerOver(int buttonOrder) {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    eui::Build(ScreenCanvas("Home", {TextButton("News", At({40, -20}, {300, 120}), "News")}, buttonOrder), scene);
    eui::Binder pop(eui::Build(
        {.name = "Bars",
         .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 60}},
         .children = {Modal("Pop", {600, 300}, {TextButton("Close", At({150, -100}, {300, 120}), "Close")})}},
        scene));
    velq::testing::TestDriver().Step();
    return pop.Object("Pop");
}

TEST(ScreenChecksTest, AButtonDrawnAboveAModalShadeIsReportedAndOneUnderItIsNot) {
    EXPECT_EQ(tour::ButtonsAboveLayer(LayerOver(70)), std::vector<std::string>{"Home/News: above Bars/Pop"});
    EXPECT_TRUE(tour::ButtonsAboveLayer(LayerOver(40)).empty());
    EXPECT_TRUE(tour::ButtonsAboveLayer(nullptr).empty());
}

}  // namespace
