// The kana-grid name entry: the keys' candidate lists, the two cursors'
// moves, the name kept at four characters, the dialogs and the way out
// through the hub, and pictures of the grid and its candidate window.
#include "engine/core/Files.h"
#include "engine/data/Encoding.h"
#include "engine/gfx/Utf8.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/services/ISoundService.h"
#include "game/flow/KanaGrid.h"
#include "game/flow/NameEntry.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/Stopover.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace paths = flow::name_paths;

// Candidate texts are compared as UTF-32, so one full-width character is one position for size(),
// substr() and find().
std::u32string U(const std::string& s) { return engine::Utf8::Decode(s).text; }

// The key at a grid position, with its candidates.
kana::Candidates Key(int row, int column) {
    // The code tables are built at the first call and shared by later ones. Row comes before
    // column here, in the same order as StrArray(), so one pair of numbers picks both the codes
    // and the label of a key.
    static const kana::CodeTables tables = kana::BuildCodeTables();
    return kana::BuildCandidates(tables.At(row, column), kana::StrArray()[row][column]);
}

// Line n of a candidate text, without its line break.
std::u32string Line(const std::u32string& text, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find(U'\n', start) + 1;
    // A last line without a line break works too: find() gives npos, the count becomes huge, and
    // substr() cuts it to the end of the text.
    return text.substr(start, text.find(U'\n', start) - start);
}

TEST(KanaGridKeys, MeListsItsKanaThenItsKanjiOnTheNextRow) {
    const kana::Candidates me = Key(1, 8);
    ASSERT_EQ(kana::StrArray()[1][8], "め");
    EXPECT_TRUE(me.opens);
    // The two kana are followed by full-width spaces up to the row width of 13, which is what
    // makes the kanji begin at column 0 of the next line.
    EXPECT_EQ(Line(me.text, 0), U("めメ　　　　　　　　　　　"));
    // The 17 kanji of this key fill one row of 13 and leave 4 for the row after it.
    EXPECT_EQ(Line(me.text, 1), U("冥名命明盟迷銘鳴姪牝滅免棉"));
    EXPECT_EQ(Line(me.text, 2), U("綿緬面麺"));
    // Three lines fit in the window, which shows five, so there is nothing to scroll to.
    EXPECT_EQ(me.maxIndexY, 0);
}

TEST(KanaGridKeys, TheLetterKeyListsFiftyTwoFullWidthLettersAndDoesNotScroll) {
    const kana::Candidates letters = Key(2, 10);
    ASSERT_EQ(kana::StrArray()[2][10], "英");
    std::u32string all;
    // Four rows of 13 give the 52 letters: the capitals take rows 0 and 1, the small letters rows
    // 2 and 3, with no padding between them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Line(letters.text, i).size(), 13u) << i;
        all += Line(letters.text, i);
    }
    ASSERT_EQ(all.size(), 52u);
    EXPECT_EQ(all.substr(0, 26), U("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"));
    EXPECT_EQ(all.substr(26), U("ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"));
    EXPECT_EQ(letters.rows, 4);
    EXPECT_EQ(letters.maxIndexY, 0);
}

TEST(KanaGridKeys, DigitsKanaOnlyKeysAndGaps) {
    EXPECT_EQ(Line(Key(3, 10).text, 0), U("０１２３４５６７８９"));
    // を and ん open a window of their kana row only.
    for (int column : {7, 9}) {
        const kana::Candidates k = Key(4, column);
        EXPECT_TRUE(k.opens);
        EXPECT_EQ(k.text.size(), 14u) << column;  // one row of 13, and its line break
    }
    EXPECT_EQ(Line(Key(4, 7).text, 0).substr(0, 2), U("をヲ"));
    // A gap is a grid position without a key: it lies between the keys at (2, 5) and (2, 7), does
    // not open and has no text at all, not even a padded row.
    const kana::Candidates gap = Key(2, 6);
    EXPECT_FALSE(gap.opens);
    EXPECT_TRUE(gap.text.empty());
    EXPECT_EQ(Line(Key(0, 2).text, 0).substr(0, 5), U("ぅうゥウヴ"));  // the extra katakana
}

