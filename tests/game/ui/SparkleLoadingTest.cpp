// The sparkle curves frame by frame, their restart on enabling, the particle
// burst's draws and the loading dots' timing.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/core/widgets/LoadingDots.h"
#include "game/core/widgets/Sparkle.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using namespace sparkle;

TEST(SparkleCurves, TheCurvesHitTheirTurningPoints) {
    struct Case {
        float (*curve)(int);
        int frame;
        float value;
    };
    // Between turning points the values run linearly. Kira01Turn goes from 0 at frame 1 to -180 at
    // frame 17, so frame 16 is -180 * 15 / 16 = -168.75. Kira01Rise climbs 200 over the 55 frames
    // from 16 to 71, so frame 70 is 200 * 54 / 55 = 196.36364.
    const Case cases[] = {
        {Kira01Turn, 1, 0},           {Kira01Turn, 16, -168.75f},
        {Kira01Turn, 17, -180},       {Kira01Turn, 50, -354.70587f},
        {Kira01Turn, 51, -360},       {Kira01Rise, 1, -100},
        {Kira01Rise, 15, -6.666669f}, {Kira01Rise, 16, 0},
        {Kira01Rise, 70, 196.36364f}, {Kira01Rise, 71, 200},
        {Kira01Alpha, 10, 0.9f},      {Kira01Alpha, 11, 1},
        {Kira01Alpha, 46, 1},         {Kira01Alpha, 47, 0.8f},
        {Kira01Alpha, 50, 0.2f},      {Kira01Alpha, 51, 0},
        {Kira02Alpha, 1, 0},          {Kira02Alpha, 11, 1},
        {Kira02Alpha, 19, 1},         {Kira02Alpha, 25, 0.64857143f},
        {Kira02Alpha, 26, 0.59f},     {Kira02Alpha, 32, 0.94142857f},
        {Kira02Alpha, 33, 1},         {Kira02Alpha, 50, 0.1f},
        {Kira02Alpha, 51, 0},
    };
    // The tolerance covers rounding, since many slopes are not exact in binary floating point.
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.frame), c.value, 1e-4f) << c.frame;
}

class SparkleLoadingTest : public FrameworkTest {};

TEST_F(SparkleLoadingTest, EnablingAgainStartsTheSparkleFromItsFirstFrame) {
    engine::GameObject* go = Make("Sparkle");
    // Inactive until both components are attached, so that enabling starts the routine with its
    // image present.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    go->AddComponent<kirakira01Animation>();
    go->SetActive(true);
    Step(16);  // the routine started on enabling; 16 more frames reach frame 17
    EXPECT_FLOAT_EQ(go->transform()->localRotationZ, -180);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    go->SetActive(false);
    go->SetActive(true);
    // No step lies between enabling and these checks: the values of frame 1 are set by enabling
    // itself, so the end state of the last run does not show for a frame.
    EXPECT_FLOAT_EQ(go->transform()->localRotationZ, 0);
    EXPECT_FLOAT_EQ(go->transform()->anchoredPosition.y, -100);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    // 70 frames after frame 1 is frame 71, where the rise ends at 200; the turn has stayed at -360
    // since frame 51.
    Step(70);
    EXPECT_FLOAT_EQ(go->transform()->anchoredPosition.y, 200);
    EXPECT_FLOAT_EQ(go->transform()->localRotationZ, -360);
}

