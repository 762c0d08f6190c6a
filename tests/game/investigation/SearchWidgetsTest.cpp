// Tap areas, move arrows, the pickup window, the place list and the mode
// panel, tapped through the test driver where they are drawn.
#include <gtest/gtest.h>

#include "InvestigationFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTouchArea.h"

namespace {

using engine::Log;
using investigation_test::InvestigationTest;
namespace paths = adv_paths;

// The tests share one cycle: BeginWait opens the gate, an accepted tap stores the label to jump
// to, ends the wait, shuts the gate and calls the callback from Report, which is counted in
// reports. A test that needs a second accepted tap has to begin another wait first.
class SearchWidgets : public InvestigationTest {};

TEST_F(SearchWidgets, TapAreaReportsOnceWhileTheGateIsOpen) {
    ADVTouchArea::Create(TouchLayer(), -400, 100, 300, 200, "desk", "look_desk", Report());
    BeginWait();
    driver.Step(1);
    engine::GameObject* desk = Touch("ADVTouchArea_desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->GetComponent<engine::Image>()->color.a, 0);  // invisible, still tappable

    Tap(desk);
    EXPECT_EQ(reports, 1);
    // The jump label is stored with a star in front: look_desk becomes *look_desk.
    EXPECT_EQ(ex->LabelJump(), "*look_desk");
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_FALSE(TouchLayer()->activeSelf());
    EXPECT_FALSE(ADVTouchArea::IsEnable);
    EXPECT_TRUE(Log::Contains("OnClickTouchArea:look_desk"));

    // The gate is shut: a tap that still reaches the area is refused.
    TouchLayer()->SetActive(true);
    driver.Step(1);
    // The first tap hid the touch layer, so the test shows it again by hand. Otherwise the tap
    // would not reach the area, and the unchanged count would prove nothing about the gate.
    Tap(desk);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Log::Contains("OnClick in Disable:look_desk"));
}

TEST_F(SearchWidgets, FirstTapOfAFrameWinsOverEveryWidgetKind) {
    auto* a = ADVTouchArea::Create(TouchLayer(), 0, 0, 100, 100, "a", "la", Report());
    auto* arrow = ADVMoveButton::Create(TouchLayer(), ADVMoveButton::Dir::Up, "lu", Report());
    BeginWait();
    // OnClick is called directly on both widgets with no frame in between, which stands for two
    // taps landing in the same frame. The second must neither report nor replace the label la.
    a->OnClick();
    arrow->OnClick();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ex->LabelJump(), "*la");
    EXPECT_FALSE(ADVMoveButton::IsEnable);
    // The gate closes for pickup windows too, although none was created here.
    EXPECT_FALSE(ADVPickupImage::IsEnable);
}

TEST_F(SearchWidgets, AreaWithoutCallbackKeepsTheGateOpen) {
    auto* quiet = ADVTouchArea::Create(TouchLayer(), 0, 0, 100, 100, "quiet", "q", nullptr);
    BeginWait();
    // With a null callback the tap changes nothing: the wait goes on and other widgets can still
    // be tapped.
    quiet->OnClick();
    EXPECT_TRUE(ADVTouchArea::IsEnable);
    EXPECT_TRUE(ex->IsRunning);
}

TEST_F(SearchWidgets, UnnamedAreaAndItsHiddenLabel) {
    auto* area = ADVTouchArea::Create(TouchLayer(), 0, 0, -1, -1, "", "go", Report());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject()->name, "ADVTouchArea_");
    // The label object is inactive, so the search has to include inactive children; that is what
    // true asks for.
    auto* label = area->gameObject()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    // The label joins name and target with a line break and puts "?" where the name is empty,
    // while the object's own name just ends after the underscore.
    EXPECT_EQ(label->text, "?\ngo");
    EXPECT_FALSE(label->gameObject()->activeSelf());
    auto* named = ADVTouchArea::Create(TouchLayer(), 0, 0, 10, 10, "box", "open", Report());
    EXPECT_EQ(named->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "box\nopen");
    EXPECT_EQ(named->transform()->sizeDelta, (engine::Vector2{10, 10}));
}

