#pragma once
// Object paths of the test screens (scenes "TestTransition" and
// "SpriteAtlasTest"), shared by the scenes' code and the tests.
namespace tools::test_screen_paths {

constexpr const char* kTransitionCanvas = "TestTransitionCanvas";
constexpr const char* kStage = "TestTransitionCanvas/Stage";
constexpr const char* kStartButton = "TestTransitionCanvas/Start";
constexpr const char* kStoryButton = "TestTransitionCanvas/Story";
constexpr const char* kAtlasCanvas = "SpriteAtlasTestCanvas";
constexpr const char* kAtlasImage = "SpriteAtlasTestCanvas/Sprite";
// The stage's render target, in pixels.
constexpr int kStageWidth = 320;
constexpr int kStageHeight = 180;

}  // namespace tools::test_screen_paths