TEST_F(SparkleLoadingTest, TheBurstPlacesFourParticlesFromTheDrawsInOrder) {
    for (const char* name : {"Kira/P0", "Kira/P1"})
        engine::Resources::RegisterTemplate(name, [name](engine::RectTransform* parent) {
            engine::GameObject* p = engine::GameObject::Create(name, parent);
            // The templates come up inactive, so an active particle in the layer proves that the
            // burst switched it on.
            p->SetActive(false);
            return p;
        });
    // Runs one whole burst on a fresh layer and returns the name and position of each particle in
    // order of creation.
    auto burst = [&]() {
        engine::GameObject* layer = Make("Layer");
        engine::GameObject* go = Make("Burst");
        auto* c = go->AddComponent<kirakira02Particle>();
        c->Obj = {engine::Resources::LoadTemplate("Kira/P0"), engine::Resources::LoadTemplate("Kira/P1")};
        c->targetLayer = layer;
        std::vector<std::pair<std::string, engine::Vector2>> made;
        Step(19);
        EXPECT_EQ(layer->transform()->childCount(), 4);
        for (int i = 0; i < layer->transform()->childCount(); ++i) {
            engine::RectTransform* p = layer->transform()->GetChild(i);
            EXPECT_TRUE(p->gameObject()->activeSelf());
            made.emplace_back(p->gameObject()->name, p->anchoredPosition);
        }
        // Ten more frames must add no fifth particle and remove none of the four.
        Step(10);
        EXPECT_EQ(layer->transform()->childCount(), 4);
        // Both objects go away before the next burst, and the step lets the removal happen, so the
        // runs do not mix.
        engine::Destroy(layer);
        engine::Destroy(go);
        Step();
        return made;
    };
    // The same seed before each run must give the same names and positions, which makes the burst
    // repeatable.
    kirakira02Particle::Seed(7);
    auto first = burst();
    kirakira02Particle::Seed(7);
    auto second = burst();
    EXPECT_EQ(first, second);
    // Repeats the draws by hand: the first number picks one of the two templates, the second is
    // the x position between -80 and 80. The first result is dropped, but it must be drawn to move
    // the generator on. Changing the order of the draws in the burst breaks this check.
    std::mt19937 check(7);
    (void)std::uniform_int_distribution<int>(0, 1)(check);
    const float x = std::uniform_real_distribution<float>(-80, 80)(check);
    ASSERT_FALSE(first.empty());
    EXPECT_FLOAT_EQ(first[0].second.x, x);
}

TEST_F(SparkleLoadingTest, TheLitDotMovesOnEveryFifteenFrames) {
    engine::GameObject* go = Make("Loading");
    auto* dots = go->AddComponent<nowloading>();
    dots->white = Picture(10);
    dots->orange = Picture(20);
    for (int i = 0; i < 3; ++i) dots->images.push_back(Make("Dot", go)->AddComponent<engine::Image>());
    // Gives 1 for an orange dot, 0 for a white one and -1 for one whose picture has not been set
    // yet.
    auto lit = [&]() {
        std::vector<int> on;
        for (size_t i = 0; i < 3; ++i)
            on.push_back(dots->images[i]->sprite == dots->orange ? 1 : dots->images[i]->sprite == dots->white ? 0 : -1);
        return on;
    };
    Step();  // frame 1
    // Only the lit dot gets a picture at first; the others keep theirs until their turn comes.
    EXPECT_EQ(lit(), (std::vector<int>{1, -1, -1}));
    EXPECT_FLOAT_EQ(dots->images[0]->transform()->sizeDelta.x, 20);
    // Frame 15 is the last one of the first dot; the change comes on frame 16.
    Step(14);
    EXPECT_EQ(lit(), (std::vector<int>{1, -1, -1}));
    Step();  // frame 16
    EXPECT_EQ(lit(), (std::vector<int>{0, 1, -1}));
    Step(15);  // frame 31
    EXPECT_EQ(lit(), (std::vector<int>{0, 0, 1}));
    // Three dots of 15 frames make a cycle of 45, so frame 46 equals frame 1, except that the
    // other two dots are now white.
    Step(15);  // frame 46
    EXPECT_EQ(lit(), (std::vector<int>{1, 0, 0}));
    // A dot takes the size of its current picture, so it shrinks from 20 to 10 when it turns
    // white.
    EXPECT_FLOAT_EQ(dots->images[2]->transform()->sizeDelta.x, 10);
}

}  // namespace
