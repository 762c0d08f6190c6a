// The common dialog, frame-stepped: fades, presses, answers, sizes, and a
// picture of the YES/NO panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/Config.h"
#include "game/core/DialogHelper.h"
#include "game/core/MyDialog.h"
#include "game/core/MyDialogPaths.h"

namespace {

// Bare component that owns the coroutines these tests start, so a question runs on an object other
// than the dialog itself.
class Host : public engine::MonoBehaviour {};

// The test framework builds a new fixture for each test, so a test starts with its own dialog and
// no question pending. Statics such as the language and the time scale are not part of it, and a
// test that changes them sets them back.
class MyDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration has to come first: the template is looked up by its path on the next
        // line and the result is dereferenced without a check.
        MyDialog::RegisterTemplate();
        root = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        dialog = root->GetComponent<MyDialog>();
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        // One frame passes before the test body, so the panels are examined in the state they keep
        // while idle rather than as just instantiated.
        driver.Step();
    }

    // The path is resolved from the panel's own root, so the same constant finds the matching
    // button in whichever panel is passed. Callers press the result without a null check.
    engine::Button* ButtonOf(const MyDialog::DialogClass& panel, const char* path) {
        return engine::ui::Binder(panel.obj.get()).Get<engine::Button>(path);
    }
    static float Alpha(const MyDialog::DialogClass& panel) {
        return panel.obj->GetComponent<engine::CanvasGroup>()->alpha;
    }

    // Asks in size M with no title. 26 and 36 are the font sizes of message and title, as
    // EachSizePicksItsPanel shows with 30 and 40. The routine runs up to its first wait inside
    // StartCoroutine, so callers can check the panel before any step.
    engine::Coroutine AskMiddle(const std::string& text) {
        return host->StartCoroutine(dialog->ShowDialogYESNO(text, "", MyDialog::M, 26, 1, 36, 1));
    }

    // A member, so it exists before SetUp creates the first object. The pointers below it do not
    // own what they point to.
    engine::HeadlessDriver driver;
    engine::GameObject* root = nullptr;
    MyDialog* dialog = nullptr;
    Host* host = nullptr;
};

TEST_F(MyDialogTest, FadesInThenWaitsForThePressThenFadesOut) {
    engine::Coroutine c = AskMiddle("Try again?");
    // No frame has run yet: the flag, the active panel, the text and the zero alpha all come from
    // the part of the routine that runs at once.
    EXPECT_TRUE(dialog->GetShowDialog());
    EXPECT_TRUE(dialog->yesno.obj->activeSelf());
    EXPECT_EQ(dialog->yesno.text->text, "Try again?");
    EXPECT_FLOAT_EQ(Alpha(dialog->yesno), 0.0f);
    driver.Step();  // the first step after enabling does not move
    EXPECT_FLOAT_EQ(Alpha(dialog->yesno), 0.0f);
    // Ten moving steps take alpha from 0 to 1, about 0.1 a step. With the still first step that
    // makes 11, which is why other tests step 12 frames to get past the fade in.
    driver.Step(10);
    EXPECT_FLOAT_EQ(Alpha(dialog->yesno), 1.0f);
    driver.Step(30);
    EXPECT_TRUE(c.IsRunning()) << "waits for the player";
    ButtonOf(dialog->yesno, dialog_paths::kYesButton)->Press();
    // The limit turns a fade out that never finishes into a failed check instead of an endless
    // loop.
    EXPECT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 30));
    EXPECT_FALSE(dialog->yesno.obj->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(dialog->yesno), 0.0f);
    EXPECT_FALSE(dialog->GetShowDialog());
    EXPECT_TRUE(dialog->GetReturnYESNO());
}

