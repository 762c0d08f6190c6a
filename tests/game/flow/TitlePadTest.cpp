// The pad title: press start shows the menu, the menu wraps at both ends,
// keeps its choice across scenes, slides a de-highlighted entry back, and a
// second confirm in the same scene does nothing.
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/MotionMove.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/TitlePad.h"
#include "game/flow/TitlePadPaths.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace paths = flow::pad_title_paths;

// Drives the title by pad and tap through the headless driver. The highlighted entry lives in the
// static TitleCustomMoveButton::focus, counted from 0 to 4, and the tests read results from it,
// from the On and Off objects of each entry and from the active scene's name. Most tests start
// with OpenMenu and then step the menu with Pad.
class TitlePadTest : public flow_test::TitleFlowTest {
protected:
    // The base SetUp runs first, and the bindings and scenes of these tests are laid over what it
    // prepared.
    void SetUp() override {
        TitleFlowTest::SetUp();
        // The recorder keeps the names of the system sounds in sysSE, so a test can count presses
        // that were answered.
        SoundService::Bind(sound);
        // The focus is static and outlives a scene, so without this a test would start on the
        // entry the previous one left.
        TitleCustomMoveButton::focus = 0;
        // Each destination is a bare scene with one root object, enough for ActiveName to show
        // where a choice led without running the real screen.
        for (const char* s : {"DownloadAssets", "NameInput", "Config_Main", "DateTransfer", "Extra", "Movie"})
            engine::SceneManager::Register(s, [](engine::Scene& scene) { scene.CreateRoot("Arrived"); });
    }
    // Leaves the menu open with the ok sound already recorded. The 20 frames let the panel change
    // finish before the next press.
    void OpenMenu() {
        Open("Title");
        Driver().PressButton("Circle");  // press start
        Driver().Step(20);
        menu = Component<TitleCustomMoveButton>(std::string(paths::kCanvas) + "/" + paths::kTitle2);
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_NE(menu, nullptr);
    }
    // A missing object also reads as not highlighted, so a false result alone does not prove that
    // the entry exists.
    bool Highlighted(int i) {
        engine::GameObject* on =
            engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + paths::kEntry + std::to_string(i) + "/On");
        return on && on->activeSelf();
    }
    // Presses once and waits 20 frames, so that consecutive calls count as separate moves.
    void Pad(const char* button) {
        Driver().PressButton(button);
        Driver().Step(20);
    }

    static std::string At(const std::string& path) { return std::string(paths::kCanvas) + "/" + path; }
    static std::string Look(int entry, const char* look) {
        return At(paths::kEntry + std::to_string(entry) + "/" + look);
    }
    // Null both when there is no event system and when nothing is selected.
    static engine::GameObject* Selected() {
        return engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    }
    // Idles on the title for the attract time and a little more.
    void Idle() { Driver().Step(60 * (paths::kAttractSeconds + 1)); }

    TitleCustomMoveButton* menu = nullptr;
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
};

TEST_F(TitlePadTest, PressStartShowsTheMenuOnItsFirstEntry) {
    OpenMenu();
    EXPECT_FALSE(engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + paths::kTitle1)->activeSelf());
    EXPECT_TRUE(engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + paths::kTitle2Show)->activeSelf());
    // Comparing the whole list also proves that press start sounded exactly once.
    EXPECT_EQ(sound->sysSE, std::vector<std::string>{"sysse_ok"});
    EXPECT_TRUE(Highlighted(0));
    EXPECT_EQ(ActiveName(), "Title");  // the press that showed the menu chose nothing
}

// The focus goes 0, 4, 0, 1: up from the first entry, down from the last, then one ordinary step.
TEST_F(TitlePadTest, TheMenuWrapsAtBothEnds) {
    OpenMenu();
    Pad("Dup");
    EXPECT_EQ(TitleCustomMoveButton::focus, 4);  // the last of the five entries
    EXPECT_TRUE(Highlighted(4));
    Pad("Ddown");
    EXPECT_EQ(TitleCustomMoveButton::focus, 0);
    Pad("Ddown");
    EXPECT_EQ(TitleCustomMoveButton::focus, 1);
    // Three moves, three select sounds. They are counted by name because the list also holds the
    // ok sound of press start.
    EXPECT_EQ(std::count(sound->sysSE.begin(), sound->sysSE.end(), "sysse_select"), 3);
}

// From entry 0 the three possible outcomes differ: up alone would give 4, both moves together 0,
// and down alone 1.
TEST_F(TitlePadTest, DownWinsWhenUpAndDownAreHeldTogether) {
    OpenMenu();
    engine::Input::InjectButton("Dup", true);
    engine::Input::InjectButton("Ddown", true);
    // The buttons are held for two frames only, long enough to be read but meant as a single move.
    Driver().Step(2);
    engine::Input::InjectButton("Dup", false);
    engine::Input::InjectButton("Ddown", false);
    Driver().Step(20);
    EXPECT_EQ(TitleCustomMoveButton::focus, 1);  // down: the next entry
    EXPECT_TRUE(Highlighted(1));
}