TEST(KanaGridKeys, TheKanjiRangesOfTheKanaKeysFollowOneAnother) {
    const kana::CodeTables t = kana::BuildCodeTables();
    // The kanji run through columns 0 to 4 of every row first and only then through columns 5 to
    // 9. The gaps are left out, and so are the keys at (4, 7) and (4, 9), which have a kana row
    // only.
    const int order[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0},
                            {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 0}, {4, 1},
                            {4, 2}, {4, 3}, {4, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {1, 5}, {1, 6}, {1, 7},
                            {1, 8}, {1, 9}, {2, 5}, {2, 7}, {2, 9}, {3, 5}, {3, 6}, {3, 7}, {3, 8}, {3, 9}, {4, 5}};
    // next is the lowest code not yet covered by a key already visited.
    int next = 0x889F;
    for (const auto& at : order) {
        // Between two ranges lie only codes that hold no character.
        const int start = t.charArray[at[0]][at[1]];
        // A start below next would mean that two keys list the same kanji.
        EXPECT_GE(start, next) << kana::StrArray()[at[0]][at[1]];
        for (int code = next; code < start; ++code)
            EXPECT_FALSE(engine::Encoding::Cp932CodeToUtf8(code)) << std::hex << code;
        // charArray2 holds the last code of a range, itself included, so the following range may
        // begin one higher.
        next = t.charArray2[at[0]][at[1]] + 1;
    }
    // With the inclusive end, the last key's range closes at 0x9872.
    EXPECT_EQ(next, 0x9873);
    // -1 marks an entry without codes. Column 10 has no key in rows 0 and 1, which is also why the
    // cursor cannot go there.
    for (int row : {0, 1}) EXPECT_EQ(t.charArray[row][10], -1);
    for (int row : {2, 4})
        for (int column : {6, 8}) EXPECT_EQ(t.charArray_hira[row][column], -1);
}

TEST(KanaGridKeys, TheWindowShowsFiveLinesAndSkipsGapsAndBreaks) {
    const std::u32string text = Key(2, 1).text;  // し: many rows of kanji
    EXPECT_GT(Key(2, 1).maxIndexY, 0);
    const std::u32string shown = kana::WindowText(text, 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), U'\n'), 5);
    EXPECT_EQ(Line(shown, 0), Line(text, 1));
    // The numbers are column, row in the window and scroll position. A result of 0 means that the
    // cell holds nothing to pick.
    EXPECT_EQ(kana::CandidateAt(text, 0, 0, 0), U'し');
    EXPECT_EQ(kana::CandidateAt(text, 12, 0, 0), 0u);  // the gap after the kana
    const std::u32string me = Key(1, 8).text;
    EXPECT_EQ(kana::CandidateAt(me, 4, 2, 0), 0u);  // past the short last row: its line break
    EXPECT_EQ(kana::CandidateAt(me, 3, 2, 0), U'麺');
    EXPECT_EQ(kana::CandidateAt(me, 0, 3, 0), 0u);
}

// Every test starts on an open grid with a full name of four characters. Tests that need the
// candidate window therefore erase at least one character first, since a full name keeps the
// window shut.
class KanaGridScreenTest : public flow_test::TitleFlowTest {
protected:
    void SetUp() override {
        TitleFlowTest::SetUp();
        // The recorder is bound before the scene opens, so the screen's sounds reach it from the
        // start.
        SoundService::Bind(sound);
        // The hub is replaced by a scene with a single root object. Leaving the grid then ends
        // there, and Stopover::nextScene can be read as the grid left it.
        engine::SceneManager::Register("Stopover", [](engine::Scene& s) { s.CreateRoot("Arrived"); });
        NameInput::name = "ほしぞら";
        Open(NameInput::kSceneName);
        input = Component<NameInput>("NameInput");
        ASSERT_NE(input, nullptr);
        Driver().Step(12);  // the cursors' first delay
    }

