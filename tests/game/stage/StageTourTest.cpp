// The stage tour sample plays to its end on the real stage, its characters
// on the stand-in templates.
#include "engine/core/Log.h"
#include "tests/game/stage/CharaFixture.h"

TEST_F(CharaStageTest, TheStageTourPlaysToItsEnd) {
    auto text = engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/stage_tour.txt");
    ASSERT_TRUE(text);
    engine::Log::ClearRecent();
    PlayToText(*text);
    EXPECT_TRUE(OnStage(0));  // ハル from the first tag
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_a");
    bool sawTwo = false, sawIcon = false, sawCg = false;
    for (int block = 0; block < 40 && !Ended(); ++block) {
        sawTwo = sawTwo || (OnStage(0) && OnStage(1));
        sawIcon = sawIcon || engine::GameObject::Find("RenderCanvas/Icon/iconObj") != nullptr;
        sawCg = sawCg || L().cgimage->sprite != nullptr;
        Advance();
    }
    ASSERT_TRUE(driver.StepUntil([this] { return Ended(); }, 600));
    EXPECT_TRUE(sawTwo);
    EXPECT_TRUE(sawIcon);
    EXPECT_TRUE(sawCg);
    EXPECT_FALSE(engine::Log::Contains("script error"));
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find("ハル"), std::string::npos) << line;  // every look of ハル composed
}
