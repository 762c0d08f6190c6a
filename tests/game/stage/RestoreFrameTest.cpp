// The frame after a quick load is the frame visible play showed at that
// block: background, CG, colour layer, cut-ins and camera rebuilt at once.
#include "engine/core/Resources.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "tests/game/stage/QuickLoadFixture.h"

namespace {

const char* kScript =
    "[港 夜]\n"
    "[ev file=cg_lantern time=0]\n"
    "[cutin file=cutin_gull layer=1 time=0]\n"
    "First.\n"
    "\n"
    "[ef file=color,0x0000ff,width,400,height,300 time=0]\n"
    "[env カメラ移動 xpos=100 ypos=30 time=0]\n"
    "[ev file=cg_letter time=0]\n"
    "Second.\n"
    "\n"
    "[bg file=color,0x336699,width,800,height,600]\n"
    "[cutin file=cutin_gull layer=1 hide time=0]\n"
    "[ev file=cg_letter hide time=0]\n"
    "Third.\n";

}  // namespace

class RestoreFrameTest : public QuickLoadStageTest {
protected:
    std::string frames = std::string(VELQ_BINARY_DIR) + "/stage-frames/";

    // The stage's tables read and its cast (ハル, ミナト, ...) in `cast`;
    // `plain` gets the same tables, a stage that keeps nothing of a line.
    void TablesForTwo(std::vector<std::string>& cast, stage::StageDisplay& plain) {
        display->InitFaceInfo();
        display->InitCharaInfo(cast);
        ASSERT_GE(cast.size(), 2u);
        ASSERT_EQ(cast[1], "ミナト");
        plain.faceInfoList = display->faceInfoList;
        plain.chara = display->chara;
        plain.canvasReferenceResolution = display->canvasReferenceResolution;
    }
};

TEST_F(RestoreFrameTest, QuickLoadShowsTheFrameOfPlay) {
    Play(kScript);
    Settle();
    ASSERT_TRUE(SaveFrame("restore_live_first.png"));
    Saved first = Here();
    Advance();
    Settle();
    ASSERT_TRUE(SaveFrame("restore_live_second.png"));
    Saved second = Here();
    Advance();
    Settle();
    ASSERT_EQ(Shown(), "Third.");
    ASSERT_TRUE(SaveFrame("restore_live_third.png"));
    Saved third = Here();
    for (auto [point, name] : {std::pair{second, "second"}, std::pair{first, "first"}, std::pair{third, "third"}}) {
        SCOPED_TRACE(name);
        QuickLoad(point);
        ASSERT_FALSE(HasFatalFailure());
        std::string live = frames + "restore_live_" + name + ".png";
        std::string back = frames + "restore_back_" + name + ".png";
        ASSERT_TRUE(SaveFrame(std::string("restore_back_") + name + ".png"));
        engine::PictureCompare c = engine::HeadlessDriver::ComparePictures(back, live);
        EXPECT_TRUE(c.same) << c.message << " (" << c.differing << " pixels differ, see " << c.diffPath << ")";
    }
}

// The stage display records a character with its tables: dress, direction,
// face and cheek words, and the position words.
TEST_F(RestoreFrameTest, CharacterRecordReadsTheCastTables) {
    display->InitFaceInfo();
    std::vector<std::string> cast;
    display->InitCharaInfo(cast);
    ASSERT_FALSE(cast.empty());
    ASSERT_EQ(cast[0], "ハル");
    story::StageRecord r;
    display->RecordCharacter(r, "[ハル 私服 右 笑顔 出 右]", 0, cast);
    EXPECT_EQ(r.CharaStateDic["ハル"], (std::vector<std::string>{"私服", "右", ""}));
    EXPECT_EQ(r.CharaFaceDic["ハル"], 1);
    EXPECT_EQ(r.CharaPosXDic["ハル"], 379);  // 960 × 0.39583, truncated
    EXPECT_EQ(r.layerlist, std::vector<std::string>{"ハル"});
    display->RecordCharacter(r, "[ハル 照れ]", 0, cast);
    EXPECT_EQ(r.CharaStateDic["ハル"], (std::vector<std::string>{"私服", "右", "blush"}));
    EXPECT_EQ(r.CharaCheekDic["ハル"], 1);
    EXPECT_EQ(r.CharaFaceDic["ハル"], 1);
    // On the stage already, a window-face word changes nothing, as in play.
    display->RecordCharacter(r, "[ハル 顔]", 0, cast);
    EXPECT_EQ(r.windowface, "");
    display->RecordCharacter(r, "[ハル 消]", 0, cast);
    EXPECT_TRUE(r.layerlist.empty());
    // Off the stage, the looks stay for the next appearance.
    EXPECT_EQ(r.CharaStateDic["ハル"][0], "私服");
    display->RecordCharacter(r, "[ハル 正面 顔]", 0, cast);
    EXPECT_EQ(r.windowface, "chara0");
    EXPECT_EQ(r.CharaPosXDic["ハル"], 0);
    EXPECT_EQ(r.CharaStateDic["ハル"][1], "正面");
    display->RecordCharacter(r, "[ハル 消]", 0, cast);
    EXPECT_EQ(r.windowface, "");
}

