// The header's page names: which object and description each screen shows,
// the home screen's status block, the page-name-only layout and the
// sideways scroll of a long description.
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/ui/PageNameManager.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

using home_test::Header;
using home_test::Shows;
namespace hp = ui_paths::header;

struct Row {
    std::vector<std::string> scenes;
    std::string object;
    std::string description;  // an etc. key, "" for an empty text, "-" unchanged
};

// The table as the header's designers gave it; screens they left without a description of their own show none
// (not the last screen's), only the birthday entry laid over a screen keeps that one.
const std::vector<Row> kRows = {
    {{"ChangeName"}, "changename", "pleaseChooseTheNameYouWantToCallInTheStory"},
    {{"CharacterIntroduction"}, "characterintro", "itIsAnExplanationOfCharactersThatAppear"},
    {{"CHAT"}, "chat", ""},
    {{"DateTransfer"}, "datetransfer", "youCanTakeOverGameDataToANewTerminal"},
    {{"Event"}, "eventlist", "youCanEnjoyAnExtraStoryWhichIsDifferentFromTheMainOne"},
    {{"FREE"}, "free", "getItemsByWatchingAds"},
    {{"Gacha"}, "gacha", "listOfRootBoxWhichYouCanGetOnlyTheStories"},
    {{"Help"}, "help", "tapToReadTheDetailedDescriptionOfEachFunction"},
    {{"ImageAlbum"}, "imagealbum", "youCanLookBackAtTheImageAcquiredWithHAPPYRouteAtAnyTime"},
    {{"Menu"}, "menu", "itIsAMenuListTapToPage"},
    {{"MyDate"}, "mydate", "itIsProgressOfTheCurrentGame"},
    {{"MiniGame", "MiniGameMain"}, "mindcheck", "letsPlayAMiniGameUsingTheStaminaAndIncreaseTrust"},
    {{"Recommended"}, "recommended", ""},
    {{"ScenarioAlbum"}, "scenarioalbum", "youCanReadBackTheStoryYouHaveFinishedReadingAsManyTimesAsYouLike"},
    {{"SelectCharacter"}, "selectchara", "youCanChangeTheStoryYouEantToProceed"},
    {{"Story", "StorySelectRoute", "StoryMission", "StoryMissionAffection", "StorySelectEnd"},
     "story",
     "pleaseReadThroughTheStoryAStoryTicketIsNecessaryToProceed"},
    {{"LanguageSelect"},
     "languageselect",
     "youCanChangeTheLanguageOfTheGameEvenIfYouChangeTheLanguageAllTheDataIsRetained"},
    {{"BirthDayRegist"}, "birthday", "-"},
    {{"Item"}, "itembox", ""},
    {{"StressCheckTop"}, "checklist", ""},
    {{"StressCheckMain"}, "stresscheck", ""},
    {{"StressCheckResult"}, "checkresult", ""},
    {{"Trade"}, "trade", ""},
    {{"VoiceAlbum"}, "voicealbum", ""},
    {{"FAQ"}, "faq", "tapToReadTheDetailedDescriptionOfEachFunction"},
    {{"OsusumeGame"}, "osusume", "listOfRecommendFreeGames"},
    {{"EventFAQ"}, "eventfaq", "tapToReadTheDetailedDescriptionOfEachFunction"},
    {{"EventEndRoute"}, "eventendselect", "letsChooseWhichEndingToProceed"},
    {{"Tech"}, "tech", ""},
};

// The English system text of an etc. key, read from the resource file itself.
std::string EtcText(const std::string& key) {
    static const nlohmann::json texts = nlohmann::json::parse(
        *engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/Json/SystemText.json"));
    return texts["etc"][key]["en"]["text"].get<std::string>();
}

class PageNameTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        names = header->GetComponent<HeaderPagenameManager>();
        header->SetActive(true);
    }
    std::string Description() const { return names->pageDescription->text; }
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (const auto& slot : HeaderPagenameManager::Slots())
            if (home_test::Find(Header(hp::PageName(slot.name)))->activeSelf()) out.push_back(slot.name);
        return out;
    }
    void Show(const std::string& scene) {
        names->CheckPageNameUIShow(scene);
        names->CheckPageNameShow(scene);
    }
    HeaderPagenameManager* names = nullptr;
};

TEST_F(PageNameTest, EachOfTheThirtyFourScreensShowsItsNameAndDescription) {
    size_t scenes = 0;
    for (const Row& row : kRows)
        for (const std::string& scene : row.scenes) {
            ++scenes;
            names->SetPageDescription("before");
            Show(scene);
            EXPECT_EQ(ShownNames(), std::vector<std::string>{row.object}) << scene;
            const std::string expected = row.description == "-"    ? "before"
                                         : row.description.empty() ? ""
                                                                   : EtcText(row.description);
            EXPECT_EQ(Description(), expected) << scene;
            EXPECT_TRUE(Shows(Header(hp::kPageNameUI))) << scene;
            EXPECT_TRUE(Shows(Header(hp::kStatusUI))) << scene;  // the header variant in use keeps it
        }
    EXPECT_EQ(scenes, 34u);
}

