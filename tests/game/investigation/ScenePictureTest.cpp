// Pictures of a search scene and of the tutorial guide over it, compared
// with the reference pictures in golden/.
#include <gtest/gtest.h>

#include "InvestigationFixture.h"
#include "engine/ui/WidgetTree.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVTouchArea.h"
#include "game/investigation/TutorialGuide.h"

namespace {

namespace ui = engine::ui;
using investigation_test::InvestigationTest;

// New frames go to the build directory and references are read from the source tree, so a run does
// not overwrite what it is compared with.
std::string ActualPath(const std::string& name) {
    return std::string(VELQ_BINARY_DIR) + "/investigation-frames/" + name;
}
std::string ReferencePath(const std::string& name) {
    return std::string(VELQ_SOURCE_DIR) + "/tests/game/investigation/golden/" + name;
}

// Both tests start from the same scene, so a change to the widgets, their positions or the room
// colours in SetUp affects both reference pictures.
class ScenePicture : public InvestigationTest {
protected:
    void SetUp() override {
        InvestigationTest::SetUp();
        // A stand-in room where the story's stage would be.
        ui::Build({.name = "Room",
                   .parts = {ui::CanvasPart{.sortingOrder = 0}},
                   .children = {{.name = "Wall",
                                 .place = {ui::Anchor::Fill},
                                 .image = ui::ImageSpec{.color = {0.32f, 0.3f, 0.36f, 1}}},
                                {.name = "Floor",
                                 .place = {ui::Anchor::BottomWide, {0, 0}, {0, 360}},
                                 .image = ui::ImageSpec{.color = {0.45f, 0.36f, 0.28f, 1}}}}},
                  *engine::SceneManager::GetActiveScene());
        ADVImageObject::Create(ImageLayer(), TouchLayer(), -420, -260, -1, -1, "desk", "desk", "desk", Report());
        ADVImageObject::Create(ImageLayer(), TouchLayer(), 360, 80, -1, -1, "letter", "letter", "letter", Report());
        ADVTouchArea::Create(TouchLayer(), 700, -300, 200, 200, "corner", "corner", Report());
        ADVMoveButton::Create(TouchLayer(), ADVMoveButton::Dir::Left, "west", Report());
        ADVMoveButton::Create(TouchLayer(), ADVMoveButton::Dir::Right, "east", Report());
        ADVModePanel::Create(ex->parentPopup.get(), ADVModePanel::Type::Search);
        ex->ShowMoveSelectButton(true);
        // Move arrows stay hidden until a wait begins, so without this call they would be absent
        // from the pictures. The two frames after it let the widgets update before a frame is
        // compared.
        BeginWait();
        driver.Step(2);
    }
};

TEST_F(ScenePicture, SearchScene) {
    // This frame is taken right after SetUp, without the pause the other test makes for the mode
    // banner to leave.
    auto c = driver.CompareFrame(ActualPath("search_scene.png"), ReferencePath("search_scene.png"));
    EXPECT_TRUE(c.same) << c.message << " " << c.diffPath;
}

TEST_F(ScenePicture, TutorialGuideOverTheScene) {
    driver.StepSeconds(2.5);  // the mode banner has gone
    // The guide gets 360, 80, the same position as the letter picture made in SetUp, so its
    // opening belongs to that object. The callback is empty because nothing is tapped here.
    TutorialGuide::Create(ex->parentGuide.get(), TutorialGuide::Mode::GuideWithUnmaskTouchArea, 360, 80, 360, 440,
                          [](TutorialGuide::Mode) {});
    driver.Step(1);
    auto c = driver.CompareFrame(ActualPath("tutorial_guide.png"), ReferencePath("tutorial_guide.png"));
    // The path of the difference picture is printed on failure, so the mismatch can be looked at
    // directly.
    EXPECT_TRUE(c.same) << c.message << " " << c.diffPath;
}

}  // namespace
