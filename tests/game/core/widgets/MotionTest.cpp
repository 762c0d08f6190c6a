// The motion components' timing: legs in frames from milliseconds, loops and
// pauses, the slide-and-disable, turns, scaling, the countdown and the
// components that act when shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/MotionMove.h"
#include "game/core/widgets/MotionOnEnable.h"
#include "game/core/widgets/MotionTurnScale.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;

// Runs the motion and on-show components through simulated frames and checks where they stand at
// exact frame counts. Each test builds an object that is switched off, fills the component's
// public fields and only then switches it on, because enabling is when most of these components
// read their settings and start. `Step(n)` then advances n frames, and the checks sit on the frame
// just before and just after a change, so a leg that runs one frame long or short fails. Times are
// in milliseconds at 60 frames a second unless `calculationFrameRate` makes them a count of
// frames.
class MotionTest : public FrameworkTest {
protected:
    // An inactive object; `setup` fills the component before it wakes.
    template <class T, class F>
    T* Inactive(F&& setup, engine::Vector2 at = {0, 0}) {
        // The object is switched off before the component is added, so enabling cannot run on
        // default field values. The start position is set first too, since a slide takes its
        // starting point from it.
        GameObject* go = Make("Moving");
        go->transform()->anchoredPosition = at;
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        setup(*c);
        return c;
    }
    template <class T, class F>
    T* Active(F&& setup, engine::Vector2 at = {0, 0}) {
        // Switching on happens inside this call, so anything done on enabling can be checked
        // straight after it, with no frame stepped.
        T* c = Inactive<T>(std::forward<F>(setup), at);
        c->gameObject()->SetActive(true);
        return c;
    }
    static float X(const engine::Component* c) { return c->transform()->anchoredPosition.x; }
};

// --- slides ---------------------------------------------------------------------------------------------

TEST_F(MotionTest, ALegOfFiveHundredMillisecondsOrThirtyFramesLastsThirtyFrames) {
    // Both rounds must give the same leg: 500 ms at 60 frames a second is 30 frames, and with
    // `calculationFrameRate` the 30 is already the frame count.
    for (bool frames : {false, true}) {
        AutoMove* move = Active<AutoMove>([&](AutoMove& m) {
            m.endposx = 300;
            m.time = frames ? 30 : 500;
            m.calculationFrameRate = frames;
        });
        EXPECT_FLOAT_EQ(move->LegFrames(), 30);
        Step(16);  // frame k is at (k - 1) / 30 of the way
        EXPECT_FLOAT_EQ(X(move), 150);
        // Frame 30 is at 29/30 of 300, which is 290. The first frame draws the start itself, so a
        // leg of 30 frames reaches its end in frame 31.
        Step(14);
        EXPECT_FLOAT_EQ(X(move), 290);
        EXPECT_FALSE(move->GetMovePosEnd());
        Step();
        EXPECT_FLOAT_EQ(X(move), 300);
        EXPECT_TRUE(move->GetMovePosEnd());
        engine::Destroy(move->gameObject());
    }
}

TEST_F(MotionTest, SmoothStepEasesInAndOut) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
        m.smoothStep = true;
    });
    Step(3);  // t = 0.2: 3t^2 - 2t^3 = 0.104
    EXPECT_NEAR(X(move), 10.4f, 1e-4f);
    // Frame 6 is at (6 - 1) / 10 = 0.5, where 3 * 0.25 - 2 * 0.125 = 0.5. The eased curve crosses
    // the straight one here, so it is the check at t = 0.2 that tells the two apart.
    Step(3);  // t = 0.5
    EXPECT_NEAR(X(move), 50.0f, 1e-4f);
}

TEST_F(MotionTest, TheDampedSlideNeverOvershoots) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 500;
        m.smoothDamp = true;
    });
    float last = 0;
    // 500 ms is 30 frames, and one more is needed because the first frame stands at the start.
    // Each position may not fall below the previous one or pass the target.
    for (int i = 0; i < 31; ++i) {
        Step();
        EXPECT_GE(X(move), last);
        EXPECT_LE(X(move), 100.0f);
        last = X(move);
    }
    EXPECT_GT(last, 50.0f);
    EXPECT_FLOAT_EQ(X(move), 100);  // the leg's end is exact
}

