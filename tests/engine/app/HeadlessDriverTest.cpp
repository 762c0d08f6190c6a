/*
 * Exercises the headless driver from finding objects by path, through taps, keys and stepped
 * frames, to saving and comparing pictures. One fixture builds a canvas with a single button and
 * counts its clicks, so a tap is proved by the callback reached through the EventSystem and not by
 * the driver's own answer. Another writes tiny PNG files with known pixels to a temporary folder,
 * which makes the number of differing pixels predictable. Frame costs are read from
 * Time::frameCount, and the last test joins both halves by comparing real frames of the button
 * screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"

using namespace engine;

namespace {

// A screen of one button in the middle and the shared input object.
class DriverTest : public ::testing::Test {
protected:
    // The names given here are the paths the tests look up, and "EventSystem" is also found by
    // name to switch input off. The canvas stays a root object, so a path can begin with it and it
    // can be kept across a scene load.
    void SetUp() override {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = UiBuild::Rect(canvas, "Panel", {0, 0}, {600, 400});
        button = UiBuild::AddImage(UiBuild::Rect(panel, "Ok", {100, 50}, {200, 80}), Color::white())
                     ->gameObject()
                     ->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    HeadlessDriver driver;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(DriverTest, FindsByPathBelowInactiveParentsAndGetsComponents) {
    EXPECT_EQ(HeadlessDriver::Find("Canvas/Panel/Ok"), button->gameObject());
    HeadlessDriver::Find("Canvas/Panel")->SetActive(false);
    EXPECT_EQ(HeadlessDriver::Get<Button>("Canvas/Panel/Ok"), button);
    EXPECT_EQ(HeadlessDriver::Find("Canvas/Panel/Missing"), nullptr);
    EXPECT_EQ(HeadlessDriver::Find("Nowhere/Panel"), nullptr);
    // The panel is still inactive from the step above, so the last lookup has to find the button
    // both in a kept object and below an inactive parent.
    DontDestroyOnLoad(canvas);
    SceneManager::Register("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    EXPECT_EQ(HeadlessDriver::Find("Canvas/Panel/Ok"), button->gameObject());  // kept across the load
}

TEST_F(DriverTest, ATapClicksOnceThroughTheEventSystemInThreeFrames) {
    // The panel is centred at (960, 540) and the button sits (100, 50) from there, which gives
    // (1060, 590). At 200 by 80 it covers x 960 to 1160 and y 550 to 630, so the later tap at
    // (200, 200) misses it.
    EXPECT_EQ(HeadlessDriver::CentreOf(button->gameObject()), (Vector2{1060, 590}));
    int start = Time::frameCount;
    ASSERT_TRUE(driver.Tap("Canvas/Panel/Ok"));
    EXPECT_EQ(clicks, 1);
    // A queued tap needs one frame for the press and one for the release; Tap runs one more before
    // it returns.
    EXPECT_EQ(Time::frameCount - start, 3);
    EXPECT_FALSE(driver.Tap("Canvas/Panel/Nothing"));
    driver.Tap(Vector2{200, 200});  // beside the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, AQueuedTapIsSeenInTheNextTwoFrames) {
    HeadlessDriver::QueueTap(HeadlessDriver::CentreOf(button->gameObject()));
    driver.Step();
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    driver.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DriverTest, NoTapReachesTheScreenWhileTheInputObjectIsOff) {
    GameObject::Find("EventSystem")->SetActive(false);
    driver.Tap(button->gameObject());
    EXPECT_EQ(clicks, 0);
}

TEST_F(DriverTest, KeysAndPadButtonsAreDownInOneFrameAndUpInTheNext) {
    std::string seen;
    // The hook adds a dot per frame, so the string shows both what was seen and when. "K.k.C.c."
    // means each press took two frames, down and then up, and the pad button began only after the
    // key was released.
    FrameLoop::AddHook(FramePhase::AfterUpdate, [&] {
        seen += Input::GetKeyDown(KeyCode::Return) ? "K" : Input::GetKeyUp(KeyCode::Return) ? "k" : "";
        seen += Input::GetButtonDown("Circle") ? "C" : Input::GetButtonUp("Circle") ? "c" : "";
        seen += ".";
    });
    driver.PressKey(KeyCode::Return);
    driver.PressButton("Circle");
    EXPECT_EQ(seen, "K.k.C.c.");
}

TEST(DriverSteps, StepUntilChecksBeforeEachFrameAndGivesUpAfterTheLimit) {
    HeadlessDriver driver;
    int start = Time::frameCount;
    EXPECT_TRUE(driver.StepUntil([&] { return Time::frameCount - start == 4; }, 10));
    EXPECT_EQ(Time::frameCount - start, 4);
    start = Time::frameCount;
    EXPECT_FALSE(driver.StepUntil([] { return false; }, 7));
    EXPECT_EQ(Time::frameCount - start, 7);
    // With a limit of 0 no frame may run, yet a condition that already holds still counts as
    // success because it is checked first.
    EXPECT_TRUE(driver.StepUntil([] { return true; }, 0));
}

TEST(DriverSteps, FramesHaveTheFixedLength) {
    HeadlessDriver driver(0.25);
    driver.StepSeconds(1.0);
    // One second at 0.25 per frame is 4 frames. This compares the count itself, not a difference,
    // so the count has to begin at 0 here.
    EXPECT_EQ(Time::frameCount, 4);
    EXPECT_FLOAT_EQ(Time::time, 1.0f);
    // The time allowed is shorter than a single frame, and the wait must still end with false.
    EXPECT_FALSE(driver.StepUntilWithin([] { return false; }, 0.02));
}

// Pictures written as PNG: w x h of one colour, one pixel changed.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempFolder("driver_pictures"); }
    void TearDown() override {
        Files::RemoveAll(dir);
        // Clearing the variable here keeps update mode from leaking into later tests, even when a
        // test stops before its own unsetenv.
        unsetenv("VELQ_UPDATE_GOLDEN");
    }
    std::string Write(const std::string& name, int w, int h, uint8_t grey, int changedBy = 0) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, grey);
        // Alpha is set to opaque in each pixel, and changedBy touches only the red byte of the
        // first one, so at most one pixel can differ. Keep grey + changedBy within 255, or the
        // cast wraps round.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        rgba[0] = static_cast<uint8_t>(grey + changedBy);
        std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(Files::WriteBytes(path, *ImageCodec::EncodePng(w, h, rgba)));
        return path;
    }
    std::string dir;
};

TEST_F(PictureTest, DifferencesWithinTheToleranceCountAsTheSame) {
    struct Case {
        int changedBy, tolerance;
        bool same;
    } cases[] = {{0, 0, true}, {8, 8, true}, {9, 8, false}, {1, 0, false}, {40, 60, true}};
    for (const Case& c : cases) {
        std::string reference = Write("reference", 4, 3, 100);
        std::string actual = Write("actual", 4, 3, 100, c.changedBy);
        PictureCompare r = HeadlessDriver::ComparePictures(actual, reference, c.tolerance);
        EXPECT_EQ(r.same, c.same) << c.changedBy << " " << c.tolerance << " " << r.message;
        EXPECT_EQ(r.differing, c.same ? 0 : 1);
        EXPECT_EQ(Files::Exists(dir + "/actual.diff.png"), !c.same);
        // The name is reused by each case, so a diff left behind would break the check that a
        // passing compare writes none.
        Files::RemoveAll(dir + "/actual.diff.png");
    }
}

TEST_F(PictureTest, AFailedCompareSavesADiffPictureRedWhereTheyDiffer) {
    PictureCompare r = HeadlessDriver::ComparePictures(Write("a", 4, 3, 100, 50), Write("b", 4, 3, 100));
    ASSERT_FALSE(r.same);
    EXPECT_EQ(r.diffPath, dir + "/a.diff.png");
    EXPECT_NE(r.message.find("1 pixels differ"), std::string::npos) << r.message;
    auto diff = ImageCodec::Decode(*Files::ReadBytes(r.diffPath));
    ASSERT_TRUE(diff);
    EXPECT_EQ((std::vector<uint8_t>(diff->rgba.begin(), diff->rgba.begin() + 4)),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // This is the red byte of the second pixel, equal in both pictures: 100 is dimmed to a
    // quarter, 25.
    EXPECT_EQ(diff->rgba[4], 25);  // the rest is the picture, dimmed
}

TEST_F(PictureTest, OtherSizesAndMissingReferencesFailWithTheReason) {
    PictureCompare sized = HeadlessDriver::ComparePictures(Write("a", 4, 3, 100), Write("b", 3, 4, 100));
    EXPECT_FALSE(sized.same);
    EXPECT_NE(sized.message.find("4x3"), std::string::npos) << sized.message;
    PictureCompare missing = HeadlessDriver::ComparePictures(Write("a", 4, 3, 100), dir + "/golden/none.png");
    EXPECT_FALSE(missing.same);
    EXPECT_NE(missing.message.find("VELQ_UPDATE_GOLDEN"), std::string::npos);
    // Without the variable a missing reference is a failure and must not be created, or a first
    // run would pass against its own output.
    EXPECT_FALSE(Files::Exists(dir + "/golden/none.png"));
    PictureCompare unreadable = HeadlessDriver::ComparePictures(dir + "/absent.png", Write("b", 4, 3, 100));
    EXPECT_FALSE(unreadable.same);
}

TEST_F(PictureTest, UpdatingWritesAMissingReferenceFromTheActualPicture) {
    setenv("VELQ_UPDATE_GOLDEN", "1", 1);
    std::string actual = Write("a", 4, 3, 100);
    EXPECT_TRUE(HeadlessDriver::ComparePictures(actual, dir + "/golden/new.png").same);
    unsetenv("VELQ_UPDATE_GOLDEN");
    // With updating off, this passes only if the call before really wrote the file. The next
    // compare, 130 against 100, shows that the new reference can also fail at the default
    // tolerance.
    EXPECT_TRUE(HeadlessDriver::ComparePictures(actual, dir + "/golden/new.png").same);
    EXPECT_FALSE(HeadlessDriver::ComparePictures(Write("c", 4, 3, 100, 30), dir + "/golden/new.png").same);
}

TEST_F(DriverTest, SavedFramesShowTheScreenAndCompareWithThemselves) {
    // The "deep" folder does not exist yet, so SaveFrame has to create it.
    std::string png = Paths::MakeTempFolder("driver_frames") + "/deep/frame.png";
    ASSERT_TRUE(driver.SaveFrame(png));
    EXPECT_EQ(UI::GetRenderer(), nullptr);  // the UI's renderer is put back
    // The pixel is read at the same coordinates a tap on the button would use.
    EXPECT_GT(driver.renderer().PixelAt(1060, 590).g, 0.99f);  // the white button
    EXPECT_LT(driver.renderer().PixelAt(100, 100).g, 0.01f);  // the black background
    EXPECT_TRUE(driver.CompareFrame(png + ".again.png", png, 0).same);
    button->GetComponent<Image>()->color = Color(1, 0, 0);
    PictureCompare changed = driver.CompareFrame(png + ".red.png", png);
    EXPECT_FALSE(changed.same);
    // White to red changes the green and blue of the whole button and nothing else, so 200 * 80 =
    // 16000 pixels differ.
    EXPECT_EQ(changed.differing, 200 * 80);
    // Going up two parents from the file removes the temporary folder itself, not just "deep".
    Files::RemoveAll(std::filesystem::path(png).parent_path().parent_path().string());
}

}  // namespace
