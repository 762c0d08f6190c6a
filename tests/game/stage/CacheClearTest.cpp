// "[cacheclear]" and the character template caches.
#include "game/stage/CharaCaches.h"
#include "tests/game/stage/StageFixture.h"

using stage::CharaCaches;

namespace {

// Checks when cached character templates are dropped: body and face caches are emptied together,
// but only above twenty bodies, while the always cache survives and is asked first.
const engine::Template kBody{"chara/body", nullptr}, kFace{"chara/face", nullptr}, kAlways{"chara/always", nullptr};

void FillBodies(size_t n) {
    CharaCaches::BodyObjCacheDic.clear();
    // All the names share one template, since the trim counts entries and not distinct templates.
    for (size_t i = 0; i < n; ++i) CharaCaches::BodyObjCacheDic["body" + std::to_string(i)] = &kBody;
    CharaCaches::FaceObjCacheDic = {{"face0", &kFace}};
}

}  // namespace

TEST_F(StageTest, CacheClearTagEmptiesBothCachesOnlyAboveTwentyBodies) {
    struct Case {
        size_t bodies;
        bool emptied;
    } cases[] = {{20, false}, {21, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodies);
        FillBodies(c.bodies);
        Play("Before.\n\n[cacheclear]\nAfter.\n");
        // The start of the script trims too: refill, then reach the tag.
        ASSERT_TRUE(StepUntilWaiting());
        FillBodies(c.bodies);
        // Reset so that the true found below comes from the tag and not from the start of the
        // script.
        adv->cachewait = false;
        Advance();
        EXPECT_EQ(CharaCaches::BodyObjCacheDic.empty(), c.emptied);
        EXPECT_EQ(CharaCaches::FaceObjCacheDic.empty(), c.emptied);  // whatever the face cache's size
        EXPECT_TRUE(adv->cachewait);  // set by every trim
    }
}

TEST(CharaCachesTest, AlwaysCacheIsLookedUpFirstAndNeverCleared) {
    CharaCaches::BodyObjAlwaysCacheDic = {{"haru", &kAlways}};
    FillBodies(21);
    // The same name leads to a different template in each cache, so the pointer returned tells
    // which was asked first.
    CharaCaches::BodyObjCacheDic["haru"] = &kBody;
    EXPECT_EQ(CharaCaches::GetBodyObjCache("haru"), &kAlways);
    EXPECT_EQ(CharaCaches::GetBodyObjCache("body3"), &kBody);
    EXPECT_EQ(CharaCaches::GetFaceObjCache("face0"), &kFace);
    EXPECT_EQ(CharaCaches::GetFaceObjCache("nobody"), nullptr);
    // 22 bodies are cached by now, 21 plus "haru", so the trim goes ahead.
    EXPECT_TRUE(CharaCaches::TrimCaches());
    EXPECT_EQ(CharaCaches::GetBodyObjCache("haru"), &kAlways);
    EXPECT_EQ(CharaCaches::GetBodyObjCache("body3"), nullptr);
}
