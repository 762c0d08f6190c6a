// The text checks of the tour on a running line: a line that runs in a masked view is cut at one of its
// sides whenever it is wider than the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/tour/LayoutChecks.h"

namespace {

namespace eui = engine::ui;
using namespace screens::nodes;

// A 400 wide view that masks and runs its one line sideways, as the header's page description does.
eui::Binder RunningLine(const std::string& text) {
    // The scene name stays registered from one test to the next, so it is registered just once,
    // with an empty builder; the canvas below is what fills the scene.
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    eui::Node line{.name = "Line",
                   .place = At({0, 0}, {400, 48}),
                   .text = eui::TextSpec{.text = text, .size = 30, .color = engine::Color::white()}};
    eui::Node view{.name = "View",
                   .place = At({300, -300}, {400, 48}),
                   .parts = {eui::MaskPart{.rectangle = true},
                             eui::ScrollPart{.content = "Line", .horizontal = true, .vertical = false}},
                   .children = {std::move(line)}};
    eui::Binder bind(eui::Build(ScreenCanvas("Canvas", {std::move(view)}), *engine::SceneManager::GetActiveScene()));
    auto* shown = bind.Get<engine::Text>("View/Line");
    // Overflow keeps the text on one line, so the preferred width read below is that of the whole
    // line.
    shown->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    auto* rect = shown->gameObject()->transform();
    // The box grows to the text's own width, so the line is not wider than its box and the view's
    // mask is left as the thing that cuts it.
    rect->sizeDelta = {shown->preferredWidth(), rect->sizeDelta.y};
    velq::testing::TestDriver().Step();
    return bind;
}

// Matches a part of a fault, so the tests need not know its full wording or the order of the
// faults.
bool Says(const std::vector<std::string>& faults, const std::string& what) {
    for (const std::string& f : faults)
        if (f.find(what) != std::string::npos) return true;
    return false;
}

TEST(LayoutChecksTest, ARunningLineWiderThanItsViewIsCutAtTheRightAtRestAndAtTheLeftOnItsWay) {
    eui::Binder bind = RunningLine("A line much wider than the view it runs in, by far");
    const std::vector<std::string> atRest = tour::TextsCutOrSplit(bind.root());
    EXPECT_TRUE(Says(atRest, "View/Line: ")) << ::testing::PrintToString(atRest);
    EXPECT_TRUE(Says(atRest, "is cut at the right")) << ::testing::PrintToString(atRest);
    bind.Get<engine::ScrollRect>("View")->set_horizontalNormalizedPosition(1);
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(Says(tour::TextsCutOrSplit(bind.root()), "is cut at the left"));
}

// The counterpart of the test above: a mask and a sideways scroll are no fault by themselves while
// the whole line shows.
TEST(LayoutChecksTest, ARunningLineThatFitsItsViewIsNotCut) {
    eui::Binder bind = RunningLine("Fits");
    EXPECT_TRUE(tour::TextsCutOrSplit(bind.root()).empty())
        << ::testing::PrintToString(tour::TextsCutOrSplit(bind.root()));
}

}  // namespace