    // The steps after the press let the screen act on it and give the cursor time before the next
    // one.
    void Pad(const char* button) {
        Driver().PressButton(button);
        Driver().Step(10);
    }
    // Puts the grid cursor on a key directly, past its own move rules, so a test can start from
    // any place. posy is the row and posx the column.
    void At(int row, int column) {
        input->nameinputcursor->posy = row;
        input->nameinputcursor->posx = column;
        input->nameinputcursor->Place();
    }
    bool WindowOpen() const { return input->selectname && input->selectname->activeSelf(); }
    std::string CharText(int i) const { return input->text[static_cast<size_t>(i)]->text; }
    // Tests compare the whole list of sounds, so earlier ones have to go before the press that is
    // being checked.
    void ClearSounds() { sound->sysSE.clear(); }

    NameInput* input = nullptr;
    // Kept here as well as given to the service, so that tests can read what was played.
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
};

TEST_F(KanaGridScreenTest, AFullNameRefusesMoreOnTheGridAndInTheWindow) {
    EXPECT_EQ(CharText(0), "ほ");
    EXPECT_EQ(CharText(3), "ら");
    // The name is still full, so Circle is answered by the error sound alone and no window opens.
    Pad("Circle");
    EXPECT_EQ(sound->sysSE, std::vector<std::string>{"sysse_error"});
    EXPECT_FALSE(WindowOpen());
    // Three characters: the window opens; Triangle refills the name and leaves it open.
    Pad("Cross");
    EXPECT_EQ(NameInput::name, "ほしぞ");
    At(1, 8);
    Pad("Circle");
    ASSERT_TRUE(WindowOpen());
    Pad("Triangle");
    EXPECT_EQ(NameInput::name, "ほしぞら");
    EXPECT_TRUE(WindowOpen());
    ClearSounds();
    Pad("Circle");
    EXPECT_EQ(sound->sysSE, std::vector<std::string>{"sysse_error"});
    EXPECT_EQ(NameInput::name, "ほしぞら");
}

TEST_F(KanaGridScreenTest, ACandidateIsAppendedAndClosesTheWindow) {
    Pad("Cross");
    Pad("Cross");
    EXPECT_EQ(NameInput::name, "ほし");
    // The bar's index is the name's length: with two characters the bar at index 2 is on and the
    // one at 3 is off.
    EXPECT_TRUE(input->underbar[2]->activeSelf());
    EXPECT_FALSE(input->underbar[3]->activeSelf());
    At(1, 8);  // め
    Pad("Circle");
    ASSERT_TRUE(WindowOpen());
    EXPECT_EQ(engine::Utf8::Decode(input->selectnametext->text).text.substr(0, 3), U("<co"));  // the highlight
    Pad("Ddown");  // to the kanji row
    Pad("Circle");
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(NameInput::name, "ほし冥");
    EXPECT_EQ(CharText(2), "冥");
    // The window opened on its first cell again.
    Pad("Circle");
    EXPECT_EQ(input->nameinputcursor2->posx, 0);
    EXPECT_EQ(input->nameinputcursor2->posy, 0);
    Pad("Cross");
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(NameInput::name, "ほし冥");  // Cross in the window only closes it
}

