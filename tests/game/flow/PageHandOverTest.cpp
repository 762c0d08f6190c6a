// A leaving page of the pad screens hands its next scene to the hub scene
// and the movie scene through the same statics the hub and the story read.
#include <gtest/gtest.h>

#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "game/flow/Stopover.h"
#include "game/story/StoryPorts.h"

TEST(PageHandOverTest, ThePagesTheHubAndTheStoryShareOneHandOver) {
    CommonUI::LeaveFor("MyPage", true);
    EXPECT_EQ(Stopover::nextScene, "MyPage");
    EXPECT_TRUE(Stopover::nowloading);
    EXPECT_EQ(&story::StoryExit::nextScene, &HubHandOver::nextScene);
    EXPECT_EQ(&story::StoryExit::movieFile, &Movie::filename);
    EXPECT_EQ(&story::StoryExit::movieNextScene, &Movie::nextscene);
    EXPECT_EQ(&story::StoryExit::returnUIName, &ReturnSelectUI::returnUIName);
    EXPECT_EQ(&story::StoryExit::returnShowType, &ReturnSelectUI::returnShowType);
}
