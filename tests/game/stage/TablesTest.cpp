// The stage table, the character table and the face-word table.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/stage/CharaTables.h"
#include "game/stage/StageTable.h"

using namespace stage;

namespace {

struct Quiet : ::testing::Test {
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
    }
};

using StageTableTest = Quiet;
using CharaTableTest = Quiet;
using FaceTableTest = Quiet;

}  // namespace

TEST_F(StageTableTest, RowsKeepFileOrderRepeatsKeepTheFirstBadRowsAreSkippedByNumber) {
    StageTable t;
    t.Load(R"({"stagedata":[
        {"stageName":"港","fileName":"harbor.png"},
        {"stageName":"灯台"},
        {"stageName":"教室","fileName":"classroom.png"},
        {"stageName":"港","fileName":"other.png"},
        7,
        {"stageName":"部屋","fileName":"room.png"}]})");
    EXPECT_EQ(t.stageList, (std::vector<std::string>{"港", "教室", "部屋"}));
    EXPECT_EQ(t.stage["港"], "harbor.png");
    EXPECT_TRUE(engine::Log::Contains("row 1 skipped"));
    EXPECT_TRUE(engine::Log::Contains("row 3 repeats stage \"港\""));
    EXPECT_TRUE(engine::Log::Contains("row 4 skipped"));
}

TEST_F(StageTableTest, UnreadableOrMissingTableLeavesNoNamesWithALogLine) {
    StageTable t;
    t.stageList = {"old"};
    t.Load("{not json");
    EXPECT_TRUE(t.stageList.empty());
    EXPECT_TRUE(engine::Log::Contains("no \"stagedata\" list"));
}

TEST_F(StageTableTest, TheSampleTableLoads) {
    StageTable t;
    t.LoadBuiltIn();
    EXPECT_EQ(t.stageList, (std::vector<std::string>{"灯台", "灯台の中", "港", "教室", "部屋"}));
}

TEST_F(StageTableTest, TimeWordsInSearchOrderAndCandidateNames) {
    EXPECT_EQ(*StageTable::TimeSuffixOf("[港 夕方]"), "_b");
    EXPECT_EQ(*StageTable::TimeSuffixOf("[港 深夜（消灯）]"), "_e");
    EXPECT_EQ(*StageTable::TimeSuffixOf("[港 早朝（明け方）]"), "_d");
    EXPECT_EQ(*StageTable::TimeSuffixOf("[港 夜 昼]"), "_a");  // the table's order, not the line's
    EXPECT_EQ(StageTable::TimeSuffixOf("[港夜]"), nullptr);
    EXPECT_EQ(BackgroundCandidates("room01.png", "_c"),
              std::make_pair(std::string("room01_c.png"), std::string("room01.png")));
    EXPECT_EQ(BackgroundCandidates("room01.png", "昼"),
              std::make_pair(std::string("room01昼.png"), std::string("room01.png")));
    EXPECT_EQ(BackgroundCandidates("bg/room01", "_a"), std::make_pair(std::string("room01_a"), std::string("room01")));
}