TEST_F(TitlePadTest, ADeHighlightedEntrySlidesBackToItsRestAndShowsItsPlainLook) {
    OpenMenu();
    Pad("Ddown");
    // The slide must have ended, since the position below is compared exactly.
    Driver().Step(30);
    const std::string entry0 = std::string(paths::kCanvas) + "/" + paths::kEntry + "0";
    engine::GameObject* on0 = engine::HeadlessDriver::Find(entry0 + "/On");
    EXPECT_FALSE(on0->activeSelf());
    EXPECT_TRUE(engine::HeadlessDriver::Find(entry0 + "/Off")->activeSelf());
    // Entry 0 rests at (-223, 202).
    EXPECT_EQ(on0->transform()->anchoredPosition.x, -223);
    EXPECT_EQ(on0->transform()->anchoredPosition.y, 202);
    EXPECT_TRUE(Highlighted(1));
}

// The menu opens on 0 and each pass presses down once, so the loop value is also the focus. The
// fifth entry, index 4, is left out because RestPosition has no place for it.
TEST_F(TitlePadTest, TheHighlightedEntrySlidesOutFromItsRestOnItsRow) {
    OpenMenu();
    for (int entry : {1, 2, 3}) {
        SCOPED_TRACE(entry);
        Pad("Ddown");
        Driver().Step(30);
        int x = 0, y = 0;
        ASSERT_TRUE(TitleCustomMoveButton::RestPosition(entry, x, y));
        const auto& at = engine::HeadlessDriver::Find(Look(entry, "On"))->transform()->anchoredPosition;
        // For entry 3, which rests at x = -123, the highlight must stand beyond -93.
        EXPECT_GT(at.x, static_cast<float>(x) + 30) << "it stands out to the right";
        EXPECT_EQ(at.y, static_cast<float>(y));
        // The plain look stays at rest, hidden under the highlight.
        const auto& rest = engine::HeadlessDriver::Find(Look(entry, "Off"))->transform()->anchoredPosition;
        EXPECT_EQ(rest.x, static_cast<float>(x));
    }
}

// RestPosition answers for index 3 but returns false for index 4, so the last entry has no place
// to slide back to and stays where its highlight left it.
TEST_F(TitlePadTest, AnEntryPastTheFourthIsNotMovedWhenItLosesTheHighlight) {
    int x = 0, y = 0;
    EXPECT_TRUE(TitleCustomMoveButton::RestPosition(3, x, y));
    EXPECT_EQ(x, -123);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(TitleCustomMoveButton::RestPosition(4, x, y));
    OpenMenu();
    Pad("Dup");  // entry 0 up wraps to the last, the fifth
    Driver().Step(30);
    ASSERT_TRUE(Highlighted(4));
    engine::GameObject* on4 = engine::HeadlessDriver::Find(Look(4, "On"));
    // A copy, not a reference: a reference would follow the object and the later comparison would
    // always hold.
    const engine::Vector2 out = on4->transform()->anchoredPosition;
    Pad("Ddown");
    Driver().Step(30);
    EXPECT_TRUE(Highlighted(0));
    EXPECT_EQ(on4->transform()->anchoredPosition.x, out.x) << "no slide back";
    EXPECT_FALSE(on4->activeSelf());
    EXPECT_TRUE(engine::HeadlessDriver::Find(Look(4, "Off"))->activeSelf());
}

// Two things carry the choice over: the static focus keeps the entry, and returnUIName makes the
// next visit open the menu panel instead of the press start page.
TEST_F(TitlePadTest, TheChoiceLeadsOnOnceAndIsKeptForTheNextVisit) {
    OpenMenu();
    Pad("Ddown");
    // The second press follows at once, before the change of scene has been waited for; the count
    // of loads below shows that it added none.
    Driver().PressButton("Circle");
    Driver().PressButton("Circle");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "NameInput"; }));
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "NameInput"), 1);
    EXPECT_EQ(ReturnSelectUI::returnUIName, "Title2");
    // The title opens again on the menu panel, its choice still highlighted.
    Open("Title");
    Driver().Step(2);
    EXPECT_FALSE(engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + paths::kTitle1)->activeSelf());
    EXPECT_TRUE(engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + paths::kTitle2)->activeSelf());
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(0));
}

// Up from entry 0 wraps to entry 4, whose screen is Extra.
TEST_F(TitlePadTest, TheLastEntryOpensTheExtrasMenu) {
    OpenMenu();
    Pad("Dup");
    Driver().PressButton("Circle");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Extra"; }));
}

// The event system's selection has to follow the pad's focus, here from entry 0 to entry 2,
// because Return acts through the selection as well.
TEST_F(TitlePadTest, TheSelectionStandsOnTheHighlightedEntry) {
    OpenMenu();
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Look(0, "On")));
    Pad("Ddown");
    Pad("Ddown");
    EXPECT_EQ(Selected(), engine::HeadlessDriver::Find(Look(2, "On")));
    // Return reaches both the menu and the selected entry: one choice, one load.
    engine::InputDriver::TapKey(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Config_Main"; }));
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Config_Main"), 1);
}