TEST_F(PageNameTest, TheHomeScreenShowsTheStatusBlockAndKeepsTheNamesUnderTheHiddenBlock) {
    Show("Gacha");
    names->CheckPageNameUIShow("MyPage");
    EXPECT_TRUE(Shows(Header(hp::kStatusUI)));
    EXPECT_FALSE(Shows(Header(hp::kPageNameUI)));
    EXPECT_FALSE(Shows(Header(hp::kPageNameOnlyUI)));
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"gacha"});
    // A screen outside the table (settings, the extras, an event page): the block with no name and no
    // description, not the last screen's.
    for (const char* scene : {"Config_Main", "Extra", "EventAffection"}) {
        Show("Gacha");
        Show(scene);
        EXPECT_TRUE(Shows(Header(hp::kPageNameUI))) << scene;
        EXPECT_TRUE(ShownNames().empty()) << scene;
        EXPECT_EQ(Description(), "") << scene;
    }
}

TEST_F(PageNameTest, TheFirstVariantShowsTheFiveLoneNamesWithoutStatusOrDescription) {
    const std::vector<std::string> alone = {"DateTransfer", "Help", "MyDate", "FAQ", "EventFAQ"};
    for (const auto type : {HeaderPagenameManager::Type_A, HeaderPagenameManager::Type_B}) {
        names->type = type;
        for (const Row& row : kRows)
            for (const std::string& scene : row.scenes) {
                Show(scene);
                const bool lone = type == HeaderPagenameManager::Type_A &&
                                  std::find(alone.begin(), alone.end(), scene) != alone.end();
                EXPECT_EQ(Shows(Header(hp::kPageNameOnlyUI)), lone) << scene << type;
                EXPECT_EQ(Shows(Header(hp::kStatusUI)), !lone) << scene << type;
                EXPECT_EQ(Shows(Header(hp::kPageNameUI)), !lone) << scene << type;
            }
    }
}

TEST_F(PageNameTest, OnlyASingleLoadOrAChangeOfTheActiveSceneRenamesThePage) {
    Blank("Gacha");
    Blank("Trade");
    Load("Gacha");
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"gacha"});
    engine::Scene* over = Load("Trade", engine::LoadSceneMode::Additive);
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"gacha"});
    engine::SceneManager::SetActiveScene(over);
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"trade"});
}

TEST_F(PageNameTest, ALongDescriptionRestsThenScrollsToItsEndRestsAndStartsAgain) {
    names->SetPageDescription(std::string(200, 'W'));
    const float width = names->pageDescription->preferredWidth();
    ASSERT_GT(width, 1000.0f);
    EXPECT_FLOAT_EQ(names->pageDescription->gameObject()->transform()->sizeDelta.x, width);
    auto position = [&] { return names->scrollRect->horizontalNormalizedPosition(); };
    const int travel = static_cast<int>(std::ceil(width / 5.0f));
    flow_test::Driver().Step(119);
    EXPECT_FLOAT_EQ(position(), 0.0f);  // two seconds at the start
    flow_test::Driver().Step(1 + travel / 2);
    EXPECT_GT(position(), 0.3f);
    EXPECT_LT(position(), 0.7f);
    flow_test::Driver().Step(travel / 2 + 1);
    EXPECT_FLOAT_EQ(position(), 1.0f);  // at its end, resting
    flow_test::Driver().Step(travel - 3);
    EXPECT_FLOAT_EQ(position(), 1.0f);
    flow_test::Driver().Step(3);
    EXPECT_FLOAT_EQ(position(), 0.0f);  // back to the start
    EXPECT_LT(names->countf, 0.0f);
}

// Every screen's description fits its view in every language, smaller where it has to be, so no side of
// it is cut ("ストーリーを読み進めましょう。…" is wider than the view at the header's size); a short one
// after it is shown at the header's size again.
TEST_F(PageNameTest, EveryDescriptionFitsItsViewInEveryLanguage) {
    const engine::RectTransform* view = names->pageDescription->gameObject()->transform()->parent();
    const int size = names->pageDescription->fontSize;
    for (int lang = Config::German; lang <= Config::Italian; ++lang) {
        Config::languageType = lang;
        for (const Row& row : kRows)
            for (const std::string& scene : row.scenes) {
                Show(scene);
                EXPECT_LE(names->pageDescription->preferredWidth(), view->rect().width) << scene << " in " << lang;
            }
    }
    Config::languageType = Config::Japanese;
    Show("Story");
    EXPECT_LT(names->pageDescription->fontSize, size);
    names->SetPageDescription("短い");
    EXPECT_EQ(names->pageDescription->fontSize, size);
    Config::languageType = Config::English;
}

TEST_F(PageNameTest, AnEmptyDescriptionDoesNotMove) {
    names->SetPageDescription("");
    flow_test::Driver().Step(400);
    EXPECT_FLOAT_EQ(names->scrollRect->horizontalNormalizedPosition(), 0.0f);
}

}  // namespace