TEST_F(CharaTableTest, LooksDressesAndDirectionsWithCommentsAndBlankLines) {
    std::vector<std::string> list = {"先客"};
    CharaTables t;
    EXPECT_TRUE(
        InitCharaInfo("; cast\n\ncharaname\tハル\textra\n"
                      "dress\tA\t正面\tbody=\"a.prefab\"\tface=\"af.prefab\"\n"
                      "dress\tB\t正面\tbody=\"b.prefab\"\n"
                      "; dress\tC\t正面\tbody=\"c.prefab\"\n"
                      "dress\tA\t右\tx=\"ar.png\"==ignored\n"
                      "other\tfield\n"
                      "charaname\t先客\ndress\tX\tY\tbody=\"x.prefab\"\n",
                      list, t));
    EXPECT_EQ(list, (std::vector<std::string>{"先客", "ハル"}));
    EXPECT_EQ(t.CharaDic["ハル"][0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(t.CharaDic["ハル"][1], (std::vector<std::string>{"正面", "右"}));
    EXPECT_EQ(t.CharaImageDic["ハルA正面"], "a.prefab");
    EXPECT_EQ(t.CharaFaceImageDic["ハルA正面"], "af.prefab");
    EXPECT_EQ(t.CharaImageDic["ハルA右"], "ar.png");
    EXPECT_EQ(t.CharaFaceImageDic.count("ハルB正面"), 0u);
    EXPECT_EQ(t.CharaImageDic.count("ハルC正面"), 0u);
    EXPECT_EQ(t.CharaStateDic.count("先客"), 1u);
    EXPECT_EQ(t.CharaPosXDic["ハル"], 0);
}

TEST_F(CharaTableTest, BadRowsAndRepeatedKeysAreSkippedAndTheRestLoads) {
    std::vector<std::string> list;
    CharaTables t;
    EXPECT_FALSE(
        InitCharaInfo("charaname\tハル\n"
                      "dress\tA\t正面\n"  // line 2: too few fields
                      "dress\tA\t正面\tbody=a.prefab\n"  // line 3: no quotes
                      "dress\tA\t正面\tbody=\"a.prefab\"\n"
                      "dress\tA\t正面\tbody=\"again.prefab\"\n"  // line 5: same look
                      "charaname\tミナト\n"
                      "dress\tB\t左\tbody=\"b.prefab\"\n"
                      "charaname\tハル\n"  // line 8: same character
                      "dress\tZ\t正面\tbody=\"z.prefab\"\n"
                      "charaname\tソラ\n"
                      "dress\tC\t正面\tbody=\"c.png\"\n",
                      list, t));
    for (const char* line : {"line 2 skipped", "line 3 skipped", "line 5 skipped", "line 8 skipped"})
        EXPECT_TRUE(engine::Log::Contains(line)) << line;
    EXPECT_EQ(list, (std::vector<std::string>{"ハル", "ミナト", "ソラ"}));
    EXPECT_EQ(t.CharaImageDic["ハルA正面"], "a.prefab");
    EXPECT_EQ(t.CharaImageDic.count("ハルZ正面"), 0u);
    EXPECT_EQ(t.CharaImageDic["ソラC正面"], "c.png");  // the rows after the bad ones still load
}

TEST_F(CharaTableTest, TheSampleCastLoadsCleanly) {
    std::vector<std::string> list;
    CharaTables t;
    auto text = engine::Resources::LoadText("chara/chara_info");
    ASSERT_TRUE(text);
    EXPECT_TRUE(InitCharaInfo(*text, list, t));
    EXPECT_EQ(list, (std::vector<std::string>{"ハル", "ミナト", "ソラ"}));
    EXPECT_EQ(t.CharaDic.size(), 3u);
}

TEST_F(FaceTableTest, RowsReadTheirKeysAndKeepDefaults) {
    auto rows = InitFaceInfo(
        "; faces\n  \n笑顔\tface=\"1\"\n"
        "照れ\tfacestr=\"blush\"\n"
        "混ぜ\tcheek=1\tface=3\n"
        "引用\tcheek=\"1\"\tface=\"3\"\n"
        "空白\tface=\"5 6\"\n"
        "読めない\tface=\"x\"\n");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].name, "笑顔");
    EXPECT_EQ(rows[0].face, 1);
    EXPECT_EQ(rows[0].cheek, -1);
    EXPECT_EQ(rows[1].face, -1);  // TAB + facestr is not TAB + face
    EXPECT_EQ(rows[1].facestr, "blush");
    EXPECT_EQ(rows[2].cheek, 0);  // unquoted: the value runs to the next "="
    EXPECT_EQ(rows[2].face, 3);
    EXPECT_EQ(rows[3].cheek, 1);
    EXPECT_EQ(rows[3].face, 3);
    EXPECT_EQ(rows[4].face, 5);
    EXPECT_EQ(rows[5].face, 0);
}

TEST_F(FaceTableTest, CheckFaceMatchesWholeWordsAndLaterRowsWin) {
    auto rows = InitFaceInfo("笑顔\tface=\"1\"\n照れ\tcheek=\"1\"\tfacestr=\"blush\"\n怒り\tface=\"2\"\n");
    Face f = CheckFace("[ハル 怒り 笑顔 照れ]", rows);
    EXPECT_EQ(f.face, 2);  // 怒り comes later in the table
    EXPECT_EQ(f.cheek, 1);
    EXPECT_EQ(f.facename, "blush");
    EXPECT_EQ(CheckFace("[ハル 笑顔です]", rows).face, -1);
    EXPECT_EQ(CheckFace("[笑顔]", rows).face, -1);  // directly after "[" never matches
    EXPECT_EQ(CheckFace("[ハル 笑顔]", rows).face, 1);
}
