// The mirrored scroll view: the visible view and its layer follow the one
// that takes the input, its content's fit and position too, and the
// selector on the input view switches no item buttons.
#include "game/core/widgets/ByPassScrollView.h"

#include "engine/core/RectTransform.h"
#include "game/core/widgets/MyScroll.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using ByPassScrollViewTest = FrameworkTest;

TEST_F(ByPassScrollViewTest, TheVisibleViewFollowsTheViewThatTakesTheInput) {
    engine::GameObject *layer = nullptr, *view = nullptr, *content = nullptr;
    engine::GameObject *targetLayer = nullptr, *target = nullptr, *targetContent = nullptr;
    engine::Button* item = nullptr;
    ByPassScrollView* mirror = nullptr;
    {
        engine::BuildScope scope;
        layer = Make("Layer");
        view = Make("View", layer);
        content = Make("Content", view);
        content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        item = Make("Item", content)->AddComponent<engine::Button>();
        view->AddComponent<engine::ScrollRect>()->content = content->transform();
        auto* selector = view->AddComponent<MyScroll>();
        selector->Content = content;
        selector->buttons = {item};
        targetLayer = Make("TargetLayer");
        target = Make("Target", targetLayer);
        targetContent = Make("Content", target);
        targetContent->AddComponent<engine::ContentSizeFitter>();
        mirror = view->AddComponent<ByPassScrollView>();
        mirror->thisParentLayer = layer;
        mirror->targetParentLayer = targetLayer;
        mirror->targetScrollViewObj = target;
        mirror->buttons = {item};  // emptied when created
    }
    Step();
    EXPECT_TRUE(view->GetComponent<MyScroll>()->buttons.empty());
    layer->transform()->anchoredPosition = {40, -20};
    layer->transform()->localScale = {0.5f, 0.5f, 1};
    view->transform()->sizeDelta = {300, 600};
    view->transform()->pivot = {0, 1};
    content->transform()->anchoredPosition = {0, 250};
    Step();
    EXPECT_EQ(targetLayer->transform()->anchoredPosition.x, 40);
    EXPECT_EQ(targetLayer->transform()->anchoredPosition.y, -20);
    EXPECT_EQ(targetLayer->transform()->localScale.x, 0.5f);
    EXPECT_EQ(target->transform()->sizeDelta.y, 600);
    EXPECT_EQ(target->transform()->pivot.x, 0);
    // Where the input view's scrolling has put its content this frame.
    EXPECT_NE(content->transform()->anchoredPosition.y, 0);
    EXPECT_EQ(targetContent->transform()->anchoredPosition.y, content->transform()->anchoredPosition.y);
    EXPECT_EQ(targetContent->GetComponent<engine::ContentSizeFitter>()->verticalFit,
              engine::ContentSizeFitter::FitMode::PreferredSize);
    // Without its target the mirror stops.
    engine::Destroy(target);
    Step();
    layer->transform()->anchoredPosition = {0, 0};
    Step();
    EXPECT_EQ(targetLayer->transform()->anchoredPosition.x, 40);
}

}  // namespace