// A question asked without a title shows no empty title bar; the next one with a title shows it again.
TEST_F(MyDialogTest, TheTitleBarShowsOnlyWithATitle) {
    // The bar has no path of its own here, so it is reached as the parent of the title text. A
    // missing title gives null, which the assertion in the loop catches before the bar is used.
    const auto bar = [&] {
        engine::GameObject* title = engine::ui::Binder(dialog->yesno.obj.get()).Object(dialog_paths::kTitle);
        return title ? title->transform()->parent()->gameObject() : nullptr;
    };
    // The third pass matters as much as the first: it shows that a bar brought back by "Quit" is
    // hidden again when the same panel is reused.
    for (const char* title : {"", "Quit", ""}) {
        SCOPED_TRACE(std::string("title \"") + title + "\"");
        engine::Coroutine c = host->StartCoroutine(dialog->ShowDialogYESNO("Sure?", title, MyDialog::M, 26, 1, 36, 1));
        driver.Step(12);
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(bar()->activeInHierarchy(), std::string(title) != "");
        ButtonOf(dialog->yesno, dialog_paths::kYesButton)->Press();
        // The next pass asks on the same panel, so this question has to be over first.
        ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 30));
    }
}

// Without a title the message reaches up where the bar would be, leaving no empty band above the text;
// with a title it sits wholly below the bar. Every titled panel, asked in turn without, with and without a title.
TEST_F(MyDialogTest, TheMessageTakesTheRoomOfAHiddenTitleBar) {
    using Ask = std::function<engine::Routine(const char*)>;
    // The member pointer lets a row name a panel of the dialog, and the function returns a routine
    // that has not started yet; the loop starts it with the title it wants to try.
    struct Case {
        const char* name;
        MyDialog::DialogClass MyDialog::*panel;
        Ask ask;
    };
    const Case cases[] = {
        {"YesNo", &MyDialog::yesno,
         [&](const char* t) { return dialog->ShowDialogYESNO("Sure?", t, MyDialog::M, 26, 1, 36, 1); }},
        {"YesNo_SS", &MyDialog::yesno_SS,
         [&](const char* t) { return dialog->ShowDialogYESNO("Sure?", t, MyDialog::SS, 26, 1, 36, 1); }},
        {"YesNo_LL", &MyDialog::yesno_LL,
         [&](const char* t) { return dialog->ShowDialogYESNO("Sure?", t, MyDialog::LL, 26, 1, 36, 1); }},
        {"SureNo_SS", &MyDialog::sureno_SS,
         [&](const char* t) { return dialog->ShowDialogSURENO("Sure?", t, MyDialog::SS, 26, 1, 36, 1); }},
        {"Close", &MyDialog::close, [&](const char* t) { return dialog->ShowDialogCLOSE("Note.", t, MyDialog::M); }},
        {"Close_SS", &MyDialog::close_SS,
         [&](const char* t) { return dialog->ShowDialogCLOSE("Note.", t, MyDialog::SS); }},
        {"Close_LL", &MyDialog::close_LL,
         [&](const char* t) { return dialog->ShowDialogCLOSE("Note.", t, MyDialog::LL); }},
    };
    // World y grows upwards, so the top edge is the largest y. Taking all four corners makes the
    // result independent of the order in which they are filled in.
    const auto top = [](engine::GameObject* o) {
        engine::Vector2 corners[4];
        o->transform()->GetWorldCorners(corners);
        return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    };
    const auto bottom = [](engine::GameObject* o) {
        engine::Vector2 corners[4];
        o->transform()->GetWorldCorners(corners);
        return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    };
    for (const Case& c : cases) {
        const engine::ui::Binder panel((dialog->*c.panel).obj.get());
        // In a scrolling panel the message may be taller than the visible area, so the view is
        // measured instead. Panels without a scroll view fall back to the message itself.
        engine::GameObject* box = panel.Object(dialog_paths::kScrollView);
        if (!box) box = panel.Object(dialog_paths::kMessage);
        engine::GameObject* bar = panel.Object(dialog_paths::kTitle)->transform()->parent()->gameObject();
        engine::GameObject* window = panel.Object(dialog_paths::kWindow);
        ASSERT_NE(box, nullptr) << c.name;
        for (const char* title : {"", "Notice", ""}) {
            SCOPED_TRACE(std::string(c.name) + " title \"" + title + "\"");
            engine::Coroutine shown = host->StartCoroutine(c.ask(title));
            driver.Step(12);
            if (*title) {
                // The half unit absorbs rounding in the layout: with the bar's lower edge at 700,
                // a message top of 700.5 still passes and 701 does not.
                EXPECT_LE(top(box), bottom(bar) + 0.5f) << "the message lies below the bar";
            } else {
                // A hidden bar keeps its rectangle, so its lower edge still serves as the mark.
                // The message must rise more than 20 units past it, which a small shift from
                // rounding could not do.
                EXPECT_GT(top(box), bottom(bar) + 20) << "no empty band where the bar would be";
                EXPECT_LT(top(box), top(window)) << "the message stays inside the window";
            }
            // The first letter of the row's name picks the answer: the three Close rows start with
            // C, the YesNo and SureNo rows do not. A new row has to be named to match, or its
            // routine waits for an answer that does not come.
            if (c.name[0] == 'C')
                dialog->DecideCLOSE();
            else
                dialog->DecideYESNO(true);
            ASSERT_TRUE(driver.StepUntil([&] { return shown.IsDone(); }, 40));
        }
    }
}

