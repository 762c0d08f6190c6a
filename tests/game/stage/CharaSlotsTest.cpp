// Position words, the same-position rule and the tag-word readers.
#include "engine/core/SceneManager.h"
#include "game/stage/CharaSlots.h"
#include "tests/game/stage/StageFixture.h"

using namespace stage;

// The x is half the screen width times the word's ratio, cut toward zero, with a minus for the
// left side. At 1920, 960 * 0.39583 = 379.997 gives 379, where 19/48 would give 380; 右外２ gives
// 1279 because its ratio lies just below 4/3.
TEST(CharaPositionTest, PositionWordsAtTheScreenWidths) {
    struct Case {
        float width;
        const char* word;
        float x;
    } cases[] = {
        {1280, "左中", -100},    {1280, "左", -253},      {1280, "左奥", -440},
        {1280, "左外", -600},    {1280, "左外２", -853},  {1280, "左外３", -1040},
        {1280, "左外４", -1200}, {1280, "左外５", -1453}, {1280, "左外６", -1640},
        {1280, "左外７", -1800}, {1280, "右中", 100},     {1280, "右", 253},
        {1280, "右外７", 1800},  {1280, "中", 0},         {1920, "右外２", 1279},
        {1920, "左", -379},  // 0.39583, not 19/48
        {1335, "右", 264},  // H = 667
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.width));
        // The word is tried before the closing bracket and before a space, the two ends a word may
        // have.
        EXPECT_EQ(CheckAndGetBustPosition(std::string("[ハル ") + c.word + "]", c.width).x, c.x);
        EXPECT_EQ(CheckAndGetBustPosition(std::string("[ハル ") + c.word + " 出]", c.width).x, c.x);
    }
}

TEST(CharaPositionTest, TheWordLatestInTheTableOrderWinsAndLookalikesDoNot) {
    // The order in the line does not count: 左 is written last, yet 右 stands later in the table.
    // Likewise 左外 stands after 左外２, hence -600.
    EXPECT_EQ(CheckAndGetBustPosition("[ハル 右 左]", 1280).x, 253);
    EXPECT_EQ(CheckAndGetBustPosition("[ハル 左外 左外２]", 1280).x, -600);
    // The table's digits are full width. 左外 does not match either, since a digit follows it
    // instead of a space or bracket.
    EXPECT_EQ(CheckAndGetBustPosition("[ハル 左外2]", 1280).x, kNoPosition);  // ASCII digit
    EXPECT_EQ(CheckAndGetBustPosition("[ハル 出]", 1280).x, kNoPosition);
    EXPECT_EQ(CheckAndGetBustPosition("[ハル 出]", 1280).y, kNoPosition);
}

