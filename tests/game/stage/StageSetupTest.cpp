// What the story controller's creation reads through the stage display.
#include "tests/game/stage/StageFixture.h"

TEST_F(StageTest, TheControllerReadsTheCastFaceWordsAndStageTable) {
    PlayToText("Hello.\n");
    EXPECT_EQ(ADVManager::CharaList, (std::vector<std::string>{"ハル", "ミナト", "ソラ"}));
    EXPECT_EQ(display->chara.CharaImageDic["ハル私服正面"], "haru_casual.prefab");
    EXPECT_EQ(display->CheckFace("[ハル 照れ]").facename, "blush");
    EXPECT_EQ(display->table.stageList.size(), 5u);
    EXPECT_EQ(display->stagetime, "昼");
}