TEST_F(MyDialogTest, APressDuringTheFadeInFadesOutFromTheAlphaReached) {
    engine::Coroutine c = AskMiddle("Quit?");
    // The first of the four steps does not move and the other three add about 0.1 each, so alpha
    // stands near 0.3, clearly between the ends.
    driver.Step(4);
    const float reached = Alpha(dialog->yesno);
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    ButtonOf(dialog->yesno, dialog_paths::kNoButton)->Press();
    // The routine sees the press after this frame's fade step, so the fade
    // turns one step later, well short of full.
    float highest = 0.0f;
    // The peak is gathered inside the condition because the fade rises and falls between the press
    // and the end; looking afterwards would show just the final value.
    EXPECT_TRUE(driver.StepUntil(
        [&] {
        highest = std::max(highest, Alpha(dialog->yesno));
        return c.IsDone();
        },
        30));
    // From about 0.3 the peak may reach 0.4, one more fade step. The tiny extra term covers float
    // rounding; a fade that first ran to full would give 1 and fail.
    EXPECT_LE(highest, reached + 0.1f + 1e-5f);
    EXPECT_FALSE(dialog->GetReturnYESNO());
}

TEST_F(MyDialogTest, TheAnswerHoldsUntilTheNextQuestionAndOkClearsIt) {
    engine::Coroutine c = AskMiddle("Q");
    // Answers through the method rather than the button, before a single frame has passed. The
    // routine must still notice it and finish.
    dialog->DecideYESNO(true);
    ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 40));
    EXPECT_TRUE(dialog->GetReturnYESNO());
    // Idle frames do not clear the answer, so a caller may read it some time after the routine has
    // ended.
    driver.Step(5);
    EXPECT_TRUE(dialog->GetReturnYESNO());
    // The OK dialog resets the stored answer, so code that needs the yes or no has to read it
    // before showing one.
    engine::Coroutine ok = host->StartCoroutine(dialog->ShowDialogOK("Done."));
    EXPECT_EQ(dialog->okText->text, "Done.");
    driver.Step(3);
    // The OK panel is held as a plain object, not as a DialogClass, so ButtonOf cannot be used for
    // it.
    engine::ui::Binder(dialog->ok.get()).Get<engine::Button>(dialog_paths::kOkButton)->Press();
    ASSERT_TRUE(driver.StepUntil([&] { return ok.IsDone(); }, 40));
    EXPECT_FALSE(dialog->GetReturnYESNO());
}

