/*
 * Drives the stock widgets and layout groups with simulated input and checks their positions,
 * values and events. The fixture makes an event system and a canvas; a test adds its widgets,
 * steps a frame where they need to settle, sends input and looks at the outcome. Positions are
 * given from the canvas centre, and At turns them into screen points for taps and drags. Listeners
 * append to vectors, so the checks cover how often an event fired as well as its last value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    // The event system and canvas go through one frame before a test adds widgets to them.
    void SetUp() override {
        es = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        Frame();
    }
    // A 400 x 300 viewport at the canvas centre with 400 x 1000 content at its top.
    ScrollRect* MakeScroll(ScrollRect::MovementType type) {
        GameObject* view = MakeImage("view", canvas, {0, 0}, {400, 300})->gameObject();
        view->AddComponent<RectMask2D>();
        GameObject* content = MakeRect("content", view, {0, 0}, {400, 1000});
        // Anchored and pivoted at the view's top edge, the content's anchoredPosition.y reads as
        // the distance scrolled: 0 at the top and 1000 - 300 = 700 at the bottom. The scroll tests
        // depend on these two numbers.
        content->transform()->anchorMin = content->transform()->anchorMax = {0.5f, 1};
        content->transform()->pivot = {0.5f, 1};
        auto* sr = view->AddComponent<ScrollRect>();
        sr->content = content->transform();
        sr->horizontal = false;
        sr->movementType = type;
        // Without inertia the content doesn't coast after a drag, so its position follows from the
        // finger's path alone.
        sr->inertia = false;
        Frame();
        return sr;
    }
    // A vertical bar beside the view, bound to it (the view is enabled again).
    Scrollbar* AttachBar(ScrollRect* sr) {
        GameObject* barObj = MakeImage("bar", canvas, {250, 0}, {20, 300})->gameObject();
        GameObject* handle = MakeImage("handle", barObj, {0, 0}, {0, 0})->gameObject();
        // The handle fills its parent, so its extent is governed by the anchors and not by a fixed
        // size.
        handle->transform()->StretchToParent();
        auto* bar = barObj->AddComponent<Scrollbar>();
        bar->handleRect = handle->transform();
        // With this direction the bar's value is 1 at the top, the same sense as the view's
        // vertical normalized position.
        bar->direction = Scrollbar::Direction::BottomToTop;
        // The view takes up its scrollbar when it is enabled, so the bar is assigned while the
        // view is off.
        sr->set_enabled(false);
        sr->verticalScrollbar = bar;
        sr->set_enabled(true);
        return bar;
    }
    EventSystem* es = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace

// Vertical position runs from 1 at the top to 0 at the bottom, so the content's offset is (1 -
// position) * 700: position 0 gives 700 and 0.5 gives 350.
TEST_F(WidgetsTest, ScrollRectNormalizedPositions) {
    ScrollRect* sr = MakeScroll(ScrollRect::MovementType::Clamped);
    RectTransform* content = sr->content.get();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1.0f) << "content top at the view top";
    sr->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3);
    sr->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 350, 1e-3);
    EXPECT_NEAR(sr->normalizedPosition().y, 0.5f, 1e-5);
    // Content no taller than the view: the position reads as an end.
    content->sizeDelta.y = 200;
    content->anchoredPosition.y = 0;
    // A 200 high content in a 300 high view has no range to divide by, so the result must be a
    // fixed end and not a quotient.
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0.0f);
}

TEST_F(WidgetsTest, ClampedScrollStopsAtTheEndsAndReportsChanges) {
    ScrollRect* sr = MakeScroll(ScrollRect::MovementType::Clamped);
    std::vector<float> seen;
    // The listener gets the normalized position, not pixels, which is why the last value below is
    // 0 and not 700.
    sr->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v.y); });
    // Dragging down past the top does nothing.
    Drag(At({0, 0}), At({0, -100}), 4);
    // The finger's path would put the content at -100; clamping holds it at 0.
    EXPECT_NEAR(sr->content->anchoredPosition.y, 0, 1e-3);
    // Dragging up 2000 px stops at the bottom end.
    Drag(At({0, 0}), At({0, 2000}), 4);
    // The finger runs far outside the view and the screen, yet the drag it began inside goes on,
    // and 2000 is cut to 700.
    EXPECT_NEAR(sr->content->anchoredPosition.y, 700, 1e-3);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.0f, 1e-4);
}

TEST_F(WidgetsTest, ElasticScrollOverstretchesThenReturns) {
    ScrollRect* sr = MakeScroll(ScrollRect::MovementType::Elastic);
    // The finger stays down, because lifting it would start the return before the stretch can be
    // measured.
    Drag(At({0, 0}), At({0, -200}), 4, false);
    float pulled = sr->content->anchoredPosition.y;
    // A view that followed the finger one to one would reach -200, and a clamped one would stay at
    // 0. The elastic one must lie between.
    EXPECT_LT(pulled, -10) << "pulled past the top";
    EXPECT_GT(pulled, -200) << "with resistance";
    // Lifted where the drag ended, so the release adds no movement of its own.
    InputDriver::TouchUp(At({0, -200}));
    Frame(3);
    float early = sr->content->anchoredPosition.y;
    // Three frames in, the content must already be on its way back. This happens with inertia off,
    // so the spring doesn't depend on it.
    EXPECT_GT(early, pulled);
    Frame(60);
    EXPECT_NEAR(sr->content->anchoredPosition.y, 0, 0.5f) << "springs back within a second";
}

// A view enabled with its bar shows it at once, before anything scrolls.
TEST_F(WidgetsTest, AScrollbarShowsTheViewFromTheStart) {
    ScrollRect* sr = MakeScroll(ScrollRect::MovementType::Clamped);
    Scrollbar* bar = AttachBar(sr);
    // The bar's size is the visible share of the content, 300 / 1000. It is read before another
    // frame runs, so enabling the view must have set it.
    EXPECT_NEAR(bar->size(), 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    Frame(2);
    // View and bar drive each other. If the bar's own starting value were passed back to the view,
    // the content could jump away from the top, so two frames are given for that to show.
    EXPECT_NEAR(sr->content->anchoredPosition.y, 0, 1e-3) << "the bar moved nothing";
}

TEST_F(WidgetsTest, WheelScrollsAndScrollbarFollows) {
    ScrollRect* sr = MakeScroll(ScrollRect::MovementType::Clamped);
    // Two wheel steps at 50 pixels each account for the 100 pixels expected below.
    sr->scrollSensitivity = 50;
    Scrollbar* bar = AttachBar(sr);
    // The wheel acts on what lies under the pointer, so the mouse is moved onto the view a frame
    // earlier.
    InputDriver::MouseMove(At({0, 0}));
    Frame();
    InputDriver::Scroll(-2);  // wheel down moves the content up
    Frame(2);
    EXPECT_NEAR(sr->content->anchoredPosition.y, 100, 1e-3);
    EXPECT_NEAR(bar->size(), 0.3f, 1e-4);
    // 100 of 700 pixels are scrolled, which leaves the value at about 0.857.
    EXPECT_NEAR(bar->value(), 1 - 100.0f / 700, 1e-4);
    // Now the other direction: setting the bar moves the content at once, with no frame in
    // between.
    bar->set_value(0);
    EXPECT_NEAR(sr->content->anchoredPosition.y, 700, 1e-3) << "the bar moves the content";
}

TEST_F(WidgetsTest, SliderClampsRoundsAndDrags) {
    GameObject* obj = MakeRect("slider", canvas, {0, 0}, {200, 20});
    GameObject* area = MakeRect("Fill Area", obj, {0, 0}, {0, 0});
    area->transform()->StretchToParent();
    GameObject* fill = MakeImage("Fill", area, {0, 0}, {0, 0})->gameObject();
    // With no size of its own the fill is exactly as wide as its anchors span, so anchorMax.x
    // shows the slider's value.
    fill->transform()->sizeDelta = {0, 0};
    auto* s = obj->AddComponent<Slider>();
    // The image covers the whole track and gives the tap at the end something to hit beyond the
    // fill.
    obj->AddComponent<Image>();
    s->fillRect = fill->transform();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->set_value(42);
    // 42 is cut to the maximum of 10, and the listener gets the clamped value.
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->wholeNumbers = true;
    s->set_value(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    // The value 3.4 is rounded to 3 first, so the fill ends at 3 / 10 of the track.
    EXPECT_FLOAT_EQ(fill->transform()->anchorMax.x, 0.3f);
    s->SetValueWithoutNotify(5);
    // The silent change to 5 leaves no entry, and the other two events carry the stored values,
    // not the ones passed in.
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));
    Frame();
    // Pressing at 3/4 of the track jumps there.
    Tap({860 + 150, 540});
    // The track runs from x = 860 to 1060. The tap at 1010 is three quarters along, which makes
    // 7.5, and whole numbers round it to 8.
    EXPECT_FLOAT_EQ(s->value(), 8);
}

TEST_F(WidgetsTest, DropdownShowsListAndChoosingUpdatesCaption) {
    // Centred at 200 and 60 high, the dropdown has its lower edge at 170, where the list starts.
    // The taps below are worked out from that edge.
    GameObject* obj = MakeImage("dd", canvas, {0, 200}, {300, 60})->gameObject();
    auto* caption = MakeRect("Label", obj, {0, 0}, {300, 60})->AddComponent<Text>();
    auto* dd = obj->AddComponent<Dropdown>();
    dd->captionText = caption;
    dd->AddOptions(std::vector<std::string>{"Low", "Mid", "High"});
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    Frame();
    // Adding options shows the first one in the caption without an event, which the single entry
    // in seen confirms later.
    EXPECT_EQ(caption->text, "Low");
    Tap(At({0, 200}));
    ASSERT_TRUE(dd->IsExpanded());
    // No template is set up here. The dropdown makes its own list, and for a short one the rows
    // are the list's direct children, named by index and text.
    ASSERT_EQ(dd->list()->transform()->childCount(), 3);
    EXPECT_EQ(dd->list()->transform()->GetChild(2)->gameObject()->name, "Item 2: High");
    // The list opens under the dropdown; its third row is at 170 + 60*2.5 below the centre line.
    Tap(At({0, 170 - 150}));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(seen, std::vector<int>{2});
    // Tapping outside the open list closes it with no change.
    Tap(At({0, 200}));
    ASSERT_TRUE(dd->IsExpanded());
    // This point lies far from both the list and the dropdown.
    Tap(At({700, -400}));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(seen.size(), 1u);
    // Three options make 2 the highest index, so 99 ends there.
    dd->set_value(99);
    EXPECT_EQ(dd->value(), 2) << "out-of-range values clamp";
}

TEST_F(WidgetsTest, AnOpenDropdownListKeepsTheArrowsAndReturnChoosesInIt) {
    GameObject* obj = MakeImage("dd", canvas, {0, 200}, {300, 60})->gameObject();
    auto* dd = obj->AddComponent<Dropdown>();
    dd->AddOptions(std::vector<std::string>{"Low", "Mid", "High"});
    MakeButton("Beside", canvas, {0, 0});  // below the list's items on the screen
    MakeButton("Above", canvas, {0, 400});
    Frame();
    Tap(At({0, 200}));
    ASSERT_TRUE(dd->IsExpanded());
    // The sequence pushes against both ends: Up on the first row, then four Downs, more than three
    // rows need, then a sideways key. Each press must leave the selection on a row, although
    // buttons lie above and below for it to jump to.
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow,
                        KeyCode::DownArrow, KeyCode::LeftArrow}) {
        PressKey(key);
        GameObject* sel = es->currentSelectedGameObject();
        ASSERT_TRUE(sel && sel->transform()->IsChildOf(dd->list()->transform()))
            << "the arrows left the list for " << (sel ? sel->name : "nothing");
    }
    PressKey(KeyCode::Return);
    EXPECT_FALSE(dd->IsExpanded());
    // The surplus Downs stop at the last row and don't wrap round, so Return chooses index 2.
    EXPECT_EQ(dd->value(), 2);
}

TEST_F(WidgetsTest, ALongDropdownListScrollsWithinItsHeightAndOpensOnTheChosenItem) {
    GameObject* obj = MakeImage("dd", canvas, {0, 300}, {300, 60})->gameObject();
    auto* dd = obj->AddComponent<Dropdown>();
    dd->captionText = MakeRect("Label", obj, {0, 0}, {300, 60})->AddComponent<Text>();
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back(std::to_string(i));
    dd->AddOptions(many);
    // Forty rows of 60 need 2400 pixels, so this limit forces the list to scroll.
    dd->maxListHeight = 300;
    // The value is set before the list opens, since the opening position is worked out from it.
    dd->SetValueWithoutNotify(30);
    Frame();
    Tap(At({0, 300}));
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_FLOAT_EQ(dd->list()->transform()->rect().height, 300);
    // A list too long for its height keeps its rows under a Content child, which is what moves
    // when it scrolls.
    RectTransform* content = dd->list()->transform()->Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->childCount(), 40);
    // Item 30 sits in the middle of the shown part: 30 * 60 - (300 - 60) / 2 scrolled.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1680);
    // The list's middle row is item 30; a tap there keeps it, one row lower is 31.
    Tap(At({0, 270 - 150 - 60}));
    // The list runs from 270 down to -30 with its middle at 120. The tap at 60 is one row of 60
    // lower and picks 31.
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 31);
    // A short list needs no scrolling.
    dd->ClearOptions();
    dd->AddOptions(std::vector<std::string>{"a", "b"});
    Tap(At({0, 300}));
    ASSERT_TRUE(dd->IsExpanded());
    EXPECT_EQ(dd->list()->transform()->Find("Content"), nullptr);
    // Two rows of 60 stay below the limit of 300, so the list shrinks to fit them and has no
    // Content child.
    EXPECT_FLOAT_EQ(dd->list()->transform()->rect().height, 120);
}

TEST_F(WidgetsTest, InputFieldTypingMaskingLimitsAndEndEdit) {
    GameObject* obj = MakeImage("field", canvas, {0, 0}, {400, 60})->gameObject();
    auto* label = MakeRect("Text", obj, {0, 0}, {400, 60})->AddComponent<Text>();
    auto* field = obj->AddComponent<InputField>();
    field->textComponent = label;
    field->contentType = InputField::ContentType::Password;
    // The limit counts characters, not bytes: the ö takes two bytes in UTF-8 but uses one of the
    // six places.
    field->characterLimit = 6;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Frame();
    Tap(At({0, 0}));
    ASSERT_TRUE(field->isFocused());
    InputDriver::Type("pass");
    Frame();
    InputDriver::Type("wörd!!");
    Frame();
    // Ten characters are typed in two batches. The first four fit, two of the next six do, and the
    // rest are dropped.
    EXPECT_EQ(field->text(), "passwö");
    // The label shows one star per character, while text() keeps what was typed.
    EXPECT_EQ(label->text, "******");
    InputDriver::TapKey(KeyCode::Backspace);
    Frame(2);
    // Backspace removes the ö as a whole and leaves the caret after the fifth character.
    EXPECT_EQ(field->text(), "passw");
    EXPECT_EQ(field->caretPosition(), 5);
    InputDriver::TapKey(KeyCode::Return);
    Frame(2);
    EXPECT_FALSE(field->isFocused());
    // Return ends the edit with exactly one event and adds no line break.
    EXPECT_EQ(ends, std::vector<std::string>{"passw"});
    EXPECT_EQ(changes.back(), "passw");
}

TEST_F(WidgetsTest, InputFieldContentTypesAndCancel) {
    GameObject* obj = MakeImage("field", canvas, {0, 0}, {400, 60})->gameObject();
    auto* field = obj->AddComponent<InputField>();
    field->textComponent = MakeRect("Text", obj, {0, 0}, {400, 60})->AddComponent<Text>();
    // Each row gives a content type, the raw text and what the field keeps of it. For an integer a
    // minus counts only at the front, so "-12-3a4" loses its second minus and the letter; for a
    // decimal the second point goes, so "3.1.4x" becomes 3.14.
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
        {InputField::ContentType::DecimalNumber, "3.1.4x", "3.14"},
        {InputField::ContentType::Alphanumeric, "ab_c 9!", "abc9"},
        {InputField::ContentType::Pin, "12ab34", "1234"},
        {InputField::ContentType::Standard, "a\nb", "ab"},
    };
    for (const auto& c : cases) {
        // The type must be set before the text, because set_text filters by the type in force at
        // that moment.
        field->contentType = c.type;
        field->set_text(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    field->contentType = InputField::ContentType::Standard;
    field->set_text("keep");
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    // Gives the field the focus without a tap. The old text is selected, so the next typing
    // replaces it.
    field->ActivateInputField();
    Frame();
    ASSERT_TRUE(field->isFocused());
    InputDriver::Type("new");  // replaces the selected old text
    Frame();
    EXPECT_EQ(field->text(), "new");
    // Escape ends the edit and keeps what was typed.
    InputDriver::TapKey(KeyCode::Escape);
    Frame(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "new");
    // Cancelling is recorded as a flag beside the normal end: onEndEdit still fires, and with the
    // typed text. A listener that treats Escape differently has to check this flag.
    EXPECT_TRUE(field->wasCanceled());
    EXPECT_EQ(ends, std::vector<std::string>{"new"});
}

TEST_F(WidgetsTest, InputFieldIgnoresTypingWhileEventSystemInactive) {
    GameObject* obj = MakeImage("field", canvas, {0, 0}, {400, 60})->gameObject();
    auto* field = obj->AddComponent<InputField>();
    field->textComponent = MakeRect("Text", obj, {0, 0}, {400, 60})->AddComponent<Text>();
    Tap(At({0, 0}));
    ASSERT_TRUE(field->isFocused());
    // The field holds the focus when the whole event system is switched off, so the typed letter
    // has to be discarded and the focus given up.
    es->gameObject()->SetActive(false);
    InputDriver::Type("x");
    Frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused()) << "losing the selection ends the edit";
}

TEST_F(WidgetsTest, UpDownAndThePadLeaveAFocusedFieldKeepingItsTextWhileLeftAndRightMoveTheCaret) {
    // Builds a field with its own label at the given height. Height matters because the arrow keys
    // and the pad move the selection by where things are on the screen.
    auto makeField = [&](const char* name, float y) {
        GameObject* obj = MakeImage(name, canvas, {0, y}, {400, 60})->gameObject();
        auto* f = obj->AddComponent<InputField>();
        f->textComponent = MakeRect("Text", obj, {0, 0}, {400, 60})->AddComponent<Text>();
        return f;
    };
    InputField* id = makeField("Id", 200);
    InputField* password = makeField("Password", 100);
    Button* decide = MakeButton("Decide", canvas, {0, -50});
    Frame();
    // One move: pad chooses between a pad button and a keyboard arrow, press names it, and lands
    // is the object that must be selected afterwards.
    struct Step {
        const char* how;
        bool pad;
        const char* press;
        GameObject* lands;
    } steps[] = {
        {"Down", false, "Down", password->gameObject()},     {"Up", false, "Up", id->gameObject()},
        {"pad down", true, "Ddown", password->gameObject()}, {"pad down again", true, "Ddown", decide->gameObject()},
        {"pad up", true, "Dup", password->gameObject()},
    };
    // From Id the steps go to Password, back to Id, to Password, on to Decide and up to Password
    // again. Each step starts where the last one ended, so their order can't be changed alone.
    Tap(At({0, 200}));
    ASSERT_TRUE(id->isFocused());
    InputDriver::Type("abc");
    Frame();
    PressKey(KeyCode::LeftArrow);
    EXPECT_TRUE(id->isFocused()) << "Left stays in the field";
    // The caret stood at 3 after "abc", and Left moves it back by one.
    EXPECT_EQ(id->caretPosition(), 2);
    for (const Step& s : steps) {
        if (s.pad)
            PressButton(s.press);
        else
            PressKey(std::string(s.press) == "Up" ? KeyCode::UpArrow : KeyCode::DownArrow);
        Frame();
        EXPECT_EQ(es->currentSelectedGameObject(), s.lands) << s.how;
    }
    // Id was left twice and entered again in between, and its text survived without being
    // replaced.
    EXPECT_EQ(id->text(), "abc");
    EXPECT_FALSE(id->isFocused());
    EXPECT_TRUE(password->isFocused()) << "a field the selection moves onto takes the typing";
}

TEST_F(WidgetsTest, VerticalLayoutPlacesChildrenAndFitterSizesContent) {
    GameObject* list = MakeRect("list", canvas, {0, 0}, {300, 100});
    // A pivot on the top edge makes the list grow downwards when the fitter changes its height.
    list->transform()->pivot = {0.5f, 1};
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The expected values show it: the rows are 300 - 10 -
    // 10 wide and the first starts 20 below the top.
    v->padding = {10, 10, 20, 5};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    v->childControlHeight = true;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject* r = MakeRect("row" + std::to_string(i), list, {0, 0}, {10, 10});
        auto* le = r->AddComponent<LayoutElement>();
        // Preferred heights are 30, 40 and 50, different on purpose so that a swapped or shared
        // height shows up.
        le->preferredHeightValue = 30.0f + 10 * i;
        rows.push_back(r);
    }
    GameObject* skipped = MakeRect("free", list, {5, 5}, {10, 10});
    // An ignored child keeps its own place and adds neither height nor spacing to the list.
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    Frame();
    // Top padding, three rows, two gaps and bottom padding give 20 + 120 + 8 + 5 = 153.
    EXPECT_FLOAT_EQ(list->transform()->sizeDelta.y, 20 + 30 + 40 + 50 + 2 * 4 + 5);
    // Each top is the one before minus that row's height and the spacing: -20 - 30 - 4 = -54, then
    // -54 - 40 - 4 = -98.
    float tops[] = {-20, -54, -98};
    for (int i = 0; i < 3; ++i) {
        RectTransform* t = rows[static_cast<size_t>(i)]->transform();
        EXPECT_FLOAT_EQ(t->rect().width, 280) << i;
        EXPECT_FLOAT_EQ(t->rect().height, 30.0f + 10 * i) << i;
        // Turns the pivot's position into the row's top edge, so the check holds for whichever
        // pivot the row has. With a central pivot, row 0 sits at -35 and half its height of 30
        // brings it to -20.
        EXPECT_FLOAT_EQ(t->anchoredPosition.y + t->sizeDelta.y * (1 - t->pivot.y), tops[i]) << i;
    }
    EXPECT_EQ(skipped->transform()->anchoredPosition, Vector2(5, 5));
}

TEST_F(WidgetsTest, HorizontalLayoutSharesFlexibleSpaceAndAligns) {
    GameObject* bar = MakeRect("bar", canvas, {0, 0}, {500, 100});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    // With forced expansion on, a would take a share of the spare width too, and
    // flexibleWidthValue alone would not decide.
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    // The children keep their own height of 40, which leaves room in the 100 high bar for the
    // alignment to matter.
    h->childControlHeight = false;
    h->childAlignment = TextAnchor::MiddleCenter;
    GameObject* a = MakeRect("a", bar, {0, 0}, {10, 40});
    a->AddComponent<LayoutElement>()->preferredWidthValue = 100;
    GameObject* b = MakeRect("b", bar, {0, 0}, {10, 40});
    auto* lb = b->AddComponent<LayoutElement>();
    lb->preferredWidthValue = 100;
    lb->flexibleWidthValue = 1;
    Frame();
    EXPECT_FLOAT_EQ(a->transform()->rect().width, 100);
    // The preferred widths use 200 of 500. The 300 left over goes to b, the one child with a
    // flexible share, and makes it 400 wide.
    EXPECT_FLOAT_EQ(b->transform()->rect().width, 400) << "takes all the room left";
    // b starts where a ends, at 100, and its position is its centre, half of 400 further on.
    EXPECT_FLOAT_EQ(b->transform()->anchoredPosition.x, 100 + 200);
    EXPECT_FLOAT_EQ(a->transform()->anchoredPosition.y, -50) << "centred vertically";
}

TEST_F(WidgetsTest, GridLayoutFillsRowsByConstraint) {
    GameObject* grid = MakeRect("grid", canvas, {0, 0}, {400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<GameObject*> cells;
    // The 1 x 1 size is a placeholder that the grid must replace with cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("c" + std::to_string(i), grid, {0, 0}, {1, 1}));
    Frame();
    for (int i = 0; i < 5; ++i) {
        RectTransform* t = cells[static_cast<size_t>(i)]->transform();
        EXPECT_EQ(t->sizeDelta, Vector2(100, 50));
        // Columns are 100 + 10 apart and rows 50 + 5, with half a cell added to reach the centre.
        // Cell 4 is in column 1 of row 1, so it lies at (160, -80).
        EXPECT_FLOAT_EQ(t->anchoredPosition.x, (i % 3) * 110.0f + 50) << i;
        EXPECT_FLOAT_EQ(t->anchoredPosition.y, -((i / 3) * 55.0f + 25)) << i;
    }
    // Five cells in three columns make two rows: 50 + 5 + 50.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 105);
}

// Guards against layout work in idle frames. Both counters are static and keep counting across
// tests, so the checks compare with a reading taken after the first frame and not with fixed
// totals.
TEST_F(WidgetsTest, LayoutIsRebuiltOnlyWhenSomethingChanged) {
    GameObject* list = MakeRect("list", canvas, {0, 0}, {300, 300});
    list->AddComponent<VerticalLayoutGroup>();
    Text* t = MakeRect("t", list, {0, 0}, {10, 10})->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 24;
    Frame();
    int64_t layouts = LayoutRebuilder::rebuildCount;
    int64_t texts = Text::layoutBuildCount;
    Frame(10);
    EXPECT_EQ(LayoutRebuilder::rebuildCount, layouts);
    EXPECT_EQ(Text::layoutBuildCount, texts);
    t->text = "Hello again";
    Frame();
    // Exactly one rebuild is allowed per change, even though new text alters both the text's own
    // layout and the size the list works with.
    EXPECT_EQ(LayoutRebuilder::rebuildCount, layouts + 1);
    MakeRect("added", list, {0, 0}, {10, 10});
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuildCount, layouts + 2);
    t->color = Color(1, 0, 0, 0.5f);  // colour alone lays nothing out again
    // Read again, because the text change above has already moved this counter on.
    int64_t before = Text::layoutBuildCount;
    Frame(3);
    EXPECT_EQ(Text::layoutBuildCount, before);
}

TEST_F(WidgetsTest, TextPreferredSizesAndLineCount) {
    Text* t = MakeRect("t", canvas, {0, 0}, {200, 100})->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "Short";
    // Sizes are measured when asked for, from the current text and font size, so no frame is
    // needed between a change and a reading.
    float w1 = t->preferredWidth();
    t->text = "Short Short";
    float w2 = t->preferredWidth();
    EXPECT_GT(w1, 20);
    // Two words and a space should measure a little over twice one word. The factor 1.8 leaves
    // room for the font's spacing.
    EXPECT_GT(w2, w1 * 1.8f);
    EXPECT_EQ(t->lineCount(), 1);
    float h1 = t->preferredHeight();
    t->text = "word word word word word word word word word word word word";
    // The preferred width is that of the unwrapped line, so it exceeds the 200 wide rectangle even
    // though the text wraps inside it.
    EXPECT_GT(t->preferredWidth(), 200);
    EXPECT_GT(t->lineCount(), 2);
    // At least three lines are expected here, and 2.5 times one line's height allows for the
    // spacing between them.
    EXPECT_GT(t->preferredHeight(), h1 * 2.5f);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // With overflow allowed the same long text runs past the edge as a single line.
    EXPECT_EQ(t->lineCount(), 1);
    t->text = "one\ntwo";
    // An explicit line break still counts when wrapping is off.
    EXPECT_EQ(t->lineCount(), 2);
    t->fontSize = 40;
    // Two lines at twice the font size should be about four times h1, the height of one line at
    // size 20. The tolerance of 0.6 of a line covers rounding and line spacing.
    EXPECT_NEAR(t->preferredHeight(), 2 * h1 * 2, h1 * 0.6f);
}
