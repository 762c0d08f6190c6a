// The stress-check top screen: the start gate, the consent kept with its
// version, the filter of categories not yet done, the history labels and
// comments, and the memo of a stored result.
#include <algorithm>

#include "engine/ui/InputField.h"
#include "game/core/Config.h"
#include "game/events/StressCheckHistory.h"
#include "tests/game/minigame/StressCheckTestSupport.h"

namespace {

using namespace stresscheck_test;

// Checks the date label on its own, then drives the top screen by taps while a test server
// answers. Player data is put on the server before the screen opens, and the tests then read what
// the screen shows, which dialogs appeared and which requests were sent. The base fixture stores
// the consent beforehand, so tests about the consent dialog delete that key first.
TEST(StressCheckDateLabel, MonthAndDayAsStored) {
    const std::pair<const char*, const char*> cases[] = {{"2020-03-07 05:00:00", "3 / 7"},
                                                         {"2020-12-31 23:59:59", "12 / 31"},
                                                         {"2021-01-01 00:00:00", "1 / 1"},
                                                         {"", ""},
                                                         {"not a date", ""},
                                                         {"2020-13-01 00:00:00", ""}};
    // Year, time and leading zeros are dropped and the stored day is not shifted: "2020-12-31
    // 23:59:59" stays "12 / 31". Text that is no date, or a month of 13, gives an empty label.
    for (auto [date, label] : cases) EXPECT_EQ(events::StressCheckDateLabel(date), label) << date;
}

class StressCheckTopTest : public StressCheckTest {
protected:
    // Replaces the player's stored results. The tests call it before OpenTop so that the screen
    // opens with them.
    void History(json results) {
        WithPlayer([&](json& p) { p["checkGet"] = {{"history", results}}; });
    }
};

TEST_F(StressCheckTopTest, StartStaysDisabledUntilACategoryIsChosen) {
    ASSERT_TRUE(OpenTop());
    EXPECT_FALSE(Interactable(T(sp::kStart)));
    ASSERT_TRUE(TapAndSettle(Category(1)));
    EXPECT_TRUE(Interactable(T(sp::kStart)));
    // The choice is exclusive: after a tap on category 1 its mark is the only one of the row that
    // shows.
    for (int i = 0; i < sp::kCategoryCount; ++i) EXPECT_EQ(Shown(Category(i) + "/Selected"), i == 1) << i;
}

TEST_F(StressCheckTopTest, DecliningTheConsentSendsNothingAndTheNextPressAsksAgain) {
    engine::PlayerPrefs::DeleteKey(StressCheckManager::kConsentKey);
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(Category(0)));
    // Drops the requests made while opening the screen, so the counts below belong to the Start
    // button.
    server->ClearCalls();
    // One reply for each dialog in turn: the first press is declined, the second accepted.
    answers = {false, true};
    // A bare tap, so that the dialog is still open when its text is read on the next line.
    ASSERT_TRUE(flow_test::Driver().Tap(T(sp::kStart)));
    EXPECT_EQ(DialogTextShown(), StressCheckManager::ConsentText());
    // The answer must have been taken and the dialog closed before looking for requests; checked
    // earlier, the empty list would prove nothing.
    ASSERT_TRUE(StepUntil([this] { return seenDialogs.size() == 1 && !MyDialog::Instance()->GetShowDialog(); }));
    EXPECT_TRUE(server->CallsTo("user/check/start").empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StressCheckManager::kConsentKey, 0), 0);
    ASSERT_TRUE(TapAndSettle(T(sp::kStart)));
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == sp::kMainScene; }));
    EXPECT_EQ(seenDialogs.size(), 2u);
    // The key is spelled out here, which ties the test to the stored name: renaming it would make
    // players who agreed before be asked again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_mental_privacy_policy", 0), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_mental_privacy_policy_version")) << "only the named key is stored";
    ASSERT_EQ(server->CallsTo("user/check/start").size(), 1u);
    const auto call = server->CallsTo("user/check/start")[0];
    EXPECT_EQ(call.FieldNames(), (std::vector<std::string>{"category", "lang"}));
    EXPECT_EQ(call.Field("category"), "A");
}

