/*
 * Checks how anchors, pivot, offsets, scale and rotation of a RectTransform become world
 * positions, inside a 1920 by 1080 canvas whose pivot at its lower-left corner makes canvas and
 * world coordinates agree.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"

using namespace engine;

namespace {
RectTransform* MakeCanvas() {
    auto* c = GameObject::Create("Canvas");
    c->transform()->pivot = {0, 0};
    c->transform()->sizeDelta = {1920, 1080};
    return c->transform();
}
}  // namespace

TEST(RectTransform, AnchorsPivotAndSize) {
    auto* canvas = MakeCanvas();
    auto* t = GameObject::Create("Box", canvas)->transform();
    t->anchorMin = t->anchorMax = {1, 1};  // top-right corner
    t->pivot = {1, 1};
    t->sizeDelta = {200, 100};
    t->anchoredPosition = {-10, -20};
    Vector2 c[4];
    t->GetWorldCorners(c);
    // The anchor sits at (1920, 1080) and moves by (-10, -20) to corner 2; corner 0 lies a further
    // 200 left and 100 down.
    EXPECT_FLOAT_EQ(c[2].x, 1910);
    EXPECT_FLOAT_EQ(c[2].y, 1060);
    EXPECT_FLOAT_EQ(c[0].x, 1710);
    EXPECT_FLOAT_EQ(c[0].y, 960);
}

TEST(RectTransform, StretchAndOffsets) {
    auto* canvas = MakeCanvas();
    auto* t = GameObject::Create("Fill", canvas)->transform();
    t->StretchToParent();
    t->set_offsetMin({10, 20});
    t->set_offsetMax({-30, -40});
    Rect r = t->rect();
    EXPECT_FLOAT_EQ(r.width, 1920 - 40);
    EXPECT_FLOAT_EQ(r.height, 1080 - 60);
    EXPECT_EQ(t->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(t->offsetMax(), Vector2(-30, -40));
}

TEST(RectTransform, ScaleAndRotationRoundTrip) {
    auto* canvas = MakeCanvas();
    auto* t = GameObject::Create("Rot", canvas)->transform();
    t->localScale = {2, 2, 1};
    t->localRotationZ = 90;
    // The point is doubled to (20, 0), turned a quarter counterclockwise to (0, 20), then added to
    // the canvas centre (960, 540).
    Vector2 world = t->LocalToWorld({10, 0});
    EXPECT_NEAR(world.x, 960, 1e-3);
    EXPECT_NEAR(world.y, 540 + 20, 1e-3);
    Vector2 back;
    ASSERT_TRUE(t->ScreenToLocal(world, back));
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // A zero scale has no inverse, so the way back must fail.
    t->localScale = {0, 0, 1};
    EXPECT_FALSE(t->ScreenToLocal(world, back));
}
