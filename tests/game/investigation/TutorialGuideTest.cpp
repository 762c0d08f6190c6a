// The tutorial guide lets taps inside its rectangle through and blocks the
// rest; the item pop-up reports once when tapped.
#include <gtest/gtest.h>

#include <cmath>

#include "InvestigationFixture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "game/investigation/PopupItemGet.h"
#include "game/investigation/TutorialGuide.h"

namespace {

using engine::Log;
using engine::Vector2;
using investigation_test::InvestigationTest;
using Mode = TutorialGuide::Mode;

// A fixture that lays a button on the stage and opens guides over it. Each guide's callback
// appends its mode to answers and the button counts its own presses, so a test can tell whether a
// tap was answered, blocked or passed to the stage.
class Guide : public InvestigationTest {
protected:
    std::vector<Mode> answers;
    int pressedBeneath = 0;

    void SetUp() override {
        // The base fixture goes first, because the button below is parented to the layer that
        // ImageLayer() returns.
        InvestigationTest::SetUp();
        // A control on the stage beneath the guide.
        auto* beneath = engine::UiBuild::Rect(ImageLayer(), "Beneath", {300, 0}, {600, 500});
        engine::UiBuild::AddImage(beneath, {0.3f, 0.5f, 0.8f, 1});
        beneath->AddComponent<engine::Button>()->onClick.AddListener([this] { ++pressedBeneath; });
    }
    // The returned Ref doubles as a liveness check: tests expect it to read as false once the
    // guide has removed itself. The callback captures this, so a guide must not answer after the
    // fixture is gone.
    engine::Ref<TutorialGuide> Open(Mode mode, float w = 400, float h = 300) {
        return TutorialGuide::Create(ex->parentGuide.get(), mode, 300, 0, w, h,
                                     [this](Mode m) { answers.push_back(m); });
    }
    static Vector2 Inside() { return {960 + 300, 540 + 50}; }
    static Vector2 Outside() { return {400, 300}; }
    // Works out to (1510, 740): over the 600 by 500 button centred on (1260, 540), but past the
    // right and lower edges of the default 400 by 300 rectangle, which end at 1460 and 690.
    static Vector2 OverBeneathOutsideHole() { return {960 + 300 + 250, 540 + 200}; }
};

TEST_F(Guide, TapsInsideTheRectangleGetThroughTheOverlay) {
    engine::Ref<TutorialGuide> guide = Open(Mode::GuideWithUnmaskTouchArea);
    driver.Step(1);
    // The front hit is the topmost one, so its name tells which of the guide's two images would
    // take a tap at that point.
    auto hits = engine::EventSystem::RaycastAll(Inside());
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name, adv_paths::kGuideUnmask);
    hits = engine::EventSystem::RaycastAll(Outside());
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name, adv_paths::kGuideBlack);

    driver.Tap(Outside());
    // The tap at Outside() misses the button anyway, so only this second one shows that the dark
    // part shields a control lying beneath it.
    driver.Tap(OverBeneathOutsideHole());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(pressedBeneath, 0);  // the dark part blocks
    EXPECT_TRUE(Log::Contains("Touch Black Image!"));
    EXPECT_TRUE(guide);

    driver.Tap(Inside());
    EXPECT_EQ(answers, std::vector<Mode>{Mode::GuideWithUnmaskTouchArea});
    EXPECT_TRUE(Log::Contains("Touch Unmask Image!"));
    driver.Step(1);
    EXPECT_FALSE(guide);
}

TEST_F(Guide, GuideOnlyAnswersAnywhere) {
    // An answer removes the guide, so each point needs a new one. Clearing answers lets each pass
    // compare against exactly one entry.
    for (Vector2 at : {Outside(), Inside()}) {
        answers.clear();
        engine::Ref<TutorialGuide> guide = Open(Mode::GuidOnly);
        driver.Step(1);
        EXPECT_EQ(engine::EventSystem::RaycastAll(Inside()).front().gameObject->name, adv_paths::kGuideBlack);
        driver.Tap(at);
        EXPECT_EQ(answers, std::vector<Mode>{Mode::GuidOnly});
        driver.Step(1);
        EXPECT_FALSE(guide);
    }
    // Inside() lies over the button, yet this mode answers the tap without handing it on.
    EXPECT_EQ(pressedBeneath, 0);
}