// The consent asks in the player's language; in Japanese with the notice's own title.
TEST_F(StressCheckTopTest, TheConsentIsAskedInThePlayersLanguage) {
    struct Case {
        Config::LangType language;
        const char *title, *opening;
    };
    const Case cases[] = {{Config::Japanese, "個人情報の取扱い", "1. お客様の個人情報は"},
                          {Config::English, "Handling of personal information", "1. Your personal information"},
                          {Config::Korean, "개인정보 취급", "1. 고객님의 개인정보는"}};
    // One deletion serves all three passes, because a declined consent stores nothing and the next
    // press asks again.
    engine::PlayerPrefs::DeleteKey(StressCheckManager::kConsentKey);
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(Category(0)));
    for (const Case& c : cases) {
        // The language changes while the screen is already open, so the dialog has to pick its
        // text at the press of Start.
        Config::SetLanguageType(c.language);
        // seenDialogs grows over the passes, so the wait below compares with the count before this
        // tap and not with a fixed number.
        const size_t asked = seenDialogs.size();
        ASSERT_TRUE(flow_test::Driver().Tap(T(sp::kStart)));
        const std::string text = DialogTextShown();
        EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "three points, one a line";
        engine::GameObject* panel = dialog_test::ShownPanel(MyDialog::Instance()->gameObject());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(dialog_test::TextOf(panel, "Window/TitleBar/Title"), c.title);
        ASSERT_TRUE(StepUntil([&] { return seenDialogs.size() > asked && !MyDialog::Instance()->GetShowDialog(); }));
    }
    Config::SetLanguageType(Config::Japanese);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StressCheckManager::kConsentKey, 0), 0) << "each was declined";
}

TEST_F(StressCheckTopTest, ConsentGivenOnceIsNotAskedAgain) {
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(Category(3)));
    ASSERT_TRUE(TapAndSettle(T(sp::kStart)));
    // The fixture's SetUp stored the consent as 1, so Start goes straight to the request.
    EXPECT_TRUE(seenDialogs.empty());
    EXPECT_EQ(server->CallsTo("user/check/start").back().Field("category"), "all");
}

TEST_F(StressCheckTopTest, TheFilterHidesTheCategoriesAlreadyPlayed) {
    // A category counts as played from 1 upwards. With A 1, B 0, C 2 and all 0, the filter leaves
    // B and all, which are rows 1 and 3.
    WithPlayer([](json& p) {
        p["checkIncentive"] = {{"incentiveAvailable", json::array()},
                               {"playCount", {{"A", 1}, {"B", 0}, {"C", 2}, {"all", 0}}}};
    });
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(T(sp::kNotYetDone)));
    const bool shown[] = {false, true, false, true};
    for (int i = 0; i < sp::kCategoryCount; ++i) EXPECT_EQ(Shown(Category(i)), shown[i]) << i;
    // The filter is a toggle: the second tap brings back every category, played or not.
    ASSERT_TRUE(TapAndSettle(T(sp::kNotYetDone)));
    for (int i = 0; i < sp::kCategoryCount; ++i) EXPECT_TRUE(Shown(Category(i))) << i;
}

TEST_F(StressCheckTopTest, HistoryTabsAreLabelledByTheirDates) {
    // Two results of different shape: the first has only "all", the second has A and C without
    // "all", so both ways of building the comment text are covered.
    History(json::array({{{"id", 11},
                          {"date", "2020-03-07 05:00:00"},
                          {"memo", "slept badly"},
                          {"all", {{"comment", "Overall you are fine."}}}},
                         {{"id", 9},
                          {"date", "2021-12-25 23:59:59"},
                          {"memo", ""},
                          {"A", {{"comment", "Work weighs on you."}}},
                          {"C", {{"comment", "People around you help."}}}}}));
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(T(sp::kHistoryButton)));
    ASSERT_TRUE(Shown(T(sp::kHistoryPOP)));
    EXPECT_EQ(TextAt(Tab(0) + "/Text"), "3 / 7");
    EXPECT_EQ(TextAt(Tab(1) + "/Text"), "12 / 25");
    // Two results fill tabs 0 and 1; the tab left over stays blank and cannot be pressed.
    EXPECT_EQ(TextAt(Tab(2) + "/Text"), "");
    EXPECT_TRUE(Interactable(Tab(1)));
    EXPECT_FALSE(Interactable(Tab(2)));
    // The first result is selected as soon as the history opens, without a tap on its tab.
    EXPECT_TRUE(Shown(Tab(0) + "/On"));
    EXPECT_EQ(TextAt(T(sp::kHistoryText)), "Overall you are fine.\n") << "a result with only all: one line";
    EXPECT_EQ(TextAt(T(sp::kHistoryMemo)), "slept badly");
    ASSERT_TRUE(TapAndSettle(Tab(1)));
    // Groups missing from the result leave no blank line: A and C follow each other directly.
    EXPECT_EQ(TextAt(T(sp::kHistoryText)), "Work weighs on you.\nPeople around you help.\n");
    EXPECT_TRUE(Shown(Tab(1) + "/On"));
    EXPECT_FALSE(Shown(Tab(0) + "/On"));
}