// A player with only keys or a pad: the dialog takes the selection, Return or
// "Circle" answers it, and the screen's selection comes back afterwards.
TEST_F(MyDialogTest, KeysAndThePadAnswerTheDialogAndTheSelectionComesBack) {
    // The other tests here create no event system, so the dialog has to work both with and without
    // one.
    auto* es = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* screenButton = engine::GameObject::Create("ScreenButton");
    screenButton->AddComponent<engine::Button>();
    driver.Step();
    // This is the selection the dialog must remember when it opens and put back when it closes.
    es->SetSelectedGameObject(screenButton);
    struct Case {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"Return", [&] { driver.PressKey(engine::KeyCode::Return); }},
        {"Circle", [&] { driver.PressButton("Circle"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Coroutine ask = AskMiddle("Download?");
        driver.Step();
        // YES takes the selection after one frame, while the panel is still fading in. The 11
        // steps that follow make 12 in all, so the key arrives once the fade is complete.
        EXPECT_EQ(es->currentSelectedGameObject(), ButtonOf(dialog->yesno, dialog_paths::kYesButton)->gameObject());
        driver.Step(11);
        c.press();
        ASSERT_TRUE(driver.StepUntil([&] { return ask.IsDone(); }, 40));
        EXPECT_TRUE(dialog->GetReturnYESNO());
        EXPECT_EQ(es->currentSelectedGameObject(), screenButton);
        // The same input must also answer the OK dialog, and the selection has to survive this
        // second round trip too.
        engine::Coroutine ok = host->StartCoroutine(dialog->ShowDialogOK("Done."));
        driver.Step(12);
        c.press();
        ASSERT_TRUE(driver.StepUntil([&] { return ok.IsDone(); }, 40));
        EXPECT_EQ(es->currentSelectedGameObject(), screenButton);
    }
}

// Pairs a size with the names of the root objects expected for the yes/no and close panels, so the
// check is on which object was chosen and not on how it looks.
struct SizeCase {
    MyDialog::POPSIZE size;
    const char* yesno;
    const char* close;
};

// Adds a parameter to the fixture above, so SetUp runs again for each size and no panel carries
// over its state.
class DialogSizeTest : public MyDialogTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DialogSizeTest, EachSizePicksItsPanel) {
    const SizeCase& s = GetParam();
    // 30 and 40 differ from the 26 and 36 used elsewhere, so the font checks below cannot pass on
    // sizes left from a usual call.
    engine::Coroutine q = host->StartCoroutine(dialog->ShowDialogYESNO("text", "Title", s.size, 30, 1.2f, 40, 1));
    EXPECT_EQ(dialog->YesNoPanel(s.size).obj->name, s.yesno);
    EXPECT_TRUE(dialog->YesNoPanel(s.size).obj->activeSelf());
    EXPECT_EQ(dialog->YesNoPanel(s.size).text->fontSize, 30);
    EXPECT_EQ(dialog->YesNoPanel(s.size).titleText->text, "Title");
    EXPECT_EQ(dialog->YesNoPanel(s.size).titleText->fontSize, 40);
    dialog->DecideYESNO(true);
    ASSERT_TRUE(driver.StepUntil([&] { return q.IsDone(); }, 40));

    // Unlike the calls that return a routine for the host, this one starts the coroutine itself
    // and returns its handle.
    engine::Coroutine c = dialog->ShowDialogCloseStart("info", "", s.size);
    EXPECT_EQ(dialog->ClosePanel(s.size).obj->name, s.close);
    EXPECT_TRUE(dialog->ClosePanel(s.size).obj->activeSelf());
    EXPECT_EQ(dialog->ClosePanel(s.size).titleText->text, "") << "an empty title clears the old one";
    dialog->DecideCLOSE();
    ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 40));

    // The size does not choose a panel here: all five sizes must open the one SS panel.
    engine::Coroutine sure = host->StartCoroutine(dialog->ShowDialogSURENO("rate us?", "", s.size, 24, 1, 36, 1));
    EXPECT_TRUE(dialog->sureno_SS.obj->activeSelf());
    dialog->DecideYESNO(false);
    ASSERT_TRUE(driver.StepUntil([&] { return sure.IsDone(); }, 40));
}

