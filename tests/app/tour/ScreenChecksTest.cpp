// The checks of the tour on small screens made to show each fault.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderManager.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/tour/ScreenChecks.h"

namespace {

namespace eui = engine::ui;
using namespace screens::nodes;
using screens::palette::kButton;

// A screen with a picture slot, a button and, where asked, a panel over the button.
eui::Binder Screen(bool covered) {
    // The scene registry outlives a single test, so the name is registered only on first use. The
    // scene's own builder is empty: what stands on the screen comes from the code below.
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    // Offsets run from the top left corner with y negative downwards, so Go spans 600 to 900
    // across and 100 to 220 down, with its centre at (750, 160).
    std::vector<eui::Node> children = {Box("Slot", At({100, -100}, {300, 200}), engine::Color::white()),
                                       TextButton("Go", At({600, -100}, {300, 120}), "Go")};
    // Pushed after Go, the lid is the later sibling and is drawn over it. It spans 550 to 950
    // across and 80 to 380 down, which takes in Go's centre.
    if (covered) children.push_back(Box("Lid", At({550, -80}, {400, 300}), kButton));
    eui::Binder bind(eui::Build(ScreenCanvas("Canvas", std::move(children)), *engine::SceneManager::GetActiveScene()));
    // The mark makes the box count as a picture slot; an image without it is left out by the
    // check.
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
    // The picture is taken away again first, so that only the switched off object can explain the
    // empty list that follows.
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
        // The lid still lies over Go here, so the empty list shows that a button which cannot be
        // pressed is passed over even when covered.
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
    // News has its centre at (190, 80) from the top left. The check looks only at centres inside
    // the layer's rectangle, so the button has to stay under the shade's area for either order to
    // mean anything.
    eui::Build(ScreenCanvas("Home", {TextButton("News", At({40, -20}, {300, 120}), "News")}, buttonOrder), scene);
    // The layer's canvas has sorting order 60: a Home canvas at 70 is drawn above the shade, one
    // at 40 below it.
    eui::Binder pop(eui::Build(
        {.name = "Bars",
         .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 60}},
         .children = {Modal("Pop", {600, 300}, {TextButton("Close", At({150, -100}, {300, 120}), "Close")})}},
        scene));
    velq::testing::TestDriver().Step();
    return pop.Object("Pop");
}

// Each call of LayerOver loads the scene anew, so the two orders do not mix. The layer's own Close
// button is never named, and a null layer gives an empty list.
TEST(ScreenChecksTest, AButtonDrawnAboveAModalShadeIsReportedAndOneUnderItIsNot) {
    EXPECT_EQ(tour::ButtonsAboveLayer(LayerOver(70)), std::vector<std::string>{"Home/News: above Bars/Pop"});
    EXPECT_TRUE(tour::ButtonsAboveLayer(LayerOver(40)).empty());
    EXPECT_TRUE(tour::ButtonsAboveLayer(nullptr).empty());
}

// Home with a button, and a pop-up over it with two buttons; `modal` marks the pop-up's root.
eui::Binder PopupOverHome(bool modal) {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    // The modal check moves and reads the selection through the current event system, so one is
    // made when none is there yet.
    if (!engine::EventSystem::current) scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
    eui::Build(ScreenCanvas("Home", {TextButton("News", At({40, -20}, {300, 120}), "News")}), scene);
    eui::Node pop = Modal("Pop", {900, 300},
                          {TextButton("Ok", At({50, -100}, {300, 120}), "OK"),
                           TextButton("Close", At({550, -100}, {300, 120}), "Close")});
    // Clearing the root's parts takes away what makes it a modal layer but keeps the window and
    // its buttons, so the object paths are the same in both forms. It has to happen before the
    // node is moved into the tree.
    if (!modal) pop.parts.clear();
    eui::Binder bind(
        eui::Build({.name = "Bars",
                    .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 60}},
                    .children = {std::move(pop)}},
                   scene));
    velq::testing::TestDriver().Step();
    return bind;
}

TEST(ScreenChecksTest, AModalLayerKeepsTheKeysAndEachOfItsControlsIsReachedByKeysAndTaps) {
    struct Case {
        const char* what;
        bool modal;
        // A plain function pointer is enough, as the lambdas below capture nothing; each gets the
        // built pop-up and puts one fault into it.
        void (*spoil)(const eui::Binder&);
        std::vector<std::string> faults;
    };
    const Case cases[] =
        {
            {"sound", true, [](const eui::Binder&) {}, {}},
            {"not a layer",
             false,
             [](const eui::Binder&) {},
             {"Bars/Pop/Window/Ok: no modal layer holds it: keys reach the screen below"}},
            {"a control no arrow reaches",
             true,
             [](const eui::Binder& b) {
        // Explicit navigation with no targets set leads nowhere, so no arrow leaves Ok and Close
        // is never reached from it.
        b.Get<engine::Button>("Pop/Window/Ok")->navigation.mode = engine::Navigation::Mode::Explicit;
             },
             {"Bars/Pop/Window/Close: no key leads to it from Bars/Pop/Window/Ok"}},
            {"a lid over a control",
             true,
             [](const eui::Binder& b) {
        // Built last below the window, the lid is drawn over both buttons' siblings. It spans 500
        // to 900 across and 60 to 260 down: Close's centre at (700, 160) is under it, Ok's at
        // (200, 160) is not. The arrows still reach Close, so the tap is the one fault.
        eui::Build(Box("Lid", At({500, -60}, {400, 200}), kButton), b.Object("Pop/Window")->transform());
             },
             {"Bars/Pop/Window/Close: under Bars/Pop/Window/Lid"}},
               };
    for (const Case& c : cases) {
        const eui::Binder bind = PopupOverHome(c.modal);
        c.spoil(bind);
        // A second frame, so that what the case changed after the build is in place before the
        // check.
        velq::testing::TestDriver().Step();
        engine::GameObject* ok = bind.Object("Pop/Window/Ok");
        // Ok is selected beforehand so that the later expectation can tell that the check, which
        // presses arrow keys, put the selection back.
        if (c.modal) engine::EventSystem::current->SetSelectedGameObject(ok);
        EXPECT_EQ(tour::CheckModalLayer(velq::testing::TestDriver(), ok), c.faults) << c.what;
        if (c.modal) {
            EXPECT_EQ(engine::EventSystem::current->currentSelectedGameObject(), ok) << c.what;
        }
    }
}

