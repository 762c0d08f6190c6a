// The footer's "Free reward ready!" balloon lies under the shade of every
// pop-up over home, as the rest of the screen and the kept bars do: drawn
// darkened, and a tap on it lands on the pop-up.
#include <functional>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/ui/HomePopupChain.h"
#include "game/ui/MyPagePaths.h"
#include "game/ui/PointUpNotice.h"
#include "game/ui/PointUpNoticePaths.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

namespace fp = ui_paths::footer;
namespace mp = ui_paths::mypage;

engine::GameObject* FromTemplate(const char* path) {
    const engine::Template* t = engine::Resources::LoadTemplate(path);
    return t ? engine::Instantiate(*t) : nullptr;
}

// A pop-up shown over home, and how it goes again.
struct PopUp {
    const char* name;
    std::function<engine::GameObject*()> show;  // the object whose shade should lie over the balloon
    std::function<void(engine::GameObject*)> hide;
};

void Deactivate(engine::GameObject* go) { go->SetActive(false); }
void Remove(engine::GameObject* go) { engine::Destroy(go); }

engine::GameObject* Activate(const std::string& path) {
    engine::GameObject* go = home_test::Find(path);
    if (go) go->SetActive(true);
    return go;
}

class HomePopUpShadeTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ui::RegisterPointUpNoticeTemplates();
        ReView::RegisterTemplate();
        MyDialog::RegisterTemplate();
        FileManager::Instance();
        Load(mp::kSceneName);
        flow_test::Driver().Step(3);
        balloon = home_test::Find(home_test::Footer(fp::kBalloon));
    }

    // The balloon's colour where no text lies: its left end, mid-height.
    engine::Color BalloonColour() const {
        engine::Vector2 c[4];
        balloon->transform()->GetWorldCorners(c);
        flow_test::Driver().RenderFrame();
        return flow_test::Driver().renderer().PixelAt(static_cast<int>(c[0].x) + 8,
                                                      static_cast<int>((c[0].y + c[1].y) / 2));
    }
    engine::GameObject* TopAtBalloon() const {
        const auto hits = engine::EventSystem::RaycastAll(engine::HeadlessDriver::CentreOf(balloon));
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
    static bool Within(const engine::GameObject* go, const engine::GameObject* root) {
        for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == root) return true;
        return false;
    }

    engine::GameObject* balloon = nullptr;
};

TEST_F(HomePopUpShadeTest, TheFreeRewardBalloonLiesUnderTheShadeOfEveryPopUpOverHome) {
    ASSERT_TRUE(balloon && balloon->activeInHierarchy());
    const engine::Color bare = BalloonColour();
    // The balloon is a tag on the free button: a tap on it is the button's.
    EXPECT_TRUE(Within(TopAtBalloon(), home_test::Find(home_test::Footer(fp::kFreeButton))));

    const PopUp popUps[] = {
        {"heart offer", [] { return Activate(mp::InOffer(mp::kHeartOffer)); }, Deactivate},
        {"event pop-up", [] { return Activate(home_test::Footer(fp::kEventTapPOP)); }, Deactivate},
        {"review", [] { return FromTemplate(ReView::kTemplatePath); }, Remove},
        {"affection notice", [] { return FromTemplate(pointup_paths::kAffectionTemplate); }, Remove},
        {"event affection notice", [] { return FromTemplate(pointup_paths::kEventAffectionTemplate); }, Remove},
        {"mission notice", [] { return FromTemplate(pointup_paths::kMissionTemplate); }, Remove},
        {"event mission notice", [] { return FromTemplate(pointup_paths::kEventMissionTemplate); }, Remove},
    };
    for (const PopUp& p : popUps) {
        SCOPED_TRACE(p.name);
        engine::GameObject* pop = p.show();
        ASSERT_NE(pop, nullptr);
        flow_test::Driver().Step(3);
        // The shade (black at 0.6) leaves 0.4 of the balloon's colour.
        const engine::Color shaded = BalloonColour();
        EXPECT_NEAR(shaded.r, bare.r * 0.4f, 0.03f);
        EXPECT_NEAR(shaded.b, bare.b * 0.4f, 0.03f);
        EXPECT_TRUE(Within(TopAtBalloon(), pop));
        p.hide(pop);
        flow_test::Driver().Step(3);
        EXPECT_NEAR(BalloonColour().r, bare.r, 0.01f);
    }
}

}  // namespace