// The frame counter after a restart decides where the next leg begins, so the two modes differ by
// one frame. The restart also keeps `GetMovePosEnd` false, since a looping slide has no final end.
TEST_F(MotionTest, ALoopingLegRestartsAtFrameOneWithSmoothStepElseAtZero) {
    for (bool smooth : {true, false}) {
        AutoMove* move = Active<AutoMove>([&](AutoMove& m) {
            m.endposx = 100;
            m.time = 10;
            m.calculationFrameRate = true;
            m.loop = true;
            m.smoothStep = smooth;
        });
        Step(11);  // the leg ends in its 11th frame
        EXPECT_EQ(move->GetFrameCount(), smooth ? 1 : 0) << smooth;
        // The counter has already been reset, but the object is still drawn at the end of the leg
        // for this frame.
        EXPECT_FLOAT_EQ(X(move), 100);
        EXPECT_FALSE(move->GetMovePosEnd());
        Step();  // back at the start (the short pause of 0 frames ends)
        // With the counter at 1, t = 0.1 and 3 * 0.01 - 2 * 0.001 = 0.028, so x is 2.8. With the
        // counter at 0 the object is exactly at the start.
        EXPECT_FLOAT_EQ(X(move), smooth ? 2.8f : 0.0f);
        engine::Destroy(move->gameObject());
    }
}

TEST_F(MotionTest, BackAndForthPausesAfterEachBackwardLegOnly) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
        m.reverseloop = true;
        m.delayFrame = 10;
    });
    // Frames spent at each end: the position repeated from one frame to the next.
    std::vector<float> xs;
    // 80 frames cover two full trips there and back with their pauses, but stop before a third
    // pause could begin and change the count.
    for (int i = 0; i < 80; ++i) {
        Step();
        xs.push_back(X(move));
    }
    int stillAtEnd = 0, stillAtStart = 0;
    // Comparing neighbours counts repeats only, so passing through an end in a single frame adds
    // nothing. A `delayFrame` of 10 gives 11 repeats at the start, as the total of 2 * 11 shows.
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] == xs[i - 1] && xs[i] == 100) ++stillAtEnd;
        if (xs[i] == xs[i - 1] && xs[i] == 0) ++stillAtStart;
    }
    EXPECT_EQ(stillAtEnd, 0) << "a forward leg turns at once";
    EXPECT_EQ(stillAtStart, 2 * 11) << "each of the two backward legs pauses";
}

// `loopDelayTiming` is the number of legs between long pauses and `loopDelayFrame` is the length
// of the pause. `loopDelayCount` counts finished legs and goes back to 0 when the pause ends, so
// the next pause again needs two legs.
TEST_F(MotionTest, ALongPauseFollowsEveryFewLegs) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 4;
        m.calculationFrameRate = true;
        m.loop = true;
        m.loopDelayTiming = 2;
        m.loopDelayFrame = 20;
    });
    // Two legs of 5 frames each, then the long pause holds the start.
    Step(10);
    EXPECT_EQ(move->loopDelayCount, 2);
    Step(2);
    EXPECT_TRUE(move->isLoopDelaying);
    // The position is compared with itself across the pause, so the check is that nothing moves
    // while `isLoopDelaying` is set.
    const float held = X(move);
    Step(15);
    EXPECT_FLOAT_EQ(X(move), held);
    Step(3);
    EXPECT_TRUE(move->isLoopDelaying);
    Step();  // the 20th pause frame has passed: the pause ends
    EXPECT_FALSE(move->isLoopDelaying);
    EXPECT_EQ(move->loopDelayCount, 0);
}

// `loopDelayTiming` is left untouched here. The slide must run as usual: frame 6 is at 5/10 of
// 100, which is 50.
TEST_F(MotionTest, ATimingOfZeroMeansNoLongPause) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
    });
    Step(6);
    EXPECT_FLOAT_EQ(X(move), 50);
}

TEST_F(MotionTest, SlideAndSwitchOffEndsExactlyAtTheTarget) {
    GameObject* after = Make("After");
    // It starts switched off, so finding it on at the end proves that the finished slide switched
    // it on.
    after->SetActive(false);
    AutoMove* move = Active<AutoMove>(
        [&](AutoMove& m) {
        // Keeps enabling from starting the ordinary leg, so `AutoMoveDisable` is the only thing
        // that moves the object.
        m.noStartMove = true;
        m._disableOnObject = after;
        },
        {100, 40});
    // 200 ms is 12 frames and the way from 100 to -123 is -223, so each step is about -18.5833.
    // The first step is taken inside the call, before any frame passes.
    move->AutoMoveDisable(-123, 40, 200);
    EXPECT_NEAR(X(move), 100 - 18.5833f, 1e-3f);  // 12 steps of -223 / 12
    Step(10);
    EXPECT_NEAR(X(move), 100 - 11 * 18.5833f, 1e-3f);
    // This is the twelfth step. The sum of the steps is close to the target but may carry
    // rounding, hence the tolerance, and the object is still on.
    Step();
    EXPECT_NEAR(X(move), 100 - 12 * 18.5833f, 1e-3f);
    EXPECT_TRUE(move->gameObject()->activeSelf());
    // One more frame writes the exact target, switches the object off and switches on
    // `_disableOnObject`.
    Step();
    EXPECT_FLOAT_EQ(X(move), -123);
    EXPECT_FALSE(move->gameObject()->activeSelf());
    EXPECT_TRUE(after->activeSelf());
}