// S, M and L share the middle panel; SS and LL have panels of their own.
INSTANTIATE_TEST_SUITE_P(Sizes, DialogSizeTest,
                         ::testing::Values(SizeCase{MyDialog::SS, "YesNo_SS", "Close_SS"},
                                           SizeCase{MyDialog::S, "YesNo", "Close"},
                                           SizeCase{MyDialog::M, "YesNo", "Close"},
                                           SizeCase{MyDialog::L, "YesNo", "Close"},
                                           SizeCase{MyDialog::LL, "YesNo_LL", "Close_LL"}));

TEST_F(MyDialogTest, ALongPanelStartsAtTheTopWithTheMessageAsTallAsItsText) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "Line " + std::to_string(i) + " of the terms of use.\n";
    // Scrolls to the bottom first, since 0 is the bottom and 1 the top. Otherwise the final check
    // could pass without the question having reset the position.
    dialog->yesno_LL.scrollRect->SetVerticalNormalizedPosition(0.0f);
    engine::Coroutine c = host->StartCoroutine(dialog->ShowDialogYESNO(text, "Terms", MyDialog::LL, 26, 1, 36, 1));
    engine::Text* message = dialog->yesno_LL.text.get();
    // No step has run, so the height is already fitted to the text when the question starts. The
    // next check proves the 80 lines really overflow the view; if they fitted, the scroll position
    // would say little.
    EXPECT_FLOAT_EQ(message->rectTransform()->sizeDelta.y, message->preferredHeight());
    EXPECT_GT(message->rectTransform()->rect().height, dialog->yesno_LL.scrollRect->transform()->rect().height);
    EXPECT_FLOAT_EQ(dialog->yesno_LL.scrollRect->verticalNormalizedPosition(), 1.0f);
    dialog->DecideYESNO(true);
    ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 40));
}

TEST_F(MyDialogTest, TheBusyNoticeStaysUpUntilHidden) {
    engine::Coroutine show = host->StartCoroutine(dialog->ShowDialogNOTIFY("Connecting..."));
    // The show routine ends while the notice stays up, unlike the questions, whose routines end
    // with the panel hidden. GetShowDialog stays true until the hide routine is run.
    ASSERT_TRUE(driver.StepUntil([&] { return show.IsDone(); }, 40));
    driver.Step(20);
    EXPECT_TRUE(dialog->notify->activeSelf());
    EXPECT_TRUE(dialog->GetShowDialog());
    engine::Coroutine hide = host->StartCoroutine(dialog->HideDialogNOTIFY());
    ASSERT_TRUE(driver.StepUntil([&] { return hide.IsDone(); }, 40));
    EXPECT_FALSE(dialog->notify->activeSelf());
    EXPECT_FALSE(dialog->GetShowDialog());
}

TEST_F(MyDialogTest, TheInterstitialStaysThreeRealSecondsWhateverTheTimeScale) {
    // At a tenth of normal speed, three scaled seconds would last 30 real ones, far beyond the 3.6
    // allowed below. The room above 3.0 is for the frames around the wait.
    engine::Time::timeScale = 0.1f;
    engine::Coroutine c = host->StartCoroutine(dialog->ShowInterstitial());
    const double start = engine::Time::realtimeSinceStartup;
    ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 600));
    // The scale is static and would slow down later tests. The real clock used by the checks does
    // not depend on it.
    engine::Time::timeScale = 1.0f;
    EXPECT_GE(engine::Time::realtimeSinceStartup - start, 3.0);
    EXPECT_LT(engine::Time::realtimeSinceStartup - start, 3.6);
    EXPECT_FALSE(dialog->showInterstitial->activeSelf());
}

