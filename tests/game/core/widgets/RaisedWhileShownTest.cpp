// A modal layer inside a bar's canvas lifts that canvas while it shows and
// gives it back its own place when it or the whole bar is hidden.
#include "game/core/widgets/RaisedWhileShown.h"

#include "engine/ui/Canvas.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

class RaisedWhileShownTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        bar = Make("Bar");
        canvas = bar->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 50;
        pop = Make("Pop", Make("Inner", bar));
        pop->SetActive(false);
        pop->AddComponent<RaisedWhileShown>();
        Step();
    }

    engine::GameObject* bar = nullptr;
    engine::GameObject* pop = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(RaisedWhileShownTest, TheBarsCanvasIsRaisedOnlyWhileTheLayerShows) {
    EXPECT_EQ(canvas->sortingOrder, 50) << "hidden at first: the canvas keeps its place";
    pop->SetActive(true);
    EXPECT_EQ(canvas->sortingOrder, RaisedWhileShown::kOverBars);
    EXPECT_EQ(engine::Canvas::SortedRootCanvases().back(), canvas);
    pop->SetActive(false);
    EXPECT_EQ(canvas->sortingOrder, 50);

    pop->SetActive(true);
    bar->SetActive(false);
    EXPECT_EQ(canvas->sortingOrder, 50) << "the bar hidden with its layer up";
    bar->SetActive(true);
    EXPECT_EQ(canvas->sortingOrder, RaisedWhileShown::kOverBars);
}

}  // namespace