TEST_F(KanaGridScreenTest, TheWindowScrollsBelowItsLastRow) {
    Pad("Cross");
    At(2, 1);  // し
    Pad("Circle");
    ASSERT_TRUE(WindowOpen());
    // Four moves down go from row 0 to row 4, the last of the five lines shown, without scrolling.
    // The fifth has no row left to go to and scrolls the text by one line.
    for (int i = 0; i < 4; ++i) Pad("Ddown");
    EXPECT_EQ(input->nameinputcursor2->posy, 4);
    EXPECT_EQ(input->nameinputcursor2->curIndexY, 0);
    Pad("Ddown");
    EXPECT_EQ(input->nameinputcursor2->curIndexY, 1);
    EXPECT_EQ(engine::Utf8::Decode(input->selectnametext->text).text.find(Line(input->_text, 0)), std::u32string::npos);
    // Four moves up bring the cursor back to row 0, and the fifth scrolls the text back to its
    // first line.
    for (int i = 0; i < 5; ++i) Pad("Dup");
    EXPECT_EQ(input->nameinputcursor2->curIndexY, 0);
}

// One cursor move: start cell, button and expected cell. Equal start and target cells mean that
// the move is refused. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct MoveCase {
    const char* name;
    int row, column;
    const char* button;
    int toRow, toColumn;
};

class KanaCursorTest : public KanaGridScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KanaCursorTest, MovesWithinTheGridsRules) {
    At(GetParam().row, GetParam().column);
    Pad(GetParam().button);
    EXPECT_EQ(input->nameinputcursor->posy, GetParam().toRow);
    EXPECT_EQ(input->nameinputcursor->posx, GetParam().toColumn);
}

// Column 10 has keys in rows 2 and 3 among these cases. Right from (2, 9) therefore reaches it,
// right from (0, 9) does not, and Up stops at (2, 10). The edges do not wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, KanaCursorTest,
    ::testing::Values(MoveCase{"YoToEi", 2, 9, "Dright", 2, 10}, MoveCase{"HoStays", 0, 9, "Dright", 0, 9},
                      MoveCase{"EiNotUp", 2, 10, "Dup", 2, 10}, MoveCase{"KiUpFromSuu", 3, 10, "Dup", 2, 10},
                      MoveCase{"LeftEdge", 1, 0, "Dleft", 1, 0}, MoveCase{"BottomEdge", 4, 3, "Ddown", 4, 3},
                      MoveCase{"Down", 0, 3, "Ddown", 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KanaGridScreenTest, ConfirmingAnEmptyNamePutsTheDefaultInPlace) {
    // One Cross erases one character, so four empty the name. A fifth would open the dialog about
    // going back.
    for (int i = 0; i < 4; ++i) Pad("Cross");
    EXPECT_EQ(NameInput::name, "");
    // On an empty name Start only fills in the default and asks nothing yet.
    Pad("Start");
    EXPECT_EQ(NameInput::name, "ほしぞら");
    EXPECT_FALSE(MyDialog::Instance()->GetShowDialog());
}

TEST_F(KanaGridScreenTest, TheBackDialogRestoresTheNameAndLeavesForTheTitle) {
    for (int i = 0; i < 4; ++i) Pad("Cross");
    // The answer has to be ready before the press that opens the dialog.
    answers = {true};
    Pad("Cross");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover"; }));
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs[0], "タイトル画面に戻ります。\nよろしいですか？");
    EXPECT_EQ(Stopover::nextScene, "Title");
    // The name was empty when the dialog opened, so this value was put back on the way out.
    EXPECT_EQ(NameInput::name, "ほしぞら");
}

TEST_F(KanaGridScreenTest, NoToTheBackDialogReturnsToTheGrid) {
    for (int i = 0; i < 4; ++i) Pad("Cross");
    answers = {false};
    Pad("Cross");
    // Both halves are needed: before the dialog opens, GetShowDialog() is false as well.
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && !MyDialog::Instance()->GetShowDialog(); }));
    Driver().Step(3);
    EXPECT_FALSE(input->showDialog);
    EXPECT_TRUE(input->isMain);
    At(0, 0);
    // The cursors' delay is waited out again, as after opening the scene, before Circle shows that
    // the grid takes input.
    Driver().Step(12);
    Pad("Circle");
    EXPECT_TRUE(WindowOpen());
}

