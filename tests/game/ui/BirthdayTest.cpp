// The birthday form: month lengths and leap years, the year options, the
// day list following year and month, the button, and the save on the server.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/flow/Stopover.h"
#include "game/ui/Birthday.h"
#include "game/ui/BirthdayPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

namespace bp = ui_paths::birthday;
using namespace flow_test;

TEST(BirthdayDates, MonthLengthsFollowTheLeapYearRule) {
    struct Case {
        int year, month, days;
    };
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not; 1996
    // divides by 4 and is.
    for (const Case& c : {Case{2000, 2, 29}, Case{1900, 2, 28}, Case{1996, 2, 29}, Case{2023, 2, 28}, Case{2023, 4, 30},
                          Case{2023, 6, 30}, Case{2023, 9, 30}, Case{2023, 11, 30}, Case{2023, 1, 31},
                          Case{2023, 12, 31}, Case{2023, 7, 31}})
        EXPECT_EQ(birthday::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(birthday::FormatDate(1985, 3, 7), "1985-03-07");
    EXPECT_EQ(birthday::FormatDate(1920, 12, 31), "1920-12-31");
}

class BirthdayTest : public FlowTest {
protected:
    // The language is set before the scene is registered and loaded, so that the form is built in
    // it. Returns null when the root object is missing, which callers assert against.
    BirthdayMenu* Open(int language = Config::Japanese) {
        Config::SetLanguageType(language);
        RegisterBirthdayScene();
        engine::SceneManager::LoadScene(bp::kSceneName);
        Driver().Step();
        engine::GameObject* root = engine::GameObject::Find(bp::kRoot);
        return root ? root->GetComponent<BirthdayMenu>() : nullptr;
    }
    // Finds an option by its exact text, so tests name what the player sees, not a position; -1
    // means no such option.
    static int OptionOf(const engine::Dropdown* d, const std::string& text) {
        for (size_t i = 0; i < d->options.size(); ++i)
            if (d->options[i].text == text) return static_cast<int>(i);
        return -1;
    }
    static void Choose(engine::Dropdown* d, const std::string& text) { d->set_value(OptionOf(d, text)); }
};

TEST_F(BirthdayTest, TheFormOffersPastYearsAndDaysOfTheChosenMonth) {
    BirthdayMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // A fixed year followed by a rebuild keeps the expected list the same whatever the date of the
    // run.
    menu->currentYear = 2026;
    menu->DropDownInit();
    const auto& years = menu->dropDownYear->options;
    // One heading plus 1920 to 2025, which is 106 years; the current year is not offered.
    ASSERT_EQ(years.size(), 1u + 106u);
    EXPECT_EQ(years.front().text, "年");
    EXPECT_EQ(years[1].text, "1920年");
    EXPECT_EQ(years.back().text, "2025年");
    // The heading takes a place in yearList too, filled by 1919, one below the first real year.
    EXPECT_EQ(menu->yearList.front(), 1919);
    EXPECT_EQ(menu->dropDownMonth->options.size(), 13u);
    EXPECT_EQ(menu->dropDownDay->options.size(), 1u);

    Choose(menu->dropDownYear.get(), "2000年");
    EXPECT_EQ(menu->dropDownDay->options.size(), 1u);  // month still open
    Driver().Step();
    EXPECT_FALSE(menu->DecideButton->interactable());
    Choose(menu->dropDownMonth.get(), "2月");
    // Heading plus 29 days, as 2000 is a leap year. Changing just the year to 2001 must rebuild
    // the list too, giving 28 days and 29 options.
    EXPECT_EQ(menu->dropDownDay->options.size(), 30u);
    EXPECT_EQ(menu->dropDownDay->options.back().text, "29日");
    Choose(menu->dropDownYear.get(), "2001年");
    EXPECT_EQ(menu->dropDownDay->options.size(), 29u);
    Choose(menu->dropDownMonth.get(), "3月");
    EXPECT_EQ(menu->dropDownDay->value(), 0);
    Choose(menu->dropDownDay.get(), "31日");
    Driver().Step();
    EXPECT_TRUE(menu->DecideButton->interactable());
    // The heading sits at index 0, so the option's index leads straight to its day: index 31 holds
    // 31.
    EXPECT_EQ(menu->dayList[static_cast<size_t>(menu->dropDownDay->value())], 31);
}

// The notice as written for a Japanese player; the form and the notice in the player's language elsewhere.
TEST_F(BirthdayTest, TheNoticeAndTheFormReadInThePlayersLanguage) {
    struct Case {
        int language;
        const char *code, *notice, *title, *noYear, *year, *month, *day;
    } cases[] = {
        {Config::Japanese, "ja",
         "次の画面で誕生日を登録してください。\n登録した誕生日にアプリを起動すると、キャラクターからのお祝いボイスを聴"
         "くこ"
         "とができます。\n一度登録した誕生日は変更することができませんので、ご注意ください。",
         "誕生日登録", "年", "1920年", "2月", "29日"},
        {Config::English, "en",
         "Enter your birthday on the next screen.\nIf you start the app on the birthday you entered, the characters "
         "will greet you with a birthday voice message.\nPlease note that a birthday cannot be changed once it is "
         "entered.",
         "Birthday", "Year", "1920", "2", "29"},
        {Config::Korean, "ko",
         "다음 화면에서 생일을 등록해 주세요.\n등록한 생일에 앱을 실행하면 캐릭터의 축하 보이스를 들을 수 "
         "있습니다.\n한 번 "
         "등록한 생일은 변경할 수 없으니 주의해 주세요.",
         "생일 등록", "년", "1920년", "2월", "29일"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The languages run in one fixture, so the last round's notice must be dropped; otherwise
        // it would end the wait below at once and spoil the exact comparison.
        seenDialogs.clear();
        answered = nullptr;
        BirthdayMenu* menu = Open(c.language);
        ASSERT_NE(menu, nullptr);
        menu->currentYear = 2026;
        menu->DropDownInit();
        Driver().Step(20);  // the notice open (build/screens/ui/<language>_BirthdayNotice.png)
        const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/ui";
        engine::Files::CreateDirectories(out);
        EXPECT_TRUE(Driver().SaveFrame(out + "/" + c.code + "_BirthdayNotice.png"));
        StepUntil([this] { return !seenDialogs.empty(); }, 2);
        EXPECT_EQ(seenDialogs, std::vector<std::string>{c.notice});
        engine::GameObject* title = engine::GameObject::Find(std::string(bp::kRoot) + "/" + bp::kTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->text, c.title);
        EXPECT_EQ(menu->dropDownYear->options.front().text, c.noYear);
        EXPECT_EQ(menu->dropDownYear->options[1].text, c.year);
        // c.year + 4 skips the four digits of 1920 and leaves the language's suffix: "年" gives
        // "2000年", while English, with no suffix, gives "2000".
        Choose(menu->dropDownYear.get(), "2000" + std::string(c.year + 4));
        Choose(menu->dropDownMonth.get(), c.month);
        EXPECT_EQ(menu->dropDownDay->options.back().text, c.day);
        // The condition never holds, so this just runs frames for the given time before the next
        // language opens the scene.
        StepUntil([] { return false; }, 0.5);  // the notice is gone
    }
}

TEST_F(BirthdayTest, RegisteringSavesTheDateInJapaneseAndGoesOnToTheStory) {
    BirthdayMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    StepUntil([] { return false; }, 0.5);  // the notice is closed
    Choose(menu->dropDownYear.get(), "1985年");
    Choose(menu->dropDownMonth.get(), "3月");
    Choose(menu->dropDownDay.get(), "7日");
    // Requests made while opening the form are dropped, so calls[0] is the first one Regist
    // causes.
    server->ClearCalls();
    menu->Regist();
    // Either the active Stopover scene or a filled nextScene counts as having left the form.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover" || !Stopover::nextScene.empty(); }, 10));
    const auto calls = server->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, "user/birthday/save");
    EXPECT_EQ(calls[0].Field("birthday"), "1985-03-07");
    EXPECT_EQ(calls[0].Field("lang"), "ja");
    EXPECT_EQ(calls[1].path, "user/status");
    EXPECT_EQ(Stopover::nextScene, "Story");
}

TEST_F(BirthdayTest, ARefusedSaveLeavesTheScreenWithInputBack) {
    BirthdayMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    StepUntil([] { return false; }, 0.5);
    Choose(menu->dropDownYear.get(), "1985年");
    Choose(menu->dropDownMonth.get(), "3月");
    Choose(menu->dropDownDay.get(), "7日");
    // The fault is tied to the save path and to one request, so other routes are not made to fail.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/birthday/save");
    answers = {false};
    menu->Regist();
    // Runs the whole span, since a scene change that wrongly followed the failure might come some
    // frames later.
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(ActiveName(), bp::kSceneName);
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
}

}  // namespace