// Bars drawn over the top 150 and the bottom 150 of the screen, and a screen
// between them with texts and controls placed in and out of the room.
eui::Binder BarsAndScreen() {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Checks");
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    // `top` is the distance from the screen's top: 0 puts the header at 0 to 150 down, 930 puts
    // the footer at 930 to 1080 down.
    const auto bar = [&](const char* name, float top) {
        return eui::Build({.name = name,
                           .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1}},
                           .children = {Box("Bar", At({0, -top}, {1920, 150}), kButton)}},
                          scene);
    };
    HeaderManager::headerObj = bar("Header", 0);
    FooterManager::footerObj = bar("Footer", 930);
    // The list shows 200 to 800 down. Row0 lies inside it; Row9 starts 900 below the list's top,
    // past its height of 600, so the mask leaves nothing of it to report.
    eui::Node list{.name = "List",
                   .place = At({100, -200}, {600, 600}),
                   .parts = {eui::MaskPart{.rectangle = true}},
                   .children = {TextButton("Row0", At({0, 0}, {600, 100}), "in"),
                                TextButton("Row9", At({0, -900}, {600, 100}), "clipped away")}};
    // It lies under the header at 20 to 80 down, but a group alpha of 0 hides it, so it must not
    // be reported.
    eui::Node hidden = Label("Faded", At({800, -20}, {400, 60}), "faded", 30, engine::Color::white());
    hidden.group = eui::GroupSpec{.alpha = 0};
    // The order of the children is the order of the expected faults. Blank lies in the footer's
    // room but has no text to show.
    eui::Binder bind(eui::Build(
        ScreenCanvas("Canvas",
                     {Label("Title", At({100, -100}, {600, 80}), "under the header", 40, engine::Color::white()),
                      Label("Lead", At({100, -160}, {600, 50}), "in the room", 30, engine::Color::white()),
                      Label("Blank", At({800, -960}, {400, 60}), "", 30, engine::Color::white()),
                      TextButton("Flat", At({800, -400}, {300, 0}), "flat"),
                      TextButton("Low", At({800, -850}, {300, 120}), "low"), std::move(list), std::move(hidden)}),
        scene));
    velq::testing::TestDriver().Step();
    return bind;
}

TEST(ScreenChecksTest, TextsAndControlsOutsideTheRoomTheBarsLeaveAreReportedButWhatIsNotShownIsNot) {
    const eui::Binder bind = BarsAndScreen();
    // The band is measured upwards and the fault lines downwards; on a screen 1080 high, with bars
    // of equal height, both read 150 to 930.
    const tour::Band band = tour::FreeBand();
    EXPECT_FLOAT_EQ(band.bottom, 150);
    EXPECT_FLOAT_EQ(band.top, 930);
    // Low is named twice, once as a control and once for its caption, while Flat's caption has no
    // visible part and is left out.
    const std::vector<std::string> expected = {
        "Canvas/Title: reaches from 100 to 180 down, outside 150 to 930",
        "Canvas/Flat: has no size to tap",
        "Canvas/Low: reaches from 850 to 970 down, outside 150 to 930",
        "Canvas/Low/Text: reaches from 850 to 970 down, outside 150 to 930",
    };
    EXPECT_EQ(tour::OutsideBand(bind.root(), band), expected);
    // The flat button's caption has no height to be drawn in; the lead's 50 high box holds
    // its line until a larger letter no longer fits.
    const auto flat = tour::CutTexts(bind.root());
    ASSERT_EQ(flat.size(), 1u);
    // Only the start of the line is compared, since the height that follows depends on the font's
    // measures.
    EXPECT_EQ(flat[0].rfind("Canvas/Flat/Text: needs ", 0), 0u) << flat[0];
    // Letters of size 60 cannot fit a box 50 high. Lead comes before Flat in the tree, so it
    // becomes the first of the two faults.
    bind.Get<engine::Text>("Lead")->fontSize = 60;
    const auto cut = tour::CutTexts(bind.root());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].rfind("Canvas/Lead: needs ", 0), 0u) << cut[0];
    // Without the bars the whole screen is the room.
    HeaderManager::headerObj->SetActive(false);
    FooterManager::footerObj->SetActive(false);
    const tour::Band whole = tour::FreeBand();
    EXPECT_FLOAT_EQ(whole.bottom, 0);
    EXPECT_FLOAT_EQ(whole.top, 1080);
    // These pointers are static and outlast the test; cleared, they cannot lead a later test to
    // this scene's bars.
    HeaderManager::headerObj = nullptr;
    FooterManager::footerObj = nullptr;
}

}  // namespace