TEST_F(MotionTest, AStoppedSlideAndDisableLeavesTheObjectOn) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) { m.noStartMove = true; }, {100, 0});
    move->AutoMoveDisable(0, 0, 200);
    Step(3);
    move->AutoMoveStopAllCoroutines();
    // 20 frames are more than the 12 the slide would have needed, so an object that is still on,
    // short of its target, shows that both the movement and the switching off were stopped.
    Step(20);
    EXPECT_TRUE(move->gameObject()->activeSelf());
    EXPECT_GT(X(move), 0);
}

TEST_F(MotionTest, EnablingRestartsFromTheStartUnlessToldOtherwise) {
    AutoMove* move = Active<AutoMove>(
        [](AutoMove& m) {
        m.endposx = 200;
        m.time = 10;
        m.calculationFrameRate = true;
        },
        {20, 0});
    Step(5);
    move->gameObject()->SetActive(false);
    move->gameObject()->SetActive(true);
    // Checked without a step: enabling itself puts the object back at its original 20 and clears
    // the frame counter.
    EXPECT_FLOAT_EQ(X(move), 20);
    EXPECT_EQ(move->GetFrameCount(), 0);

    // With `noInitPos` the object stays where it was when switched off. The five frames before
    // have moved it away from 20, so a return to the start would show.
    move->noInitPos = true;
    Step(5);
    const float there = X(move);
    move->gameObject()->SetActive(false);
    move->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(X(move), there);
}

// `firstPosIsEndPos` works once: enabling places the object at the target and clears the flag. The
// leg then reports its end after a single frame instead of the usual 11.
TEST_F(MotionTest, TheFirstEnablingCanPutTheObjectAtTheEnd) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 200;
        m.endposy = 50;
        m.time = 10;
        m.calculationFrameRate = true;
        m.firstPosIsEndPos = true;
    });
    EXPECT_FLOAT_EQ(X(move), 200);
    EXPECT_FALSE(move->firstPosIsEndPos);
    Step();
    EXPECT_TRUE(move->GetMovePosEnd());
    EXPECT_FLOAT_EQ(move->transform()->anchoredPosition.y, 50);
}

// A leg of 2 frames ends in frame 3. For that one frame the component is both finished and still
// enabled, and `endDisable` takes effect in the next.
TEST_F(MotionTest, WithEndDisableTheComponentSwitchesOffTheFrameAfterTheEnd) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 10;
        m.time = 2;
        m.calculationFrameRate = true;
        m.endDisable = true;
    });
    Step(3);
    EXPECT_TRUE(move->GetMovePosEnd());
    EXPECT_TRUE(move->enabled());
    Step();
    EXPECT_FALSE(move->enabled());
}

TEST_F(MotionTest, ATwinTakesOverThePositionAndTheProgress) {
    AutoMove* first = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
    });
    Step(4);
    // The second slide names the first as its `InheritanceObject`, so on enabling it copies the
    // position and the frame counter, here after four frames, instead of starting at its own
    // beginning.
    AutoMove* second = Active<AutoMove>([&](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
        m.InheritanceObject = first->gameObject();
    });
    EXPECT_FLOAT_EQ(X(second), X(first));
    EXPECT_EQ(second->GetFrameCount(), first->GetFrameCount());
    // The link is made mutual: the first slide now names the second, though the test never set
    // that field.
    EXPECT_EQ(first->InheritanceObject.get(), second->gameObject());
}

TEST_F(MotionTest, StartAutoMoveRestartsFromTheGivenPoint) {
    AutoMove* move = Active<AutoMove>([](AutoMove& m) {
        m.endposx = 100;
        m.time = 10;
        m.calculationFrameRate = true;
        m.noStartMove = true;
    });
    Step(5);
    EXPECT_FLOAT_EQ(X(move), 0);
    // The given point is applied at once and becomes the start of the new leg. Six frames later
    // the object is at 5/10 of the 200 between -100 and 100, which is 0.
    move->StartAutoMove({-100, 0, 0});
    EXPECT_FLOAT_EQ(X(move), -100);
    Step(6);
    EXPECT_FLOAT_EQ(X(move), 0);
}

