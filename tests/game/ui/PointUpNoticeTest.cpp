// The point-increase notices: the headline and the two values each of the
// four fills on its first frame, and the close control.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/ui/PointUpNotice.h"
#include "game/ui/PointUpNoticePaths.h"
#include "testing/driver/TestDriver.h"

namespace {

namespace paths = pointup_paths;

// Each test makes notices from the registered templates, lets a frame run and reads the texts back
// from the object tree.
class PointUpNoticeTest : public ::testing::Test {
protected:
    // The system text has to be loaded before its entries are overwritten, since they are reached
    // through pointers; the ASSERT leaves the setup if loading fails. The short English texts keep
    // the expected headlines independent of the real wording.
    void SetUp() override {
        engine::SceneManager::Register("Screen", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        auto& etc = SystemTextManager::systemTextJson.etc;
        etc.yourChoiceIncreased.en->text = "Up by [num]";
        etc.theAffectionIncreased.en->text = "Affection +[num]";
        // With two placeholders in one text, the refill test can tell replacing the first from
        // replacing both.
        etc.theMissonPointIncreased.en->text = "Mission +[num] ([num])";
        ui::RegisterPointUpNoticeTemplates();
    }

    struct Shown {
        std::string headline, before, now;
    };

    // Creates the notice, sets its type before its first frame, steps once.
    Shown Make(const char* templ, PointUpNotice::Type type) {
        const engine::Template* t = engine::Resources::LoadTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        // EXPECT_NE records the failure but does not leave the function, so this return keeps a
        // null template from being dereferenced. The caller then compares empty strings.
        if (!t) return {};
        notice = engine::Instantiate(*t);
        notice->GetComponent<PointUpNotice>()->type = type;
        // This is the frame that fills the texts. They are not filled again, so a type set after
        // this step would come too late.
        velq::testing::TestDriver().Step();
        // A path that leads nowhere gives "<missing>", so a moved or renamed child appears as a
        // readable mismatch.
        auto text = [this](const char* path) {
            engine::RectTransform* at = notice->transform()->Find(path);
            return at ? at->gameObject()->GetComponent<engine::Text>()->text : std::string("<missing>");
        };
        return {text(paths::kHeadline), text(paths::kBefore), text(paths::kNow)};
    }

    // Points at the notice made last. Each Make overwrites it and leaves the earlier notices in
    // the scene.
    engine::GameObject* notice = nullptr;
};

TEST_F(PointUpNoticeTest, TheChoicesShowTheAffectionGainedByTheLastScenarioOnEveryNotice) {
    VELQMainSystem::beforeAffection = 10;
    VELQMainSystem::nowAffection = 13;
    for (const char* templ : {paths::kAffectionTemplate, paths::kEventAffectionTemplate, paths::kMissionTemplate,
                              paths::kEventMissionTemplate}) {
        // The headline number is the difference 13 - 10 = 3, and the same three texts are expected
        // from all four templates.
        const Shown s = Make(templ, PointUpNotice::ChoiceIncreased);
        EXPECT_EQ(s.headline, "Up by 3") << templ;
        EXPECT_EQ(s.before, "10") << templ;
        EXPECT_EQ(s.now, "13") << templ;
    }
    VELQMainSystem::nowAffection = 7;  // a decrease shows its sign
    EXPECT_EQ(Make(paths::kAffectionTemplate, PointUpNotice::ChoiceIncreased).headline, "Up by -3");
}

TEST_F(PointUpNoticeTest, ARefillShowsTheAddedAmountOfItsOwnRecord) {
    // The value before is derived from the record: current minus added, here 25 - 5 = 20. The
    // point field is 40 in all four records and appears in none of the expected texts.
    VELQMainSystem::addStoryPoint = std::make_shared<VELQMainSystem::AddStoryPoint>(
        VELQMainSystem::AddStoryPoint{.point = 40, .addStoryPoint = 5, .currentStoryPoint = 25});
    VELQMainSystem::eventStoryPointAdd = std::make_shared<VELQMainSystem::EventStoryPointAdd>(
        VELQMainSystem::EventStoryPointAdd{.point = 40, .addStoryPoint = 7, .currentStoryPoint = 9});
    VELQMainSystem::missionPointAdd = std::make_shared<VELQMainSystem::MissionPointAdd>(
        VELQMainSystem::MissionPointAdd{.point = 40, .addMissionPoint = 4, .currentMissionPoint = 30});
    // Without an added amount there is nothing to subtract, so only the current value 8 can be
    // shown.
    VELQMainSystem::eventMissionPointAdd = std::make_shared<VELQMainSystem::EventMissionPointAdd>(
        VELQMainSystem::EventMissionPointAdd{.point = 40, .addMissionPoint = std::nullopt, .currentMissionPoint = 8});
    struct Case {
        const char* templ;
        const char *headline, *before, *now;
    } cases[] = {
        {paths::kAffectionTemplate, "Affection +5", "20", "25"},
        {paths::kEventAffectionTemplate, "Affection +7", "2", "9"},
        // The second "[num]" is left as it stands.
        {paths::kMissionTemplate, "Mission +4 ([num])", "26", "30"},
        // No added amount: no headline number and no value before.
        {paths::kEventMissionTemplate, "Mission + ([num])", "", "8"},
    };
    for (const auto& c : cases) {
        const Shown s = Make(c.templ, PointUpNotice::ReplenishIncreased);
        EXPECT_EQ(s.headline, c.headline) << c.templ;
        EXPECT_EQ(s.before, c.before) << c.templ;
        EXPECT_EQ(s.now, c.now) << c.templ;
    }
}

TEST_F(PointUpNoticeTest, TheTextsAreFilledOnceAndTheCloseControlRemovesTheNotice) {
    VELQMainSystem::beforeAffection = 1;
    VELQMainSystem::nowAffection = 2;
    Make(paths::kAffectionTemplate, PointUpNotice::ChoiceIncreased);
    // Changed after the texts were filled: the notice must go on showing 2, not 50.
    VELQMainSystem::nowAffection = 50;
    velq::testing::TestDriver().Step(2);
    // The Ref turns false once the object is destroyed, which the raw pointer could not tell.
    engine::Ref<engine::GameObject> shown = notice;
    EXPECT_EQ(notice->transform()->Find(paths::kNow)->gameObject()->GetComponent<engine::Text>()->text, "2");
    notice->transform()->Find(paths::kClose)->gameObject()->GetComponent<engine::Button>()->Press();
    velq::testing::TestDriver().Step();
    EXPECT_FALSE(shown);
}

}  // namespace