TEST_F(SearchWidgets, DeleteByNameIsExact) {
    ADVTouchArea::Create(TouchLayer(), 0, 0, 10, 10, "a", "", Report());
    ADVTouchArea::Create(TouchLayer(), 0, 0, 10, 10, "ab", "", Report());
    ADVPickupImage::Create(ImageLayer(), TouchLayer(), 0, 0, "letter", "zoom", "back", Report());
    driver.Step(1);
    // The name has to match in full: "a" must leave "ab" alone, and also the area that belongs to
    // the pickup window.
    ADVTouchArea::Delete(TouchLayer(), std::string("a"));
    driver.Step(1);
    EXPECT_EQ(Touch("ADVTouchArea_a"), nullptr);
    EXPECT_NE(Touch("ADVTouchArea_ab"), nullptr);
    EXPECT_NE(Touch("ADVTouchArea_ADVPickupImageBack"), nullptr);
    // Without a name every tap area goes, including those of the pickup window.
    ADVTouchArea::Delete(TouchLayer(), std::nullopt);
    driver.Step(1);
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);
}

TEST_F(SearchWidgets, MoveArrowsShowOnlyWhileWaiting) {
    auto* left = ADVMoveButton::Create(TouchLayer(), ADVMoveButton::GetDir("LEFT"), "west", Report());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->gameObject()->name, "ADVMoveButton_Left");
    const engine::Rect own = left->transform()->rect();
    // The arrow sits 5 units inside the left edge, which is at -960. For a width of 100 the centre
    // would be 50 - 960 + 5 = -905.
    EXPECT_FLOAT_EQ(left->transform()->anchoredPosition.x, own.width / 2 - 960 + 5);
    EXPECT_FLOAT_EQ(left->transform()->anchoredPosition.y, 0);
    auto* image = left->GetComponent<engine::Image>();
    TouchLayer()->SetActive(true);  // even over a shown layer it stays hidden until a wait begins
    driver.Step(1);
    EXPECT_FALSE(image->enabled());

    BeginWait();
    driver.Step(1);
    EXPECT_TRUE(image->enabled());
    Tap(left->gameObject());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ex->LabelJump(), "*west");
    driver.Step(1);  // hidden from the frame after the tap, with the touch layer
    // Either a disabled image or a hidden parent is enough, since the tap also hides the touch
    // layer.
    EXPECT_FALSE(image->enabled() && image->gameObject()->activeInHierarchy());

    EXPECT_EQ(ADVMoveButton::GetDir("left"), ADVMoveButton::Dir::Left);
    EXPECT_EQ(ADVMoveButton::GetDir("Down"), ADVMoveButton::Dir::Down);
    // Case does not matter in direction names, and an unknown word falls back to Up.
    EXPECT_EQ(ADVMoveButton::GetDir("sideways"), ADVMoveButton::Dir::Up);
    auto* up = ADVMoveButton::Create(TouchLayer(), ADVMoveButton::Dir::Up, "", Report());
    // The same 5 units, now below the top edge at 540: a height of 100 would give 540 - 50 - 5 =
    // 485.
    EXPECT_FLOAT_EQ(up->transform()->anchoredPosition.y, 540 - up->transform()->rect().height / 2 - 5);
    // Delete takes the direction in lower case although the object is named with a capital, and
    // leaves the other arrow in place.
    ADVMoveButton::Delete(TouchLayer(), std::string("left"));
    driver.Step(1);
    EXPECT_EQ(Touch("ADVMoveButton_Left"), nullptr);
    EXPECT_NE(Touch("ADVMoveButton_Up"), nullptr);
}