// --- turns and scaling ----------------------------------------------------------------------------------

TEST_F(MotionTest, TurnsTakeTheShortWay) {
    struct Case {
        float from, to, total;
    };
    // From 10 to 350 the plain difference is 340, so the turn goes -20 instead. A half turn is
    // equally long both ways and keeps the sign of the plain difference: 180 one way, -180 back.
    for (const Case& c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{180, 0, -180}}) {
        GameObject* go = Make("Turning");
        go->transform()->localRotationZ = c.from;
        go->SetActive(false);
        auto* turn = go->AddComponent<AutoAngle>();
        turn->endanglez = c.to;
        turn->time = 10;
        turn->calculationFrameRate = true;
        go->SetActive(true);
        Step(6);  // five turns of a tenth
        // The angle is not wrapped on the way: from 350 to 10 the midpoint reads 360, not 0.
        EXPECT_NEAR(go->transform()->localRotationZ, c.from + c.total / 2, 1e-3f) << c.from << " " << c.to;
        Step(6);
        EXPECT_TRUE(turn->changeangleend);
        // At the end the target is written as given, so the turn from 350 finishes at 10 and not
        // at 370.
        EXPECT_FLOAT_EQ(go->transform()->localRotationZ, c.to);
        engine::Destroy(go);
    }
}

// `endanglez` is a world angle. Under a parent turned by 30, reaching 90 in the world needs a
// local angle of 90 - 30 = 60.
TEST_F(MotionTest, ATurnUnderATurnedParentEndsAtTheWorldAngle) {
    GameObject* parent = Make("Parent");
    parent->transform()->localRotationZ = 30;
    GameObject* go = Make("Turning", parent);
    go->SetActive(false);
    auto* turn = go->AddComponent<AutoAngle>();
    turn->endanglez = 90;
    turn->time = 2;
    turn->calculationFrameRate = true;
    go->SetActive(true);
    Step(4);
    EXPECT_FLOAT_EQ(go->transform()->localRotationZ, 60);
}

TEST_F(MotionTest, ScalingChangesXAndYOnly) {
    GameObject* go = Make("Scaling");
    go->transform()->localScale = {1, 1, 3};
    go->SetActive(false);
    auto* scale = go->AddComponent<AutoScale>();
    scale->endscalex = 2;
    scale->endscaley = 0.5f;
    // Differs from the object's own z of 3, so a component that scaled z as well would be caught.
    scale->endscalez = 9;
    scale->time = 100;  // 6 frames
    go->SetActive(true);
    // Frame 4 of a 6-frame leg is at 3/6, so x is halfway from 1 to 2 and y halfway from 1 to 0.5.
    Step(4);
    EXPECT_NEAR(go->transform()->localScale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(go->transform()->localScale.y, 0.75f, 1e-5f);
    Step(4);
    EXPECT_TRUE(scale->changescaleend);
    EXPECT_EQ(go->transform()->localScale, (engine::Vector3{2, 0.5f, 3}));
    // The new starting scale shows at once, without a step, and z is again left alone.
    scale->StartAutoScale({4, 4, 4});
    EXPECT_EQ(go->transform()->localScale, (engine::Vector3{4, 4, 3}));
}

// --- countdown -------------------------------------------------------------------------------------------

TEST_F(MotionTest, TheCountdownSwitchesOffSixtyFramesAfterEachEnabling) {
    AutoDisable* off = Active<AutoDisable>([](AutoDisable& d) {
        d.time = 1000;
        d.noStartDisable = true;
    });
    for (int round = 0; round < 2; ++round) {
        Step(60);
        EXPECT_TRUE(off->gameObject()->activeSelf()) << round;
        Step();
        EXPECT_FALSE(off->gameObject()->activeSelf()) << round;
        off->gameObject()->SetActive(true);
    }
}

// Without `noStartDisable` the count runs only after `StartDisable`, except that a time of 0
// switches the object off in the first frame without that call.
TEST_F(MotionTest, WithoutItsStartTheCountdownWaitsForStartDisable) {
    AutoDisable* zero = Active<AutoDisable>([](AutoDisable& d) { d.time = 0; });
    Step();
    EXPECT_FALSE(zero->gameObject()->activeSelf()) << "a time of 0 switches off at once";

    AutoDisable* off = Active<AutoDisable>([](AutoDisable& d) { d.time = 100; });  // 6 frames
    Step(30);
    EXPECT_TRUE(off->gameObject()->activeSelf());
    off->StartDisable();
    Step(6);
    EXPECT_TRUE(off->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(off->gameObject()->activeSelf());
    // The finished count is kept over the switching on, so the object goes off again after one
    // frame, not after another six.
    off->gameObject()->SetActive(true);  // the countdown was not reset
    Step();
    EXPECT_FALSE(off->gameObject()->activeSelf());
}

// --- on showing ---------------------------------------------------------------------------------------------

TEST_F(MotionTest, AShownObjectPlaysItsEffectAndHidingItStopsTheChannel) {
    AutoOnEnablePlaySound* play =
        Active<AutoOnEnablePlaySound>([](AutoOnEnablePlaySound& p) { p.audioFileName = "se_sparkle"; });
    EXPECT_EQ(sound->calls, std::vector<std::string>{"PlaySE:se_sparkle:7"});
    play->gameObject()->SetActive(false);
    // The stop call carries the same 7 that was recorded with the play call, so hiding stops this
    // effect and no other.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"PlaySE:se_sparkle:7", "StopSE:7:0"}));
}

TEST_F(MotionTest, AShownObjectPicksOneOfItsPictures) {
    std::vector<engine::SpritePtr> sprites;
    // The widths all differ, so the size check below also shows that the object was resized to the
    // picture just chosen.
    for (int w : {10, 20, 30})
        sprites.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(w, 4, engine::Color::white())));
    GameObject* go = Make("Random");
    auto* image = go->AddComponent<engine::Image>();
    go->SetActive(false);
    auto* change = go->AddComponent<AutoOnEnableChangeSprite>();
    change->sprites = sprites;
    std::set<const engine::Sprite*> seen;
    // With an even choice among three, the chance that 60 rounds miss one of them is about 3 *
    // (2/3)^60, below one in a billion.
    for (int i = 0; i < 60; ++i) {
        go->SetActive(true);
        // An assertion that ends the test, because the next lines read through the sprite pointer.
        ASSERT_NE(std::find(sprites.begin(), sprites.end(), image->sprite), sprites.end());
        EXPECT_FLOAT_EQ(go->transform()->sizeDelta.x, image->sprite->size().x);
        seen.insert(image->sprite.get());
        go->SetActive(false);
    }
    EXPECT_EQ(seen.size(), 3u);
    // When the chosen entry is null the image is switched off, so no blank rectangle is drawn.
    change->sprites = {nullptr};
    go->SetActive(true);
    EXPECT_FALSE(image->enabled());
}

