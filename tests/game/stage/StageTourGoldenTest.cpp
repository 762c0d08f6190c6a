// A short part of the harbour scene with the built cast, frame by frame:
// ハル appears, changes dress in a cross-fade and vanishes. Every tenth frame
// is compared with its committed reference in tests/game/stage/golden/; a
// differing frame leaves a diff picture beside the actual one under the
// build's "stage-frames/golden". To renew the references delete them and run
// with VELQ_UPDATE_GOLDEN=1.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "game/stage/CharaCaches.h"
#include "game/stage/FaceParts.h"
#include "tests/game/stage/StageFixture.h"

using namespace stage;

namespace {

// The scene's own lines, kept here so that edits to the sample leave the pictures alone.
constexpr const char* kScene =
    "[港 昼]\n"
    "[ハル 私服 正面 出 中]\n"
    "\n"
    "【ハル】\n"
    "おはよう。\n"
    "\n"
    "[ハル 制服 time=600]\n"
    "\n"
    "【ハル】\n"
    "着替えてきた。\n"
    "\n"
    "[ハル 消]\n"
    "ハルは灯台へ向かった。\n";
// Frames from the scene's start: ハル fades in from frame 40; the player taps
// once she stands (the dress changes) and once the new dress shows (she goes).
constexpr int kFirst = 40, kLast = 150, kEvery = 10;
constexpr int kTaps[] = {81, 121};
constexpr uint32_t kBlinkSeed = 7;

std::string Picture(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "tour_%03d.png", frame);
    return name;
}
std::string ActualPath(const std::string& name) {
    return std::string(VELQ_BINARY_DIR) + "/stage-frames/golden/" + name;
}
std::string ReferencePath(const std::string& name) {
    return std::string(VELQ_SOURCE_DIR) + "/tests/game/stage/golden/" + name;
}

}  // namespace

class StageTourGoldenTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ClearMaps();
        FaceRandom::SetSource(nullptr);
        FaceRandom::Seed(kBlinkSeed);
    }
    void TearDown() override {
        ClearMaps();
        StageTest::TearDown();
    }
    static void ClearMaps() {
        CharaCaches::BodyObjDic.clear();
        CharaCaches::FaceObjDic.clear();
        CharaCaches::BodyObjCacheDic.clear();
        CharaCaches::FaceObjCacheDic.clear();
    }
    struct Compared {
        int frame;
        engine::PictureCompare result;
    };
    // Plays the scene frame by frame and compares every saved frame, the
    // compare's own render being that frame's step. Actual pictures are named
    // prefix + the reference's name.
    std::vector<Compared> PlayAndCompare(const std::string& script, const std::string& prefix) {
        std::vector<Compared> out;
        Play(script);
        for (int frame = 2; frame <= kLast; ++frame) {
            if (std::find(std::begin(kTaps), std::end(kTaps), frame) != std::end(kTaps)) input->Tap();
            if (frame < kFirst || frame % kEvery != 0) {
                driver.Step(1);
                continue;
            }
            out.push_back(
                {frame, driver.CompareFrame(ActualPath(prefix + Picture(frame)), ReferencePath(Picture(frame)))});
        }
        return out;
    }
};

TEST_F(StageTourGoldenTest, AppearDressChangeAndVanishMatchTheReferences) {
    const std::vector<Compared> compared = PlayAndCompare(kScene, "");
    EXPECT_EQ(compared.size(), static_cast<size_t>((kLast - kFirst) / kEvery + 1));
    for (const Compared& c : compared) EXPECT_TRUE(c.result.same) << "frame " << c.frame << ": " << c.result.message;
}

TEST_F(StageTourGoldenTest, AMovedCharacterFailsWithADiffPicture) {
    for (int frame = kFirst; frame <= kLast; frame += kEvery)
        if (!engine::Files::Exists(ReferencePath(Picture(frame)))) GTEST_SKIP() << "no references yet";
    std::string moved = kScene;
    moved.replace(moved.find("出 中"), std::string("出 中").size(), "出 左");
    int differing = 0;
    for (const Compared& c : PlayAndCompare(moved, "moved_")) {
        if (c.result.same) continue;
        ++differing;
        EXPECT_GT(c.result.differing, 1000) << "frame " << c.frame;
        EXPECT_TRUE(engine::Files::Exists(c.result.diffPath)) << "frame " << c.frame << ": " << c.result.message;
    }
    EXPECT_GE(differing, 10);  // every frame she is seen in
}
