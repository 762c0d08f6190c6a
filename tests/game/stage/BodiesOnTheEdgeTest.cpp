// The cast's bodies stand on the screen's lower edge: none ends above it,
// where the message window's absence (the story's menu) would show it cut.
#include "engine/core/RectTransform.h"
#include "tests/game/stage/StageFixture.h"

namespace {

class BodiesOnTheEdgeTest : public StageTest {
protected:
    // The lowest and highest drawn edges of the bodies on the stage, in screen pixels.
    static std::vector<std::pair<float, float>> BodySpans() {
        std::vector<std::pair<float, float>> out;
        engine::GameObject* layer = engine::GameObject::Find("_CharaLayer");
        if (!layer) return out;
        for (engine::RectTransform* body : layer->transform()->children()) {
            engine::RectTransform* base = body->Find("base");
            if (!body->gameObject()->activeInHierarchy() || !base) continue;
            engine::Vector2 c[4];
            base->GetWorldCorners(c);
            out.emplace_back(std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
        }
        return out;
    }
};

TEST_F(BodiesOnTheEdgeTest, EveryDressOfTheCastEndsOnTheScreensLowerEdge) {
    Play(
        "[港 昼]\n[ハル 私服 正面 出 左]\n[ミナト 作業着 正面 出 右]\n[ソラ 私服 正面 出 中]\n\n"
        "【ハル/Haru】\nOne.\n\n[ハル 制服]\n[ミナト 私服]\n\n【ハル/Haru】\nTwo.\n");
    for (const char* block : {"One.", "Two."}) {
        SCOPED_TRACE(block);
        ASSERT_TRUE(StepUntilWaiting());
        driver.Step(60);  // the dress changes cross-fade
        ASSERT_EQ(Shown(), block);
        const auto spans = BodySpans();
        ASSERT_EQ(spans.size(), 3u);
        for (const auto& [low, high] : spans) {
            EXPECT_NEAR(low, 0, 1) << "the body's lower edge on the screen's";
            EXPECT_LT(high, 1080) << "its head on the screen";
        }
        Advance();
    }
}

}  // namespace