// A failed occurrence does not end the search, unlike in GetCharaStateWord below. With two spaces,
// the second one serves as the space before the word.
TEST(CharaWordsTest, AWordCountsOnlyBetweenASpaceAndASpaceOrTheClosingBracket) {
    struct Case {
        const char* line;
        const char* word;
        bool has;
    } cases[] = {
        {"[ハル 左]", "左", true},
        {"[ハル 左 出]", "左", true},
        {"[ハル 左外 左]", "左", true},  // the second occurrence is the word
        {"[ハル 左外]", "左", false},
        {"[ハル 右左]", "左", false},
        {"[ハル 左", "左", false},  // no end of the word
        {"左]", "左", false},  // no space before it
        {"[ハル  出]", "出", true},
        {"[ハル 消左速]", "消左", false},
        {"", "左", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasWord(c.line, c.word), c.has) << c.line << " / " << c.word;
}

// Words are tried in list order, and for each one just the first place where it follows a space is
// looked at.
TEST(CharaWordsTest, DressAndDirectionOnlyAtTheirFirstOccurrence) {
    const std::vector<std::string> dresses = {"私服", "制服"};
    EXPECT_EQ(GetCharaStateWord("[ハル 制服 正面]", dresses), "制服");
    EXPECT_EQ(GetCharaStateWord("[ハル 私服]", dresses), "私服");
    // " 私服" first begins a longer word: the next word of the list is tried.
    EXPECT_EQ(GetCharaStateWord("[ハル 私服X 私服 制服]", dresses), "制服");
    // 私服 fails at 私服X and its later, whole occurrence is not tried; 制服 is not in the line, so the
    // result is empty.
    EXPECT_EQ(GetCharaStateWord("[ハル 私服X 私服]", dresses), "");
}

TEST(CharaWordsTest, AppearVanishAndWindowFaceWords) {
    for (const char* line : {"[ハル 出]", "[ハル 消左速 右]", "[ハル 顔]", "[ハル しゃがみ消遅]"})
        EXPECT_TRUE(HasShowOrHideWord(line)) << line;
    // 奥 is a position word, 出す is a longer word, and in [出] a bracket stands before the word where
    // a space is needed.
    for (const char* line : {"[ハル 奥]", "[ハル 出す]", "[ハル]", "[出]"})
        EXPECT_FALSE(HasShowOrHideWord(line)) << line;
}

class SamePositionTest : public StageTest {
protected:
    std::vector<std::string> cast{"ハル", "ミナト", "ソラ"};
    // The tables go by name and the slots by index; a character's place in cast ties the two
    // together.
    CharaTables tables;
    CharaSlots slots;

    void SetUp() override {
        StageTest::SetUp();
        engine::SceneManager::LoadScene("Main");
        for (const auto& n : cast) {
            tables.CharaPosXDic[n] = 0;
            // Three entries to start with, so that a reset can be seen as an empty list.
            tables.CharaStateDic[n] = {"私服", "正面", ""};
        }
        slots.Resize(cast.size());
        for (int i = 0; i < 3; ++i) {
            slots.CharaObjects[static_cast<size_t>(i)] = engine::GameObject::Create("chara" + std::to_string(i));
            slots.CharaFaceObjects[static_cast<size_t>(i)] =
                engine::GameObject::Create("chara" + std::to_string(i) + "_face");
        }
        // ハル and ソラ stay at 0, which leaves ミナト alone at -253, the spot the tests move ハル to.
        tables.CharaPosXDic["ミナト"] = -253;
    }
};

TEST_F(SamePositionTest, ACharacterAppearingWhereAnotherStandsRemovesIt) {
    slots.DestroySamePositionChara(cast, tables, 0, -253);
    // The references turn false once the frame has carried out the destroy requests.
    driver.Step(1);
    EXPECT_FALSE(slots.CharaObjects[1]);
    EXPECT_FALSE(slots.CharaFaceObjects[1]);
    EXPECT_TRUE(slots.CharaObjects[2]);
    // ハル is the one arriving and must not remove itself.
    EXPECT_TRUE(slots.CharaObjects[0]);
    EXPECT_EQ(tables.CharaStateDic["ミナト"].size(), 3u);  // reset only under initCharaStateMode
    EXPECT_EQ(tables.CharaPosXDic["ミナト"], -253);  // the stored position stays
}

TEST_F(SamePositionTest, TheWindowFaceAndTheModeSwitchKeepEveryone) {
    // First the character standing there is the window face, then the arriving one is; either way
    // nobody is removed. The single step comes after the three calls, so a removal by any of them
    // would show.
    slots.windowface = "chara1";
    slots.DestroySamePositionChara(cast, tables, 0, -253);
    slots.windowface = "chara0";
    slots.DestroySamePositionChara(cast, tables, 0, -253);
    slots.windowface.clear();
    slots.samePositionCharaDeleteMode = false;
    slots.DestroySamePositionChara(cast, tables, 0, -253);
    driver.Step(1);
    EXPECT_TRUE(slots.CharaObjects[1]);
    EXPECT_FALSE(slots.CheckSamePositionChara(cast, tables, 1, -253));
    slots.samePositionCharaDeleteMode = true;
    EXPECT_TRUE(slots.CheckSamePositionChara(cast, tables, 1, -253));
    // Index 3 is one past the three names and must give false without reading the cast.
    EXPECT_FALSE(slots.CheckSamePositionChara(cast, tables, 3, 0));  // past the cast
}

TEST_F(SamePositionTest, StateResetUnderTheModeOrWhenForced) {
    slots.initCharaStateMode = true;
    // With the mode on, removing ミナト also empties its state.
    slots.DestroySamePositionChara(cast, tables, 0, -253);
    EXPECT_TRUE(tables.CharaStateDic["ミナト"].empty());
    slots.initCharaStateMode = false;
    slots.InitCharaStateDic(tables, "ソラ", false);
    EXPECT_EQ(tables.CharaStateDic["ソラ"].size(), 3u);
    // Forcing works with the mode off, and a name the table does not know gets an entry.
    slots.InitCharaStateDic(tables, "新顔", true);
    EXPECT_TRUE(tables.CharaStateDic.count("新顔"));
}