TEST_F(MyDialogTest, HintsShowTheCloseDialogThroughTheHelper) {
    SystemTextManager::SystemLanguage entry;
    // The first string is the title and the second the message, as the checks below show. The
    // language is English here, so the en entry is the one used.
    entry.en = systemtext::SystemText{"Home", "This is your home."};
    // No dialog is passed in: the helper has to find the one built in SetUp.
    engine::Coroutine c = DialogHelper::ShowDialog(entry, MyDialog::SS);
    ASSERT_TRUE(static_cast<bool>(c));
    EXPECT_TRUE(dialog->close_SS.obj->activeSelf());
    EXPECT_EQ(dialog->close_SS.text->text, "This is your home.");
    EXPECT_EQ(dialog->close_SS.titleText->text, "Home");
    dialog->DecideCLOSE();
    EXPECT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 40));
}

TEST_F(MyDialogTest, TheYesNoPanelInSizeMIsDrawnHeadless) {
    engine::SoftwareRenderer renderer;
    engine::Coroutine c = AskMiddle("Could not connect to the network. Do you want to reconnect?");
    // More than the 11 steps of the fade in, so the colours below are those of a fully opaque
    // panel.
    driver.Step(15);
    engine::UI::PrepareFrame();
    renderer.BeginFrame(engine::Screen::width, engine::Screen::height, engine::Color::black());
    engine::UI::DrawCanvases(renderer);
    renderer.EndFrame();
    const std::string path = engine::Paths::MakeTempFolder("dialog") + "/yesno_m.png";
    ASSERT_TRUE(renderer.SaveFramePng(path));
    // The window is light, the shade around it dark, the YES button coloured.
    engine::Color centre = renderer.PixelAt(960, 640);
    engine::Color corner = renderer.PixelAt(20, 20);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_LT(corner.r, 0.1f);
    // This comes to (1180, 320). Requiring red to exceed green by 0.2 rules out white, grey and
    // black, whose channels are equal.
    engine::Color yes = renderer.PixelAt(960 + 220, 540 - 300 + 80);
    EXPECT_GT(yes.r, yes.g + 0.2f);
    // Some pixels of the message text are dark ink on the light window, in the rows it may wrap to.
    int ink = 0;
    // Reads every fourth row from 440 to 596, 40 rows of 920 pixels or 36,800 samples. More than
    // 10 dark ones are enough, so the check holds however the text wraps.
    for (int y = 440; y < 600; y += 4)
        for (int x = 500; x < 1420; ++x)
            if (renderer.PixelAt(x, y).r < 0.5f) ++ink;
    EXPECT_GT(ink, 10);
    dialog->DecideYESNO(true);
}

}  // namespace

