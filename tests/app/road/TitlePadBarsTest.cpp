// The pad title under the program's own kept bars: its press-start page and
// its menu page, with each entry highlighted and slid out, lie in the room the
// header and the footer (with its balloon) leave, in Japanese and English.
// The pictures of each page stay beside the build to be looked at.
#include "app/ProgramScenes.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/flow/TitlePad.h"
#include "game/flow/TitlePadPaths.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/HeaderManager.h"
#include "tests/app/tour/ScreenChecks.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::Driver;
namespace tp = flow::pad_title_paths;

struct Language {
    int type;
    const char* name;
};

class TitlePadBarsTest : public flow_test::FlowTest, public ::testing::WithParamInterface<Language> {
protected:
    TitlePadBarsTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
        Config::languageType = GetParam().type;
        TitleCustomMoveButton::focus = 0;
        ReturnSelectUI::returnUIName.clear();
        ReturnSelectUI::returnShowType.clear();
    }

    static engine::GameObject* OnTitle(const std::string& path) {
        return engine::HeadlessDriver::Find(std::string(tp::kCanvas) + "/" + path);
    }

    // Every drawn picture below the page that reaches outside the band, by path.
    static std::vector<std::string> PicturesOutside(engine::GameObject* page, tour::Band band) {
        std::vector<std::string> out;
        page->transform()->ForEachDescendant([&](engine::RectTransform* t) {
            engine::GameObject* go = t->gameObject();
            auto* g = go->GetComponent<engine::Graphic>();
            // Texts are judged by OutsideBand.
            if (!go->activeInHierarchy() || !g || go->GetComponent<engine::Text>() || !g->enabled() || g->color.a <= 0)
                return;
            engine::Vector2 c[4];
            t->GetWorldCorners(c);
            if (c[0].y < band.bottom || c[2].y > band.top) out.push_back(tour::PathOf(go));
        });
        return out;
    }

    // What a player would see wrong on the page: something under a bar, a cut
    // caption, an empty picture slot, a control that does not take its tap.
    std::vector<std::string> Faults(const char* page) {
        const tour::Band band = tour::FreeBand();
        engine::GameObject* root = OnTitle(page);
        if (!root) return {std::string("<no ") + page + ">"};
        std::vector<std::string> faults = tour::OutsideBand(root, band);
        for (auto& f : PicturesOutside(root, band)) faults.push_back(f + ": a picture under a bar");
        for (auto& f : tour::CutTexts(root)) faults.push_back(std::move(f));
        for (auto& f : tour::EmptyPictureSlots()) faults.push_back(std::move(f));
        for (auto& f : tour::CoveredButtons()) faults.push_back(std::move(f));
        return faults;
    }

    void Save(const std::string& stem) {
        Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/title-pad-frames/" + stem + "_" + GetParam().name + ".png");
    }
    void Pad(const char* button) {
        Driver().PressButton(button);
        Driver().Step(30);  // past the input delay and the slide
    }
};

TEST_P(TitlePadBarsTest, EveryPageLiesBetweenTheKeptBars) {
    // Past the start-up's own first scenes, then the pad title.
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == "Top" && flow_test::InputActive(); }, 60));
    ASSERT_NE(engine::SceneManager::LoadScene(tp::kScene), nullptr);
    Driver().Step(30);
    // Both bars are up on the pad title, the footer's balloon too.
    ASSERT_TRUE(HeaderManager::headerObj && HeaderManager::headerObj->activeInHierarchy());
    ASSERT_TRUE(FooterManager::footerObj && FooterManager::footerObj->activeInHierarchy());
    const tour::Band band = tour::FreeBand();
    EXPECT_LE(band.top, 1080 - 150);
    EXPECT_GE(band.bottom, 1080 - 930);

    ASSERT_TRUE(OnTitle(tp::kTitle1)->activeInHierarchy());
    EXPECT_EQ(Faults(tp::kTitle1), std::vector<std::string>{});
    Save("press_start");

    Pad("Circle");
    ASSERT_TRUE(OnTitle(tp::kTitle2)->activeInHierarchy());
    for (int entry = 0; entry <= tp::kExtrasEntry; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_EQ(TitleCustomMoveButton::focus, entry);
        EXPECT_EQ(Faults(tp::kTitle2), std::vector<std::string>{});
        Save("menu_entry" + std::to_string(entry));
        Pad("Ddown");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TitlePadBarsTest,
                         ::testing::Values(Language{Config::Japanese, "ja"}, Language{Config::English, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