TEST_F(Guide, RectangleWithoutSizeLetsAnyTapAnswer) {
    Open(Mode::GuideWithUnmaskTouchArea, -1, -1);
    driver.Step(1);
    driver.Tap(Inside());
    // The answer still carries the mode given at creation, even though the rectangle of -1 by -1
    // offers no area to hit.
    EXPECT_EQ(answers, std::vector<Mode>{Mode::GuideWithUnmaskTouchArea});
}

TEST_F(Guide, GuideWithoutCallbackStaysUntilRemoved) {
    engine::Ref<TutorialGuide> guide =
        TutorialGuide::Create(ex->parentGuide.get(), Mode::GuidOnly, 0, 0, 100, 100, nullptr);
    driver.Step(1);
    driver.Tap(Outside());
    // The centre of the 100 by 100 rectangle at offset 0, 0. Together the two taps cover a point
    // outside and one inside, and neither may close a guide that has no callback.
    driver.Tap(Vector2{960, 540});
    driver.Step(1);
    EXPECT_TRUE(guide);
    guide->RemoveGuide();
    // The second call comes before any frame has passed, so removal has to tolerate being asked
    // for twice.
    guide->RemoveGuide();
    driver.Step(1);
    EXPECT_FALSE(guide);
}

TEST_F(Guide, ExtensionWaitEndsOnTheAnswer) {
    engine::Ref<ADVManagerEx> self(ex);
    ex->tutorialGuide = TutorialGuide::Create(ex->parentGuide.get(), Mode::GuideWithUnmaskTouchArea, 300, 0, 400, 300,
                                              [self](Mode m) { self->OnClickTutorialPanel(static_cast<int>(m)); });
    // Set by hand to put the extension in its waiting state; the tap has to reach
    // OnClickTutorialPanel for it to be cleared.
    ex->IsRunning = true;
    driver.Step(1);
    driver.Tap(Inside());
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_FALSE(ex->tutorialGuide);
    EXPECT_TRUE(Log::Contains("OnClickTutorialPanel!"));
    ex->RemoveTutorialGuide();  // none open: harmless
}

TEST_F(Guide, ItemPopupShowsTheItemAndReportsOnce) {
    int closed = 0;
    engine::Ref<PopupItemGet> popup =
        PopupItemGet::Popup(ex->parentPopup.get(), "Brass key", "icon_key", [&] { ++closed; });
    ASSERT_TRUE(popup);
    driver.Step(1);
    EXPECT_EQ(popup->textItemName->text, "Brass key");
    EXPECT_EQ(popup->textDescription->text,
              SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.adv.itemgetDesc));
    EXPECT_FALSE(popup->textDescription->text.empty());
    auto* item = popup->imageItem->GetComponent<engine::Image>();
    EXPECT_EQ(item->sprite->name, "icon_key");
    EXPECT_NE(item->transform()->sizeDelta.x, item->sprite->rect.width);  // the template's size, not native

    // The hint's alpha is sin(phase) + 1 with the phase 10 radians further each frame.
    const float phase = popup->radius;
    driver.Step(1);
    EXPECT_FLOAT_EQ(popup->radius, phase + 10);
    EXPECT_NEAR(popup->textTapScreen->color.a, std::sin(phase + 10) + 1, 1e-4);

    popup->OnClick();
    // No frame passes between the clicks, so the pop-up still exists at the second one and must
    // itself ignore it.
    popup->OnClick();
    EXPECT_EQ(closed, 1);
    driver.Step(1);
    EXPECT_FALSE(popup);
}

TEST_F(Guide, ItemPopupClosesOnATapAnywhere) {
    int closed = 0;
    engine::Ref<PopupItemGet> popup =
        PopupItemGet::Popup(ex->parentPopup.get(), "Note", "missing_icon", [&] { ++closed; });
    driver.Step(1);
    driver.Tap(Vector2{200, 200});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup);
    // These lookups are static and need no open pop-up, so they are checked after it has gone.
    EXPECT_EQ(PopupItemGet::GetItemFileName(3), "p22_icon_+");
    EXPECT_EQ(PopupItemGet::GetItemName(3), "何かのボタン");
}

}  // namespace