namespace {

// Every panel has the widgets its routines use, at the shared paths, with
// the fixed captions.
TEST_F(MyDialogTest, EveryPanelHasItsWidgetsAndCaptionsAtTheSharedPaths) {
    // One row describes a panel: whether it has a title, whether its message scrolls, and the path
    // and caption of its buttons.
    struct Case {
        const MyDialog::DialogClass* panel;
        bool titled, scrolling;
        std::vector<std::pair<const char*, const char*>> buttons;
    };
    // The SURE button sits at the same path as YES, so code that finds a button by path treats
    // both kinds of question alike.
    const Case cases[] = {
        {&dialog->yesno, true, false, {{dialog_paths::kYesButton, "YES"}, {dialog_paths::kNoButton, "NO"}}},
        {&dialog->yesno_SS, true, false, {{dialog_paths::kYesButton, "YES"}, {dialog_paths::kNoButton, "NO"}}},
        {&dialog->yesno_LL, true, true, {{dialog_paths::kYesButton, "YES"}, {dialog_paths::kNoButton, "NO"}}},
        {&dialog->sureno_SS, true, false, {{dialog_paths::kYesButton, "SURE"}, {dialog_paths::kNoButton, "NO"}}},
        {&dialog->close, true, false, {{dialog_paths::kCloseButton, "CLOSE"}}},
        {&dialog->close_SS, true, false, {{dialog_paths::kCloseButton, "CLOSE"}}},
        {&dialog->close_LL, true, true, {{dialog_paths::kCloseButton, "CLOSE"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.panel->obj);
        const std::string name = c.panel->obj->name;
        engine::ui::Binder bind(c.panel->obj.get());
        EXPECT_FALSE(c.panel->obj->activeSelf()) << name;
        EXPECT_NE(c.panel->obj->GetComponent<AlphaMotion>(), nullptr) << name;
        // Compares pointers, so the stored field must be the very widget found at the path, not
        // another one with equal text.
        EXPECT_EQ(c.panel->titleText.get(), c.titled ? bind.Get<engine::Text>(dialog_paths::kTitle) : nullptr) << name;
        EXPECT_EQ(c.panel->text.get(),
                  bind.Get<engine::Text>(c.scrolling ? dialog_paths::kScrollMessage : dialog_paths::kMessage))
            << name;
        EXPECT_EQ(static_cast<bool>(c.panel->scrollRect), c.scrolling) << name;
        for (auto [path, caption] : c.buttons) {
            // Stops the test before the caption under a missing button is looked up and
            // dereferenced.
            ASSERT_NE(bind.Get<engine::Button>(path), nullptr) << name << " " << path;
            EXPECT_EQ(bind.Get<engine::Text>(engine::ui::Join(path, dialog_paths::kButtonCaption))->text, caption)
                << name;
        }
        EXPECT_TRUE(bind.complete()) << name;
    }
    // These two panels are not DialogClass objects and have no row in the table, so their message
    // fields are checked here.
    EXPECT_EQ(dialog->okText.get(), engine::ui::Binder(dialog->ok.get()).Get<engine::Text>(dialog_paths::kMessage));
    EXPECT_EQ(dialog->notifyText.get(),
              engine::ui::Binder(dialog->notify.get()).Get<engine::Text>(dialog_paths::kMessage));
    ASSERT_TRUE(dialog->showInterstitial);
    EXPECT_EQ(dialog->showInterstitial->name, "Interstitial");
}

}  // namespace

namespace {

// The dialog outlives every scene: a language change relabels its buttons on the next frame.
TEST_F(MyDialogTest, TheButtonCaptionsFollowALanguageChange) {
    // Looks the text up again at each call and returns a copy, so a string read before the change
    // cannot be mistaken for the new one.
    auto caption = [&](const MyDialog::DialogClass& panel, const char* path) {
        return engine::ui::Binder(panel.obj.get())
            .Get<engine::Text>(engine::ui::Join(path, dialog_paths::kButtonCaption))
            ->text;
    };
    EXPECT_EQ(caption(dialog->yesno, dialog_paths::kYesButton), "YES");
    // Setting the static is all a language change takes; no call tells the dialog, which has to
    // notice it during the next frame.
    Config::languageType = Config::Korean;
    driver.Step();
    // No question is open, so these panels are inactive: relabelling must reach hidden panels as
    // well.
    EXPECT_EQ(caption(dialog->yesno, dialog_paths::kYesButton), "예");
    EXPECT_EQ(caption(dialog->yesno_SS, dialog_paths::kNoButton), "아니요");
    EXPECT_EQ(caption(dialog->close, dialog_paths::kCloseButton), "닫기");
    Config::languageType = Config::Japanese;
    driver.Step();
    EXPECT_EQ(caption(dialog->sureno_SS, dialog_paths::kNoButton), "いいえ");
    EXPECT_EQ(caption(dialog->close_LL, dialog_paths::kCloseButton), "閉じる");
    // The language is static and outlives the fixture; other tests expect the English captions.
    Config::languageType = Config::English;
}

}  // namespace
