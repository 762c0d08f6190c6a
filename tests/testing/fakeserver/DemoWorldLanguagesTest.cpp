// The demo world's names and lines in the caller's language: story titles, gacha and prize names, shop item
// names, banner names and the home characters' lines are Japanese for a Japanese player, English for an
// English one, and Japanese for a language without a version of its own.
#include <gtest/gtest.h>

#include <regex>
#include <tuple>
#include <vector>

#include "testing/fakeserver/ContentPack.h"
#include "tests/testing/fakeserver/DemoWorldServerTest.h"

namespace velq::testing {
namespace {

using nlohmann::json;

// Each test gets its own server and a newly registered player from the base class's SetUp, so what
// one test draws, joins or answers is not there in the next.
class DemoWorldLanguagesTest : public server_test::DemoWorldServerTest {
protected:
    // Posts the form as the player with `lang` added and hands back the JSON body. The status is
    // checked with EXPECT because ASSERT needs a void function, so a failed call is reported and
    // the caller still gets the body to compare.
    json Ok(const std::string& path, httplib::Params form, const std::string& lang) {
        // Params is a multimap: emplace adds a field and does not replace one, so callers leave
        // `lang` out of the form they pass.
        form.emplace("lang", lang);
        const auto a = client->Post(path, std::move(form), token);
        EXPECT_EQ(a.status, 200) << path << ": " << a.body.dump();
        return a.body;
    }
};

// One row of the table below: where a text stands in a reply and how it reads in both languages.
struct Shown {
    const char* path;
    // A JSON pointer into the reply; "/stories/1/storyTitle" is the title of the second story,
    // since array positions count from 0.
    const char* pointer;
    // Also the text expected for "ko", which stands for a language without a version of its own.
    const char* japanese;
    const char* english;
};

// The positions in the pointers follow the order in which the server lists the demo world's
// records. Putting a record in front of another moves the later ones, and their rows here must
// move with them.
const Shown kShown[] = {
    {"user/story/get", "/stories/1/storyTitle", "ミナト", "Minato"},
    {"user/story/get", "/stories/0/stages/0/stageTitle", "プロローグ", "Prologue"},
    {"user/sidestory/get", "/sideStories/1/title", "ミナトのあらすじ", "Minato's synopsis"},
    {"user/gacha/get", "/gachas/0/name", "港のボックス", "Harbour box"},
    {"user/gacha/get", "/gachas/0/description", "港町の景品が5つ", "Five prizes from the harbour town"},
    {"shopitem/get", "/shopitems/0/shopItemName", "ミナトの手紙", "Minato's letter"},
    {"shopitem/get", "/shopitems/0/items/0/itemName", "ミナトの手紙", "Minato's letter"},
    {"banner/get", "/banners/0/description", "夏祭り", "Summer festival"},
    {"banner/get", "/banners/5/description", "こころのテクニック", "Techniques for the heart"},
    {"user/homevoice/get", "/voices/0/comment", "おかえり。今日はフェリーが時間どおりだよ。",
     "Welcome back. The ferry is running on time today."},
    {"event/get", "/events/0/title", "ランタンの夜", "Lantern Night"},
    {"user/loginbonus/get", "/loginBonus/0/presentDescription", "ジェム1個", "1 gem"},
    {"user/loginbonus/get", "/loginLoop/1/presentTitle", "ハート100個", "100 hearts"},
    {"user/present/get", "/presents/0/presentTitle", "ようこそギフト", "Welcome gift"},
    {"user/present/get", "/presents/2/presentDescription", "ジェム1個", "1 gem"},
    {"user/present/get", "/presents/1/items/0/itemName", "ハート", "Heart"},
    {"character/get", "/characters/1/firstName", "ミナト", "Minato"},
    {"character/get", "/characters/4/nickname", "ハル", "Haru"},
    {"character/get", "/characters/1/lastName", "青葉", "Aoba"},
    {"user/check/start", "/questionA/0/item", "非常にたくさんの仕事をしなければならない", "I have too much to do."},
    {"user/check/start", "/questionB/1/selections/3/title", "ほとんどいつもあった", "Almost always"},
};

// Runs 21 rows in three languages, 63 calls in all, with the same player throughout.
TEST_F(DemoWorldLanguagesTest, EachPlayerReadsTheNamesAndLinesInTheirLanguageAndOthersTheJapanese) {
    for (const Shown& s : kShown)
        for (const auto& [lang, expected] :
             {std::pair{"ja", s.japanese}, std::pair{"en", s.english}, std::pair{"ko", s.japanese}}) {
            // Every path gets the same `category` field, which the stress check is started with
            // elsewhere too, so the table needs no column for form fields.
            const json reply = Ok(s.path, {{"category", "all"}}, lang);
            const json::json_pointer at(s.pointer);
            // The const `reply` cannot grow a missing member on lookup, so the pointer has to be
            // known to exist before it is read. A miss ends the whole test, not just this row.
            ASSERT_TRUE(reply.contains(at)) << s.path << s.pointer;
            EXPECT_EQ(reply[at], expected) << s.path << s.pointer << " in " << lang;
            // Searches the whole reply as text, so the key that holds the versions must not be
            // left behind at any depth, not just at the place the row names.
            EXPECT_EQ(reply.dump().find(kLanguageVersions), std::string::npos) << s.path << " in " << lang;
        }
}

// A drawn prize keeps its versions: the list of the box, the draw's reply and the present box it lands in.
TEST_F(DemoWorldLanguagesTest, ADrawnPrizeIsNamedInTheLanguageOfEachLaterCall) {
    // One pointer serves both calls: the first item of the first gacha in the detail reply.
    const json::json_pointer title("/gachas/items/0/presentTitle");
    EXPECT_EQ(Ok("user/gacha/detail", {{"gachaID", "demo_box_harbour"}}, "ja")[title], "ミナトのスケッチ");
    EXPECT_EQ(Ok("user/gacha/detail", {{"gachaID", "demo_box_harbour"}}, "en")[title], "Minato's sketch");

    // Drawn in English on purpose: if the present were stored with the text of this call, the
    // Japanese reading further down would fail.
    const json drawn = Ok("user/gacha/play", {{"gachaID", "demo_box_harbour"}}, "en");
    ASSERT_EQ(drawn["present"].size(), 1u);
    EXPECT_EQ(drawn["present"][0]["presentTitle"], "Minato's sketch");
    EXPECT_EQ(drawn["present"][0]["presentDescription"], "A side story: the boats at dusk");
    for (const auto& [lang, expected] : {std::pair{"ja", "ミナトのスケッチ"}, std::pair{"en", "Minato's sketch"},
                                         std::pair{"ko", "ミナトのスケッチ"}}) {
        // No draw is made inside the loop, so all three rounds read the same stored present.
        const json presents = Ok("user/present/get", {}, lang)["presents"];
        ASSERT_FALSE(presents.empty());
        // The drawn prize is expected at the end of the list, behind the presents the player had
        // before.
        EXPECT_EQ(presents.back()["presentTitle"], expected) << lang;
        // `lang` is a plain C string here; wrapping it in std::string compares the letters instead
        // of the addresses.
        EXPECT_EQ(presents.back()["items"][0]["itemName"],
                  std::string(lang) == "en" ? "Side story" : "サイドストーリー")
            << lang;
    }
}

// The titles a reply makes from the world's records: an event route's stage and a side story.
TEST_F(DemoWorldLanguagesTest, TitlesTakenFromTheWorldsRecordsKeepTheirLanguages) {
    // The status below is asked for an event the player has joined. Joining in Japanese must not
    // settle the language of the later replies.
    Ok("event/start", {{"eventID", "ev_lantern"}}, "ja");
    for (const auto& [lang, stage, side] : {std::tuple{"ja", "夕暮れの岸壁", "ミナトのあらすじ"},
                                            std::tuple{"en", "The Quay at Dusk", "Minato's synopsis"},
                                            std::tuple{"ko", "夕暮れの岸壁", "ミナトのあらすじ"}}) {
        const json status = Ok("event/status", {{"eventID", "ev_lantern"}}, lang);
        EXPECT_EQ(status["scenarioStatus"][1]["currentStageTitle"], stage) << lang;
        // The id is taken from the list and not written out, so the start call opens the very side
        // story whose title the table above checks at "/sideStories/1/title".
        const std::string id = Ok("user/sidestory/get", {}, lang)["sideStories"][1]["sideStoryID"];
        EXPECT_EQ(Ok("user/sidestory/start", {{"sideStoryID", id}}, lang)["title"], side) << lang;
    }
}

// The answers come as JSON without a language: the result reads in the language the check was started in,
// and the history in the language of the call that lists it.
TEST_F(DemoWorldLanguagesTest, AStressCheckResultReadsInThePlayersLanguage) {
    // All rounds belong to one player, so each check is started while results from the earlier
    // rounds already stand in the history.
    for (const auto& [lang, comment] :
         {std::pair{"en", "Your stress is high. Rest, and talk to someone you trust."},
          std::pair{"ja", "ストレスが高めです。休んで、信頼できる人に話してみましょう。"},
          std::pair{"ko", "ストレスが高めです。休んで、信頼できる人に話してみましょう。"}}) {
        Ok("user/check/start", {{"category", "all"}}, lang);
        // The highest block scores are not spelled out by the test; it sends 4 for every question,
        // two each for A and B and one each for C and D, and expects the high-stress comment.
        const json answers = {{"answerA", {4, 4}}, {"answerB", {4, 4}}, {"answerC", {4}}, {"answerD", {4}}};
        // PostJson sends the answers without a language, so the reply can be in the right one just
        // because the start call above carried `lang`.
        const auto done = client->PostJson("user/check/finish", answers.dump(), token);
        ASSERT_EQ(done.status, 200) << done.body.dump();
        EXPECT_EQ(done.body["all"]["comment"], comment) << lang;
        // A part's comment is the overall comment behind its letter, for instance "A: Your stress
        // is high. ..."; the letter stays the same in each language.
        EXPECT_EQ(done.body["A"]["comment"], std::string("A: ") + comment) << lang;
        EXPECT_EQ(done.body.dump().find(kLanguageVersions), std::string::npos) << lang;
        // Every round gives the same answers, so the first history entry has the same meaning
        // whichever round it stems from, and its wording shows the language of this call.
        EXPECT_EQ(Ok("user/check/get", {}, lang)["history"][0]["all"]["comment"], comment) << lang;
    }
}

// English counts agree with their noun in every text of the world: no "1 gems", no "3 heart".
TEST_F(DemoWorldLanguagesTest, EnglishCountsAgreeWithTheirNoun) {
    // Finds a lone 1 before a plural. std::regex has no lookbehind, so the group in front takes
    // the preceding character instead: "1 gems" matches, but "11 gems" and "0.1 days" do not,
    // because a digit or a point stands before the 1.
    const std::regex one(R"((^|[^0-9.])1 (gems|hearts|days|hours|prizes|points)\b)");
    // Finds any other count before a singular: one digit except 1, or two digits and more. "3
    // heart" and "10 gem" match; "100 hearts" does not, since \b fails between "heart" and "s",
    // and "1 gem" fits neither alternative.
    const std::regex many(R"((^|[^0-9.])([02-9]|[0-9]{2,}) (gem|heart|day|hour|prize|point)\b)");
    for (const char* path : {"user/loginbonus/get", "user/present/get", "user/gacha/get", "shopitem/get", "event/get",
                             "user/check/start"}) {
        const json reply = Ok(path, {{"category", "all"}}, "en");
        // Walks the reply with a stack of its own instead of recursion. The pointers lead into
        // `reply`, which stays unchanged and alive until the loop is over.
        std::vector<const json*> open{&reply};
        while (!open.empty()) {
            const json* v = open.back();
            open.pop_back();
            if (v->is_string()) {
                const std::string text = v->get<std::string>();
                EXPECT_FALSE(std::regex_search(text, one)) << path << ": " << text;
                EXPECT_FALSE(std::regex_search(text, many)) << path << ": " << text;
            }
            // Objects and arrays are both opened here. Looping over an object yields its values,
            // so member names are not tested as texts.
            if (v->is_structured())
                for (const auto& member : *v) open.push_back(&member);
        }
    }
}

}  // namespace
}  // namespace velq::testing