TEST_F(MotionTest, ShowingTheDisarmerDisarmsThePagesAttractMovie) {
    auto* page = Make("Page")->AddComponent<CommonUI>();
    page->automovie = true;
    // The page is linked before the disarmer wakes, and the flag is read with no step between, so
    // the disarming happens on enabling.
    Inactive<AutoMovieDisable>([&](AutoMovieDisable& d) { d.commonui = page; })->gameObject()->SetActive(true);
    EXPECT_FALSE(page->automovie);
}

TEST_F(MotionTest, TargetsTakeTheScreensAspectOverTheReferenceAspect) {
    GameObject* canvas = Make("Canvas");
    canvas->transform()->sizeDelta = {2400, 1080};
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    GameObject* target = Make("Wide");
    auto* match = canvas->AddComponent<AutoScreenMatch>();
    match->targetObjects = {target};
    // 2400 / 1080 over 1920 / 1080 is 1.25, and both axes take that factor.
    Step();
    EXPECT_FLOAT_EQ(target->transform()->localScale.x, 1.25f);
    EXPECT_FLOAT_EQ(target->transform()->localScale.y, 1.25f);
    canvas->transform()->sizeDelta = {1920, 1080};
    // The factor is worked out anew from the current canvas size, so it returns to 1 and does not
    // build on the earlier 1.25.
    Step();
    EXPECT_FLOAT_EQ(target->transform()->localScale.x, 1.0f);
}

TEST_F(MotionTest, TheRectangleFollowsTheCanvasSize) {
    GameObject* canvas = Make("Canvas");
    canvas->transform()->sizeDelta = {1920, 1080};
    GameObject* panel = Make("Panel");
    panel->SetActive(false);
    // The canvas is set while the panel is off, because the size is first copied on enabling.
    // Later changes are picked up as frames pass.
    panel->AddComponent<AutoDisplaySetRectTransformWH>()->canvas = canvas;
    panel->SetActive(true);
    EXPECT_EQ(panel->transform()->sizeDelta, (engine::Vector2{1920, 1080}));
    canvas->transform()->sizeDelta = {2400, 1080};
    Step();
    EXPECT_EQ(panel->transform()->sizeDelta, (engine::Vector2{2400, 1080}));
}

}  // namespace
