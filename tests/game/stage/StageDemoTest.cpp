// The main job's sample scenario on the stage display with the build's pictures.
#include <cmath>

#include "engine/gfx/Texture.h"
#include "game/story/StoryDemo.h"
#include "tests/game/stage/StageFixture.h"

TEST_F(StageTest, TheSamplePlaysOnTheStandInBackgrounds) {
    const std::string out = engine::Files::Join(dataDir, "out");
    ASSERT_TRUE(story::RunStoryDemo(out, 6000, display));
    // Its last background, from the "bg" archive.
    EXPECT_EQ(SpriteName(L().bgimage.get()), "lighthouse_night");
    EXPECT_EQ(display->prevBGFileNameWithOutStageTime, "lighthouse_night");
    auto shot = engine::Texture::FromFile(engine::Files::Join(out, "transition.png"));
    ASSERT_TRUE(shot);
    // Mid-blend: the rain picture outside the circle, the night picture inside, not one flat colour.
    engine::Color corner = shot->GetPixel(10, 10), centre = shot->GetPixel(shot->width() / 2, shot->height() / 2);
    EXPECT_GT(std::fabs(corner.r - centre.r) + std::fabs(corner.g - centre.g) + std::fabs(corner.b - centre.b), 0.2f);
}

// The date cut-in of the sample shows the built-in store's pictures, one per part, none left white.
TEST_F(StageTest, TheDateCutInShowsAPictureForEachPartOfTheDate) {
    Play("[datecutin month=9 day=14 times=2]\nNext.\n");
    driver.Step(2);
    ASSERT_TRUE(adv->DateCutIn->activeSelf());
    const std::vector<std::string> expected = {"date_month_9", "date_day_1", "date_day_4", "date_time_2"};
    auto pics = adv->DateCutIn->GetComponentsInChildren<story::DateCutInPicture>();
    ASSERT_EQ(pics.size(), expected.size());
    for (size_t i = 0; i < pics.size(); ++i) {
        auto* image = pics[i]->GetComponent<engine::Image>();
        EXPECT_EQ(SpriteName(image), expected[i]);
        ASSERT_TRUE(image->sprite && image->sprite->texture);
        EXPECT_EQ(image->sprite->texture->height(), 120);
    }
    EXPECT_TRUE(SaveFrame("date_cutin.png"));
}