TEST_F(SearchWidgets, PickupWindowPictureAndClose) {
    // The references turn false once their object is destroyed, which the end of the test relies
    // on. Creation order matters: one picture is made before the window and one after it, and only
    // the later one goes when the window closes.
    engine::Ref<ADVImageObject> before =
        ADVImageObject::Create(ImageLayer(), TouchLayer(), -600, 0, -1, -1, "desk", "desk", "", Report());
    auto* window = ADVPickupImage::Create(ImageLayer(), TouchLayer(), 0, 0, "letter", "read", "", Report());
    engine::Ref<ADVImageObject> after =
        ADVImageObject::Create(ImageLayer(), TouchLayer(), 600, 0, -1, -1, "desk", "late", "", Report());
    ADVTouchArea::Create(TouchLayer(), 700, 300, 100, 100, "other", "o", Report());
    ASSERT_NE(window, nullptr);
    BeginWait();
    driver.Step(1);
    EXPECT_EQ(window->imagePickup->GetComponent<engine::Image>()->sprite->name, "letter");
    engine::GameObject* picture = Touch("ADVTouchArea_ADVPickupImageImage");
    engine::GameObject* close = Touch("ADVTouchArea_ADVPickupImageClose");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(close, nullptr);
    Tap(picture);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ex->LabelJump(), "*read");

    // The close button without a label continues at the next line; closing
    // takes every tap area and every later picture with the window.
    ex->SetLabelJump("");
    // The tap on the picture ended the wait and shut the gate, so the close button would be
    // refused without a new wait. The old label was cleared first, so that *read cannot be
    // mistaken for a result of closing.
    BeginWait();
    driver.Step(1);
    Tap(close);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(ex->LabelJump(), "");
    EXPECT_FALSE(ex->IsRunning);
    driver.Step(1);
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);
    // The one child left is the picture created before the window.
    EXPECT_EQ(LiveChildren(ImageLayer()), 1);
    EXPECT_TRUE(static_cast<bool>(before));
    EXPECT_FALSE(static_cast<bool>(after));
}

// An empty target leaves the picture without a tap area, but the close button is still made and
// jumps to its own label.
TEST_F(SearchWidgets, PickupWithoutTargetHasNoPictureArea) {
    ADVPickupImage::Create(ImageLayer(), TouchLayer(), 0, 0, "letter", "", "leave", Report());
    BeginWait();
    driver.Step(1);
    EXPECT_EQ(Touch("ADVTouchArea_ADVPickupImageImage"), nullptr);
    Tap(Touch("ADVTouchArea_ADVPickupImageClose"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ex->LabelJump(), "*leave");
    ADVPickupImage::Delete(ImageLayer(), TouchLayer());  // none left: no change, no harm
}

TEST_F(SearchWidgets, PlaceListMovesTheStory) {
    engine::Ref<ADVManagerEx> self(ex);
    int moves = 0;
    // The callback counts the move and passes it on to the manager, so the test sees both the
    // number of moves and their real effect on label and wait.
    auto onMove = [&moves, self](const std::string& label) {
        ++moves;
        self->OnClickMoveButton(label);
    };
    ex->advMoveSelect->Initialize({"Hall", "Study"}, {"hall", "study"}, onMove);
    ADVPlaceButton::SetCurrentPlace("hall");
    ex->ShowMoveSelectButton(true);
    EXPECT_TRUE(ex->IsVisibleMoveSelectButton());
    // This area belongs to the place being left; it is there to show that a move clears the touch
    // layer.
    ADVTouchArea::Create(TouchLayer(), 0, 0, 100, 100, "stale", "s", Report());
    driver.Step(1);

    Tap(Find(paths::kMoveSelect));
    EXPECT_TRUE(Find(paths::kPlaceBG)->activeSelf());
    // The list slides in, so its position is read only after 0.7 seconds: -350 when open, and 0
    // again after it has closed.
    driver.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(Find(paths::kPlaceBase)->transform()->anchoredPosition.x, -350);
    const std::string content = std::string(paths::kPlaceContent) + "/";
    auto* hall = Find(content + "ADVPlaceButton_hall");
    auto* study = Find(content + "ADVPlaceButton_study");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->GetComponent<ADVPlaceButton>()->textButton->text, "Study");
    EXPECT_TRUE(hall->GetComponent<ADVPlaceButton>()->imageCurrent->enabled());
    EXPECT_FALSE(study->GetComponent<ADVPlaceButton>()->imageCurrent->enabled());

    Tap(hall);  // already here
    // Tapping the current place plays the cancel sound and does not call the callback, so no jump
    // is made.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(CountSysSE("sysse_cancel"), 1);

    // Started just before the tap, so that the ended wait checked below can only come from the
    // move.
    BeginWait();
    Tap(study);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(ex->LabelJump(), "*study");
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_EQ(ADVPlaceButton::currentPlace, "study");
    driver.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(Find(paths::kPlaceBase)->transform()->anchoredPosition.x, 0);
    EXPECT_FALSE(Find(paths::kPlaceBG)->activeSelf());
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);  // the stage's tap objects went with the move
    // The mark leaves the old button when the current place changes, without the list being
    // initialised again.
    EXPECT_TRUE(hall->GetComponent<ADVPlaceButton>()->imageCurrent->enabled() == false);
}