// What each entry leaves behind for the screen it opens, chosen by pad or by a tap.
struct EntryCase {
    // Index from 0, the same count as TitleCustomMoveButton::focus.
    int entry;
    const char* scene;
    const char* retScene;  // the settings' return memory
    const char* stackTop;  // the back stack's top ("" for empty)
    // Expected value of Movie::moviePlayerMode after the choice; true for the extras entry only.
    bool moviePlayerMode;
};

// The parameter pairs an entry with the way it is chosen: true for a tap, false for the pad.
class TitlePadEntryTest : public TitlePadTest, public ::testing::WithParamInterface<std::tuple<EntryCase, bool>> {};

TEST_P(TitlePadEntryTest, EachEntryOpensItsScreenAndLeavesItsWayBack) {
    // Named copies: a lambda below takes the case, and clang refuses to capture a structured binding.
    const EntryCase c = std::get<0>(GetParam());
    const bool byTap = std::get<1>(GetParam());
    // These are statics that a choice writes. Entry 2 leaves "Title" in retScene and entry 4 sets
    // the movie mode, which would spoil the cases that expect them empty or false.
    ChangeSceneAsync::returnSceneName.clear();
    ReturnButtonScript::retScene.clear();
    Movie::moviePlayerMode = false;
    OpenMenu();
    if (byTap) {
        // The plain look of an entry that is not highlighted takes the tap.
        ASSERT_TRUE(Driver().Tap(Look(c.entry, c.entry == 0 ? "On" : "Off")));
    } else {
        while (TitleCustomMoveButton::focus != c.entry) Pad("Ddown");
        Driver().PressButton("Circle");
    }
    ASSERT_TRUE(StepUntil([&] { return ActiveName() == c.scene; })) << c.scene;
    // A tap has to move the focus to the tapped entry too, not only open its screen.
    EXPECT_EQ(TitleCustomMoveButton::focus, c.entry);
    EXPECT_EQ(ReturnButtonScript::retScene, c.retScene);
    const auto& stack = ChangeSceneAsync::returnSceneName;
    EXPECT_EQ(stack.empty() ? std::string() : stack.back(), c.stackTop);
    // Catches a way back pushed twice, which looking at the top alone would miss.
    EXPECT_LE(stack.size(), 1u);
    EXPECT_EQ(Movie::moviePlayerMode, c.moviePlayerMode);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), c.scene), 1);
}

// Five entries times two ways of choosing make ten tests.
INSTANTIATE_TEST_SUITE_P(Entries, TitlePadEntryTest,
                         ::testing::Combine(::testing::Values(EntryCase{0, "DownloadAssets", "", "", false},
                                                              EntryCase{1, "NameInput", "", "", false},
                                                              EntryCase{2, "Config_Main", "Title", "", false},
                                                              EntryCase{3, "DateTransfer", "", "Title", false},
                                                              EntryCase{4, "Extra", "", "Title", true}),
                                            ::testing::Bool()));

TEST_F(TitlePadTest, LeftIdleThePressStartPagePlaysTheOpeningMovieThatComesBackHere) {
    // Both values differ from what is expected later, so the checks prove that the title itself
    // sets them.
    Movie::filename = "test.mp4";
    Movie::nextscene = "Elsewhere";
    Open("Title");
    // Stops about a second short of the attract time, at 60 frames a second; Idle then carries the
    // wait well past it.
    Driver().Step(60 * (paths::kAttractSeconds - 1));
    EXPECT_EQ(ActiveName(), "Title") << "not before its time";
    Idle();
    ASSERT_EQ(ActiveName(), "Movie");
    EXPECT_EQ(Movie::filename, paths::kAttractMovie);
    EXPECT_EQ(Movie::nextscene, "Title");
    EXPECT_TRUE(Movie::canskip);
}

TEST_F(TitlePadTest, TheMenuShownWithoutPressStartKeepsTheOpeningMovieAway) {
    // As the story's system menu leaves it: the menu panel opens at once.
    ReturnSelectUI::returnUIName = "Title2";
    // Set together with returnUIName before the scene loads, since the title reads them as it
    // opens.
    ReturnSelectUI::returnShowType = "Show";
    Open("Title");
    ASSERT_TRUE(engine::HeadlessDriver::Find(At(paths::kTitle2))->activeInHierarchy());
    Idle();
    EXPECT_EQ(ActiveName(), "Title");
    EXPECT_TRUE(engine::HeadlessDriver::Find(At(paths::kNormal))->activeSelf());
}

// Idling counts only on the press start page; once the menu is open, the same wait leaves the
// title in place.
TEST_F(TitlePadTest, PressStartKeepsTheOpeningMovieAway) {
    OpenMenu();
    Idle();
    EXPECT_EQ(ActiveName(), "Title");
}

}  // namespace
