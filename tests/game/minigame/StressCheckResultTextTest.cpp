// The result block and the dialogs after a finished check: the disclaimer
// once per device, the heart message only when hearts were earned.
#include <gtest/gtest.h>

#include "engine/data/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/events/StressCheckResultText.h"
#include "tests/game/core/ClientTestSupport.h"

namespace {

using ServerRecords::CheckFinish;
using ServerRecords::CheckGetHistoryData;

// Exercises the two things built from a finished check's record: the block of comments and the
// list of dialogs. The comment block depends on the record alone. The dialog list also depends on
// the current language and on the stored "velq_mental_alert" flag, which the first call sets, so
// each dialog test puts that flag in a known state first.
const std::string kDisclaimer =
    "・当アプリのストレスチェックを実施したことで、法令で定められているストレスチェックを行ったことにはなりません。"
    "\n・当ストレスチェックは診断ではございません。お客様の判断で必要に応じて専門の医療機関を受診ください。";

CheckGetHistoryData Comment(const std::string& c) {
    CheckGetHistoryData d;
    d.comment = c;
    return d;
}

class StressCheckResultTextTest : public ClientTest {};

TEST_F(StressCheckResultTextTest, CommentsInGroupOrderSkippingMissing) {
    CheckFinish f;
    f.all = Comment("overall");
    EXPECT_EQ(events::StressCheckResultText(f), "overall\n");
    // C is assigned before A, yet A's comment comes out first: the order is the builder's own,
    // with "all" last.
    f.C = Comment("c");
    f.A = Comment("a");
    EXPECT_EQ(events::StressCheckResultText(f), "a\nc\noverall\n");
    // The line break belongs to each comment, so a record without comments gives an empty string
    // and not a lone "\n".
    EXPECT_EQ(events::StressCheckResultText(CheckFinish{}), "");
}

TEST_F(StressCheckResultTextTest, DisclaimerOncePerDeviceThenHearts) {
    Config::SetLanguageType(Config::Japanese);
    // With the flag already stored the first list would hold only the heart message, and its size
    // would be 1.
    engine::PlayerPrefs::DeleteKey("velq_mental_alert");
    CheckFinish f;
    f.addPoint = 5;
    auto first = events::StressCheckResultPopups(f);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].size, MyDialog::M);
    EXPECT_EQ(first[0].text, kDisclaimer);
    EXPECT_EQ(first[1].size, MyDialog::SS);
    EXPECT_EQ(first[1].text, "ストレスチェックの実施によりハートを5個獲得しました");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_mental_alert"), 1);
    // The same record is passed again, so the shorter list can only come from the flag the first
    // call stored.
    auto later = events::StressCheckResultPopups(f);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].text, "ストレスチェックの実施によりハートを5個獲得しました");
    Config::SetLanguageType(Config::English);
}

// Other players read both dialogs in their own language, the hearts counted as the language counts them.
TEST_F(StressCheckResultTextTest, TheDialogsReadInThePlayersLanguage) {
    const struct {
        int language;
        int hearts;
        const char *disclaimerStart, *hearted;
    } cases[] = {
        {Config::English, 1, "• Taking this app's stress check", "You earned 1 heart for taking the stress check"},
        {Config::English, 5, "• Taking this app's stress check", "You earned 5 hearts for taking the stress check"},
        {Config::Korean, 5, "• 이 앱의 스트레스 체크를", "스트레스 체크를 실시하여 하트를 5개 획득했습니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hearted);
        Config::SetLanguageType(c.language);
        // The previous pass stored the flag; without this the later languages would get no
        // disclaimer.
        engine::PlayerPrefs::DeleteKey("velq_mental_alert");
        CheckFinish f;
        f.addPoint = c.hearts;
        const auto popups = events::StressCheckResultPopups(f);
        ASSERT_EQ(popups.size(), 2u);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(popups[0].text.rfind(c.disclaimerStart, 0), 0u) << popups[0].text;
        EXPECT_EQ(popups[1].text, c.hearted);
    }
    Config::SetLanguageType(Config::English);
}

TEST_F(StressCheckResultTextTest, NoHeartMessageWithoutHearts) {
    // The disclaimer counts as shown, so an empty list here proves that no heart message was made.
    engine::PlayerPrefs::SetInt("velq_mental_alert", 1);
    CheckFinish none;
    EXPECT_TRUE(events::StressCheckResultPopups(none).empty());
    none.addPoint = 0;
    EXPECT_TRUE(events::StressCheckResultPopups(none).empty());
}

}  // namespace