// A replay's record is the same whether the stage keeps what it read of
// each line or not: a line met again in another state, a line naming two
// characters whose tables differ, and tables changed between replays.
TEST_F(RestoreFrameTest, ReplayRecordingKeepsTheRecordOfEachLine) {
    std::vector<std::string> cast;
    stage::StageDisplay plain;
    ASSERT_NO_FATAL_FAILURE(TablesForTwo(cast, plain));
    const std::vector<std::string> lines = {
        "[ハル 私服 右 笑顔 出 右]",
        "[ハル 制服 照れ absolute=0]",
        "[ハル 私服 右 笑顔 出 右]",
        "[ハル 作業着 出 左][ミナト 作業着 正面 出 右]",
        "[ハル 消]",
        "[ハル 作業着 出 左][ミナト 作業着 正面 出 右]",
        "[ハル 私服 右 笑顔 出 右]",
        "[ミナト 私服 顔]",
    };
    // Every line twice, so the second reads come from what was kept.
    story::StageRecord kept, read;
    display->ReplayRecording(true);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            for (int i : {0, 1}) {
                if (line.find("[" + cast[static_cast<size_t>(i)]) == std::string::npos) continue;
                display->RecordCharacter(kept, line, i, cast);
                plain.RecordCharacter(read, line, i, cast);
                ASSERT_EQ(kept.Describe(), read.Describe());
            }
        }
    }
    display->ReplayRecording(false);
    // A face table changed between two replays is read by the second.
    display->ReplayRecording(true);
    display->RecordCharacter(kept, "[ハル 照れ]", 0, cast);
    const int cheek = kept.CharaCheekDic["ハル"];
    for (stage::FaceInfo& row : display->faceInfoList)
        if (row.name == "照れ") row.cheek = cheek + 5;
    display->ReplayRecording(false);
    display->ReplayRecording(true);
    display->RecordCharacter(kept, "[ハル 照れ]", 0, cast);
    EXPECT_EQ(kept.CharaCheekDic["ハル"], cheek + 5);
    display->ReplayRecording(false);
}

// Lines the replay knows by a key record as lines read afresh do: each line
// met again in another state, the characters cleared off the stage at once
// in between, and a key given again in a later replay to another line.
TEST_F(RestoreFrameTest, KeyedLinesRecordAsLinesReadAfresh) {
    std::vector<std::string> cast;
    stage::StageDisplay plain;
    ASSERT_NO_FATAL_FAILURE(TablesForTwo(cast, plain));
    const std::vector<std::string> lines = {
        "[ハル 私服 右 笑顔 出 右]",
        "[ミナト 作業着 正面 出 右]",
        "[ハル 制服 照れ absolute=0]",
        "[ハル 消]",
        "[ハル 作業着 出 左][ミナト 作業着 正面 出 右]",
        "[ミナト 消]",
        "[ハル 私服 右 笑顔 出 右]",
        "[ミナト 私服 顔]",
    };
    // One key per distinct text, as the replay's memo gives them.
    std::vector<int> keys(lines.size());
    story::StageRecord kept, read;
    auto both = [&](size_t l) {
        const std::string& line = lines[l];
        SCOPED_TRACE(line);
        for (int i : {0, 1}) {
            if (line.find("[" + cast[static_cast<size_t>(i)]) == std::string::npos) continue;
            display->RecordCharacter(kept, line, &keys[l], i, cast);
            plain.RecordCharacter(read, line, i, cast);
            ASSERT_EQ(kept.Describe(), read.Describe());
        }
    };
    display->ReplayRecording(true);
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t l = 0; l < lines.size(); ++l) both(l);
        // Everybody off at once, then on again from the same lines.
        kept.CharaImage("[charaimage delete]");
        read.CharaImage("[charaimage delete]");
        ASSERT_EQ(kept.Describe(), read.Describe());
    }
    display->ReplayRecording(false);
    // A later replay gives the first line's key to another line: it is read anew.
    display->ReplayRecording(true);
    kept = read = {};
    display->RecordCharacter(kept, "[ハル 制服 正面 出 左]", &keys[0], 0, cast);
    plain.RecordCharacter(read, "[ハル 制服 正面 出 左]", 0, cast);
    EXPECT_EQ(kept.Describe(), read.Describe());
    EXPECT_EQ(kept.CharaStateDic["ハル"][0], "制服");
    display->ReplayRecording(false);
}