TEST_F(SearchWidgets, PlaceListsOfDifferentLengthsAreRefused) {
    ex->advMoveSelect->Initialize({"A", "B"}, {"a", "b"}, [](const std::string&) {});
    driver.Step(1);
    // Three names against two labels are refused as a whole: the error is logged and the two
    // buttons of the earlier list stay.
    ex->advMoveSelect->Initialize({"A", "B", "C"}, {"a", "b"}, [](const std::string&) {});
    driver.Step(1);
    EXPECT_TRUE(Log::Contains("ADVSelectPlace.Initialize: difference length, listName:3 listLabel:2"));
    EXPECT_EQ(LiveChildren(Find(paths::kPlaceContent)), 2);
    // A label that matches no button is accepted and leaves every button unmarked.
    ADVPlaceButton::SetCurrentPlace("elsewhere");
    driver.Step(1);
    for (auto* c : Find(paths::kPlaceContent)->transform()->children())
        EXPECT_FALSE(c->gameObject()->GetComponent<ADVPlaceButton>()->imageCurrent->enabled());
}

TEST_F(SearchWidgets, ModePanelsAndTheirBanner) {
    auto* search = ADVModePanel::Create(ex->parentPopup.get(), ADVModePanel::Type::Search);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->gameObject()->name, "ADVModePanelSearch");
    EXPECT_EQ(search->imageFooter->color, (engine::Color{0, 1, 0, 1}));
    const auto& adv = SystemTextManager::systemTextJson.adv;
    EXPECT_EQ(search->textMode->text, SystemTextManager::GetSystemTextAutoLanguageSelect(adv.modeSearch));
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(search->textMode->text.empty());
    engine::GameObject* banner = Find(std::string(paths::kPopup) + "/ADVModeStart");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponent<ADVModeStart>()->textMessage->text,
              SystemTextManager::GetSystemTextAutoLanguageSelect(adv.modeSearchStart));
    // The banner leaves by itself.
    EXPECT_TRUE(driver.StepUntil([] { return !Alive(std::string(paths::kPopup) + "/ADVModeStart"); }, 300));

    auto* detective = ADVModePanel::Create(ex->parentPopup.get(), ADVModePanel::Type::Detective);
    EXPECT_EQ(detective->imageFooter->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(detective->textMode->text, SystemTextManager::GetSystemTextAutoLanguageSelect(adv.modeDetective));

    ADVModePanel::Create(ex->parentPopup.get(), ADVModePanel::Type::Search);
    driver.Step(1);
    // Two Search panels have been created by now. One call is expected to leave one of them, so it
    // must not clear all panels of the type.
    ADVModePanel::DeletePanel(ex->parentPopup.get(), ADVModePanel::Type::Search);
    driver.Step(1);
    int searchPanels = 0;
    for (auto* c : ex->parentPopup->transform()->children())
        searchPanels += c->gameObject()->name == "ADVModePanelSearch" ? 1 : 0;
    EXPECT_EQ(searchPanels, 1);
}

}  // namespace