TEST_F(KanaGridScreenTest, TheDecideDialogKeepsTheNameForTheStoryAndGoesOn) {
    // The question is compared word for word, so the language is fixed before it is asked.
    Config::SetLanguageType(Config::Japanese);
    Pad("Cross");
    At(0, 0);
    Pad("Circle");
    Pad("Circle");  // あ's first candidate: ぁ
    EXPECT_EQ(NameInput::name, "ほしぞぁ");
    answers = {true};
    Pad("Start");
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover"; }));
    EXPECT_EQ(seenDialogs[0], "名前は『ほしぞぁ』でよろしいですか？");
    EXPECT_EQ(ADVManagerStatics::playername, "ほしぞぁ");
    EXPECT_EQ(Stopover::nextScene, "RouteSelect");
    EXPECT_TRUE(Stopover::nowloading);
}

// The decide button does what the pad's Start does, for a tap: asks about the name, then goes on.
TEST_F(KanaGridScreenTest, TheDecideButtonAsksAboutTheNameAndGoesOnForATap) {
    Config::SetLanguageType(Config::Japanese);
    answers = {true};
    ASSERT_TRUE(Driver().Tap(std::string(flow::name_paths::kGridCanvas) + "/" + flow::name_paths::kDecide));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover"; }));
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs[0], "名前は『ほしぞら』でよろしいですか？");
    EXPECT_EQ(Stopover::nextScene, "RouteSelect");
}

// A player of another language is asked in that language; NO keeps the grid open.
TEST_F(KanaGridScreenTest, TheNameQuestionReadsInThePlayersLanguage) {
    Config::SetLanguageType(Config::English);
    answers = {false};
    ASSERT_TRUE(Driver().Tap(std::string(flow::name_paths::kGridCanvas) + "/" + flow::name_paths::kDecide));
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }));
    EXPECT_EQ(seenDialogs[0], "Use the name “ほしぞら”?");
    // Further steps leave time for an unwanted scene change to show itself.
    Driver().Step(10);
    EXPECT_EQ(ActiveName(), NameInput::kSceneName);
}

struct KanaPicture {
    int language;
    const char* name;
};

class KanaPictureTest : public KanaGridScreenTest, public ::testing::WithParamInterface<KanaPicture> {};

TEST_P(KanaPictureTest, TheGridAndItsCandidateWindowRender) {
    // The language is set before the scene is opened again, so that the new screen is built with
    // it. SetUp has already opened one in the earlier language.
    Config::languageType = GetParam().language;
    Open(NameInput::kSceneName);
    // The second Open() made a new screen, so the pointer from SetUp must be replaced before At()
    // or WindowOpen() use it.
    input = Component<NameInput>("NameInput");
    Driver().Step(12);
    const std::string dir = std::string(VELQ_BINARY_DIR) + "/title-frames/";
    Pad("Cross");
    At(1, 8);
    Driver().Step(2);
    // The grid's picture is only saved. The picture of the window below is the one compared with a
    // stored image.
    ASSERT_TRUE(Driver().SaveFrame(dir + "kana_grid_" + GetParam().name + ".png"));
    Pad("Circle");
    ASSERT_TRUE(WindowOpen());
    // Right and Down move the highlight from the first cell to row 1, column 1, which is 名 in the
    // list of め.
    Pad("Dright");
    Pad("Ddown");
    const auto compare = Driver().CompareFrame(
        dir + "kana_window_" + GetParam().name + ".png",
        std::string(VELQ_SOURCE_DIR) + "/tests/game/flow/golden/kana_window_" + GetParam().name + ".png");
    EXPECT_TRUE(compare.same) << compare.message;
}

INSTANTIATE_TEST_SUITE_P(Languages, KanaPictureTest,
                         ::testing::Values(KanaPicture{Config::Japanese, "ja"}, KanaPicture{Config::English, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
