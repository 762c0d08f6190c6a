// The notice board and the present box lie over the same screen; an open
// panel of one covers the other's button.
#include "engine/ui/Canvas.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/economy/PresentBoxPaths.h"
#include "tests/game/economy/notice/NoticeTestSupport.h"

namespace {

namespace info = economy::notice_paths;
namespace mail = economy::present_paths;

// Order answers -1 for a canvas that is not loaded. The test asserts orders of at least 0 first,
// so a missing scene is not mistaken for a low layer.
class LayerOrderTest : public NoticeTest {
protected:
    static int Order(const char* canvas) {
        auto* c = Driver().Get<engine::Canvas>(canvas);
        return c ? c->sortingOrder : -1;
    }
    // Switches a panel directly, without a tap, then steps one frame so that the canvases can
    // react before their orders are read.
    static void Show(const std::string& path, bool on) {
        if (auto* go = Driver().Find(path)) go->SetActive(on);
        Driver().Step(1);
    }
};

// The final check finds the notice canvas below the present canvas when both panels are closed.
// The first comparison, with the notice open, therefore shows a real change of order.
TEST_F(LayerOrderTest, TheLayerWithAnOpenPanelGoesOverTheOther) {
    engine::SceneManager::LoadScene(info::kScene);
    engine::SceneManager::LoadScene(mail::kScene, engine::LoadSceneMode::Additive);
    Driver().Step(2);
    ASSERT_GE(Order(info::kCanvas), 0);
    ASSERT_GE(Order(mail::kCanvas), 0);
    const std::string detail = std::string(info::kCanvas) + "/" + info::kDetail;
    const std::string box = std::string(mail::kCanvas) + "/" + mail::kBox;
    Show(detail, true);
    EXPECT_GT(Order(info::kCanvas), Order(mail::kCanvas)) << "an open notice covers the present button";
    Show(detail, false);
    Show(box, true);
    EXPECT_GT(Order(mail::kCanvas), Order(info::kCanvas)) << "an open present box covers the notice button";
    Show(box, false);
    EXPECT_LT(Order(info::kCanvas), Order(mail::kCanvas)) << "closed, each keeps its own order";
}

}  // namespace