struct NoHistoryCase {
    int language;
    const char* text;
};

class StressCheckNoHistoryTest : public StressCheckTopTest, public ::testing::WithParamInterface<NoHistoryCase> {};

// Read as written for a Japanese player and in the player's own language elsewhere.
TEST_P(StressCheckNoHistoryTest, WithoutResultsTheHistoryExplainsItself) {
    // Set before the screen opens, so the whole run from opening to the dialog is in the tested
    // language.
    Config::SetLanguageType(GetParam().language);
    History(json::array());
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(T(sp::kHistoryButton)));
    // Waits until the dialog has been noted and closed again, so the check on the history panel
    // sees the final state.
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && !MyDialog::Instance()->GetShowDialog(); }));
    EXPECT_EQ(seenDialogs[0], GetParam().text);
    // The explanation takes the place of the panel, which would have no result to show.
    EXPECT_FALSE(Shown(T(sp::kHistoryPOP)));
    Config::SetLanguageType(Config::Japanese);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StressCheckNoHistoryTest,
    ::testing::Values(
        NoHistoryCase{Config::Japanese,
                      "ストレスチェックの結果は、最大３回分記録されます。"
                      "\n結果と合せてメモを登録することができるので、感じたことやその時の状況などを記入して、ストレス"
                      "状況の改善に役立ててください。"},
        NoHistoryCase{
            Config::English,
            "Up to 3 stress check results are kept.\nYou can add a note to each result, so write down how you "
            "felt and what was happening at the time, and use it to ease your stress."}));

TEST_F(StressCheckTopTest, AMemoIsSentForTheShownResult) {
    History(json::array({{{"id", 11}, {"date", "2020-03-07 05:00:00"}, {"memo", ""}, {"all", {{"comment", "fine"}}}}}));
    ASSERT_TRUE(OpenTop());
    ASSERT_TRUE(TapAndSettle(T(sp::kHistoryButton)));
    auto* editor = engine::HeadlessDriver::Get<engine::InputField>(T(sp::kHistoryEditor));
    ASSERT_NE(editor, nullptr);
    editor->set_text("a calmer week");
    // The shown memo follows the editor at once, before anything is sent.
    EXPECT_EQ(TextAt(T(sp::kHistoryMemo)), "a calmer week");
    // Requests from opening the screen are dropped, so the single "user/check/get" awaited below
    // is the one that follows the memo.
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(T(sp::kHistorySend)));
    // Sending is two requests: the memo is added, then the results are fetched again. Waiting for
    // the second one and for input to be active again means the exchange is over.
    ASSERT_TRUE(
        StepUntil([this] { return server->CallsTo("user/check/get").size() == 1 && flow_test::InputActive(); }));
    ASSERT_EQ(server->CallsTo("user/check/memo/add").size(), 1u);
    const auto call = server->CallsTo("user/check/memo/add")[0];
    EXPECT_EQ(call.Field("memo"), "a calmer week");
    // The result's own id is sent, 11, and not the number of its tab, which is 0.
    EXPECT_EQ(call.Field("id"), "11");
    // Looks into the server's data as well, which shows that the memo was stored with the result
    // and not merely received.
    server->WithModel([](velq::testing::Model& m) {
        EXPECT_EQ(m.data["players"][0]["checkGet"]["history"][0]["memo"], "a calmer week");
    });
}

}  // namespace
