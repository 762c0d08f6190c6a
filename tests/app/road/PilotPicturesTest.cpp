// The main job's folder shows one run: the pictures an earlier run saved go,
// whatever else the player keeps there stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/StartAutopilot.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"

namespace {

// Fills a fresh temporary folder with pictures that follow the saved naming and with near misses,
// clears it, then compares the whole listing with what should remain.
TEST(PilotPicturesTest, AnEarlierRunsPicturesGoAndOtherFilesStay) {
    const std::string dir = engine::Paths::MakeTempFolder("pilot_pictures");
    // Each name is digits, an underscore, then more text ending in .png.
    const std::vector<std::string> earlier = {"0_LanguageSelect.png", "12_Main_40.png", "70_MyPage.png"};
    // Each name breaks the pattern in one way: 3_Story.jpg has another ending, 12Main.png lacks
    // the underscore, _Main.png lacks the number.
    const std::vector<std::string> kept = {"notes.txt", "photo.png",  "3_Story.jpg",
                                           "_Main.png", "12Main.png", "7_MyPage.png.txt"};
    for (const auto& name : earlier) ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(dir, name), "x"));
    for (const auto& name : kept) ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(dir, name), "x"));
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::Join(dir, "data")));

    EXPECT_EQ(app::StartAutopilot::ClearEarlierPictures(dir), 3);
    std::vector<std::string> left = kept;
    left.push_back("data");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(engine::Files::List(dir), left);
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(app::StartAutopilot::ClearEarlierPictures(dir + "/missing"), 0);
    engine::Files::RemoveAll(dir);
}

}  // namespace
