// The profile screen's texts from the replies, and pictures of the profile
// and birthday screens in Japanese and English.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/ui/Birthday.h"
#include "game/ui/BirthdayPaths.h"
#include "game/ui/Profile.h"
#include "game/ui/ProfilePaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

namespace pp = ui_paths::profile;
using namespace flow_test;

// Builds the picture's path under the build directory; the name is given without its extension.
std::string Frames(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/common-frames/" + name + ".png"; }

// Fills the static player records with a small, fixed set of replies before each test, so a test
// only has to choose a language, load the scene and read the texts.
class ProfileTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterProfileScene();
        RegisterBirthdayScene();
        auto status = std::make_shared<ServerRecords::UserStatus>();
        status->lastName = "Sato";
        status->firstName = "Aoi";
        status->userID = 1234567;
        VELQMainSystem::userStatus = status;
        // Entry 0 stays blank. The characters start at entry 1, so c1 is shown in CharaText(0) and
        // c2 in CharaText(1).
        auto chars = std::make_shared<ServerRecords::CharacterGet>();
        chars->characters.resize(3);
        chars->characters[1].characterID = "c1";
        chars->characters[1].AddStoryId("s1");
        chars->characters[1].AddStoryId("s2");
        // c2 gets no story id, although a story and a data row for it follow below.
        chars->characters[2].characterID = "c2";
        VELQMainSystem::characterGet = chars;
        auto stories = std::make_shared<ServerRecords::StoryStatus>();
        // s3 stands between the two stories of c1, so the stories of one character are not
        // neighbours in the list.
        for (const char* id : {"s1", "s3", "s2"}) stories->scenarioData.push_back({.storyID = id});
        VELQMainSystem::storyStatus = stories;
        auto rows = std::make_shared<std::vector<std::shared_ptr<VELQMainSystem::MyData>>>();
        rows->push_back(std::make_shared<VELQMainSystem::MyData>(
            VELQMainSystem::MyData{.charaID = "c1", .storyID = "s1", .scenario = "1-3", .affection = 12, .trust = 5}));
        // The affection is absent here, not zero: its label is expected with nothing after the
        // colon.
        rows->push_back(std::make_shared<VELQMainSystem::MyData>(VELQMainSystem::MyData{
            .charaID = "c1", .storyID = "s2", .scenario = "2-1", .affection = std::nullopt, .trust = 7}));
        // This row names c2 and s3, but c2 does not list s3, so neither "9-9" nor its numbers may
        // appear.
        rows->push_back(std::make_shared<VELQMainSystem::MyData>(
            VELQMainSystem::MyData{.charaID = "c2", .storyID = "s3", .scenario = "9-9", .affection = 1, .trust = 1}));
        VELQMainSystem::mydata = rows;
    }
    // Looks the root up anew on each call, so it also works after the scene was loaded again. A
    // missing root, child or text component gives "<missing>" instead of a null dereference.
    static std::string TextAt(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find(pp::kRoot);
        engine::RectTransform* t = root ? root->transform()->Find(path) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
};

TEST_F(ProfileTest, TheProfileShowsThePlayerAndEachStoryOfACharacter) {
    // The language is static state. It is set before the scene loads, because the texts are read
    // one frame later, and put back to English at the end for the tests that follow.
    Config::languageType = Config::Japanese;
    engine::SceneManager::LoadScene(pp::kSceneName);
    Driver().Step();
    EXPECT_EQ(TextAt(pp::kName), "Sato Aoi");
    EXPECT_EQ(TextAt(pp::kId), "1234567");
    EXPECT_EQ(TextAt(pp::kBirthday), "未登録");
    // The labels come from the loaded system text, so the check fixes the layout and the values
    // but not the wording.
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const std::string s = SystemTextManager::GetSystemTextLanguageSelect(etc.mydataScenario, "ja");
    const std::string t = SystemTextManager::GetSystemTextLanguageSelect(etc.mydataTrust, "ja");
    const std::string a = SystemTextManager::GetSystemTextLanguageSelect(etc.mydataAffection, "ja");
    // The two stories of c1 make two blocks divided by 38 hyphens, and the second block opens with
    // "2nd ". The first reads 1-3, 5, 12; the second reads 2-1, 7 and an empty affection.
    EXPECT_EQ(TextAt(pp::CharaText(0)), s + "：1-3\n" + t + "：5\n" + a + "：12\n" + std::string(38, '-') + "\n2nd " +
                                            s + "：2-1\n" + t + "：7\n" + a + "：");
    // s3 is not among the second character's stories: its text stays the editor's.
    EXPECT_EQ(TextAt(pp::CharaText(1)), "");
    Config::languageType = Config::English;
}

TEST_F(ProfileTest, ARegisteredBirthdayIsShown) {
    // Written into the status object that SetUp shared, before the scene is loaded and reads it.
    VELQMainSystem::userStatus->birthday = "1985-03-07";
    engine::SceneManager::LoadScene(pp::kSceneName);
    Driver().Step();
    EXPECT_EQ(TextAt(pp::kBirthday), "1985-03-07");
}

// Without a birthday, and without the player's status at all, the field says so in the player's language.
TEST_F(ProfileTest, AMissingBirthdayReadsInThePlayersLanguage) {
    for (auto [lang, shown] : {std::pair{Config::Japanese, "未登録"}, std::pair{Config::English, "Not registered"},
                               std::pair{Config::Korean, "미등록"}}) {
        SCOPED_TRACE(shown);
        Config::languageType = lang;
        engine::SceneManager::LoadScene(pp::kSceneName);
        Driver().Step();
        EXPECT_EQ(TextAt(pp::kBirthday), shown);
        // Holds the status while the static pointer is null, so the next language starts with a
        // player again.
        const auto status = VELQMainSystem::userStatus;
        VELQMainSystem::userStatus = nullptr;
        // The scene is loaded a second time so that the field is filled from the null status and
        // does not keep the text of the first load.
        engine::SceneManager::LoadScene(pp::kSceneName);
        Driver().Step();
        EXPECT_EQ(TextAt(pp::kBirthday), shown) << "without a status";
        VELQMainSystem::userStatus = status;
    }
    Config::languageType = Config::English;
}

TEST_F(ProfileTest, PicturesOfTheProfileAndBirthdayScreens) {
    for (auto [lang, tag] : {std::pair{Config::Japanese, "ja"}, std::pair{Config::English, "en"}}) {
        Config::languageType = lang;
        // Two languages times two scenes give four pictures, each named after its scene and
        // language, for example with the ending "_ja".
        for (const char* scene : {pp::kSceneName, ui_paths::birthday::kSceneName}) {
            engine::SceneManager::LoadScene(scene);
            Driver().Step(5);
            ASSERT_TRUE(Driver().SaveFrame(Frames(std::string(scene) + "_" + tag))) << scene << tag;
        }
    }
    Config::languageType = Config::English;
}

}  // namespace
