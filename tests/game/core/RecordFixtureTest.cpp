/*
 * Pins down how particular reply shapes are decoded into the VELQMainSystem records, using small
 * literal JSON texts and checks on single fields. Accepted replies go through the Parse helper,
 * and refused ones call engine::Json::ParseRecord directly and expect no value. A few tests cover
 * writing a record and the behaviour of records by themselves. The last two exercise DecodeReply,
 * which puts a decoded record into a shared slot and leaves the slot alone when the text cannot be
 * read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/core/VELQMainSystem.h"

using nlohmann::json;
using VMS = VELQMainSystem;

namespace {

// Reports a refused text and goes on with a default record. EXPECT is used because a GoogleTest
// ASSERT cannot appear in a function that returns a value.
template <class T>
T Parse(const std::string& text) {
    auto r = engine::Json::ParseRecord<T>(text);
    EXPECT_TRUE(r.has_value()) << text;
    return r.value_or(T{});
}

TEST(RecordFixture, UserStatusMixedReply) {
    // One reply that combines the accepted conversions with nulls at three depths: a field, an
    // element of the outer list and an element of the inner list.
    auto s = Parse<VMS::UserStatus>(R"({
        "userID": "42", "firstName": "Aoi", "lastName": null, "point": 12,
        "birthday": null, "platform": 7,
        "scenarioStatus": [
            {"storyID": "story1_1", "currentStoryPoint": null, "currentMissionPoint": "5",
             "nextScenarios": [{"scenarioID": "s2", "requiredTicket": 1}, null, {"stage": 100}]},
            null
        ]})");
    EXPECT_EQ(s.userID, 42);  // numeric string converts
    EXPECT_EQ(s.firstName, "Aoi");
    EXPECT_EQ(s.lastName, "");  // null keeps the default
    EXPECT_EQ(s.point, 12);
    EXPECT_FALSE(s.coin.has_value());  // absent: no value, not 0
    // The conversion works the other way too: a number sent for a text field becomes its digits.
    EXPECT_EQ(s.platform, "7");
    ASSERT_EQ(s.scenarioStatus.size(), 2u);  // a null element keeps its place
    const auto& st = s.scenarioStatus[0];
    EXPECT_FALSE(st.currentStoryPoint.has_value());
    // The text "5" converts here as well, although the field is optional and sits in a nested
    // record.
    EXPECT_EQ(st.currentMissionPoint, 5);
    ASSERT_EQ(st.nextScenarios.size(), 3u);
    EXPECT_EQ(st.nextScenarios[0].requiredTicket, 1);
    // The null element became a default record, so the element after it is still found at index 2.
    EXPECT_EQ(st.nextScenarios[1].scenarioID, "");
    EXPECT_EQ(st.nextScenarios[2].stage, 100);
    EXPECT_EQ(s.scenarioStatus[1].storyID, "");
}

// What the start-up conversions do not cover refuses the whole reply.
TEST(RecordFixture, AUserStatusWithAValueThatDoesNotConvertIsRefused) {
    // The refusal spreads outwards: "broken" stands two lists down, yet the user status as a whole
    // is refused. A fraction is not rounded, so 12.9 becomes neither 12 nor 13.
    for (const char* text : {R"({"point": 12.9})", R"({"coinFragments": "x"})",
                             R"({"scenarioStatus": [{"nextScenarios": ["broken"]}]})", R"({"scenarioStatus": [17]})"})
        EXPECT_FALSE(engine::Json::ParseRecord<VMS::UserStatus>(text).has_value()) << text;
}

TEST(RecordFixture, RouteChoiceDefaultsToOne) {
    EXPECT_EQ(Parse<VMS::ScenarioStart>(R"({"scenarioID": "a"})").routeChoice, 1);
    EXPECT_EQ(Parse<VMS::SideStoryStart>(R"({"sideStoryID": "b"})").routeChoice, 1);
    EXPECT_EQ(Parse<VMS::EventScenarioStart>(R"({"eventScenarioID": "c"})").routeChoice, 1);
    EXPECT_EQ(Parse<VMS::ScenarioStart>(R"({"routeChoice": 2})").routeChoice, 2);
    // A missing key keeps the default 1, but an explicit null removes it. Code reading routeChoice
    // has to handle having no value.
    EXPECT_FALSE(Parse<VMS::ScenarioStart>(R"({"routeChoice": null})").routeChoice.has_value());
}

TEST(RecordFixture, SingleObjectsWhereOthersHaveArrays) {
    // The key gachas holds a single optional object in GachaDetail but a list in GachaGet, so the
    // two records cannot share a type for it.
    auto detail = Parse<VMS::GachaDetail>(R"({"gachas": {"gachaID": "g1", "items": [{"have": true}]}})");
    ASSERT_TRUE(detail.gachas.has_value());
    EXPECT_EQ(detail.gachas->gachaID, "g1");
    ASSERT_EQ(detail.gachas->items.size(), 1u);
    EXPECT_TRUE(detail.gachas->items[0].have);
    // An array where one object is expected refuses the reply, not guessed at.
    EXPECT_FALSE(engine::Json::ParseRecord<VMS::GachaDetail>(R"({"gachas": [{"gachaID": "g1"}]})").has_value());
    EXPECT_EQ(Parse<VMS::GachaGet>(R"({"gachas": [{"gachaID": "a"}, {"gachaID": "b"}]})").gachas.size(), 2u);

    // selections follows the same pattern: one object in the reply to a play, a list in
    // MiniGameGet.
    auto play =
        Parse<VMS::MiniGamePlay>(R"({"skipCpunt": 3, "mingameID": "m1", "selections": {"id": 2, "title": "t"}})");
    EXPECT_EQ(play.skipCpunt, 3);
    EXPECT_EQ(play.mingameID, "m1");
    ASSERT_TRUE(play.selections.has_value());
    EXPECT_EQ(play.selections->id, 2);
    EXPECT_EQ(Parse<VMS::MiniGameGet>(R"({"selections": [{"id": 1}, {"id": 2}]})").selections.size(), 2u);
}

TEST(RecordFixture, TypesThatDifferBetweenShopRecords) {
    // categoryID is text in this record and a number in ShopItemBuy, so an item of one cannot
    // stand in for an item of the other.
    auto get = Parse<VMS::ShopItemGet>(
        R"({"shopitems": [{"shopType": 2, "items": [{"categoryID": "cat"}], "isExtraItem": true}]})");
    ASSERT_EQ(get.shopitems.size(), 1u);
    EXPECT_EQ(get.shopitems[0].shopType, 2);
    EXPECT_EQ(get.shopitems[0].items[0].categoryID, "cat");
    auto buy = Parse<VMS::ShopItemBuy>(R"({"shopType": null, "items": [{"categoryID": 4}]})");
    EXPECT_FALSE(buy.shopType.has_value());
    EXPECT_EQ(buy.items[0].categoryID, 4);
}

TEST(RecordFixture, MisspelledKeysAreTheWireNames) {
    // Keys must match letter for letter. An unknown key is ignored without an error, so correcting
    // a spelling on the client alone would leave the field at its default and nothing would report
    // it.
    auto voice = Parse<VMS::HomeVoiceGet>(R"({"voices": [{"conditonScenairoID": "s1", "conditonText": "c"}]})");
    EXPECT_EQ(voice.voices[0].conditonScenairoID, "s1");
    EXPECT_EQ(voice.voices[0].conditonText, "c");
    auto fin = Parse<VMS::ScenarioFinish>(R"({"insentiveAvailableChecks": ["A", "all"], "tips": {"content": "tip"}})");
    EXPECT_EQ(fin.insentiveAvailableChecks, (std::vector<std::string>{"A", "all"}));
    EXPECT_EQ(fin.tips->content, "tip");
    auto banner = Parse<VMS::BannerGet>(R"({"banners": [{"sceneCategoty": "gacha", "enable": "1"}]})");
    EXPECT_EQ(banner.banners[0].sceneCategoty, "gacha");
    // The text "1" is converted for this integer field.
    EXPECT_EQ(banner.banners[0].enable, 1);
    auto end = Parse<VMS::StoryGet>(R"({"stories": [{"ends": [{"entTitle": "e", "endType": "happy"}]}]})");
    EXPECT_EQ(end.stories[0].ends[0].entTitle, "e");
}

TEST(RecordFixture, EventCharacterIdsAreListsOfLists) {
    // The outer list has two entries and the inner ones differ in length: ["c1", "c2"] and then
    // ["all"].
    auto ev = Parse<VMS::EventGet>(R"({"events": [{"characterIDs": [["c1", "c2"], ["all"]], "status": 1}]})");
    ASSERT_EQ(ev.events[0].characterIDs.size(), 2u);
    EXPECT_EQ(ev.events[0].characterIDs[1][0], "all");
}

TEST(RecordFixture, EmptyNextScenarioListDiffersFromNone) {
    auto st = Parse<VMS::EventStatus>(
        R"({"scenarioStatus": [{"eventStoryID": "a", "nextScenarios": []}, {"eventStoryID": "b"}]})");
    // The optional keeps two states apart: [] gives a list that is present with no elements, a
    // missing key gives no list at all.
    ASSERT_TRUE(st.scenarioStatus[0].nextScenarios.has_value());
    EXPECT_TRUE(st.scenarioStatus[0].nextScenarios->empty());
    EXPECT_FALSE(st.scenarioStatus[1].nextScenarios.has_value());
}

TEST(RecordFixture, StressCheckPartsMayBeMissing) {
    // A part sent as null and a part not sent at all end the same way, without a value.
    auto h = Parse<VMS::CheckGet>(
        R"({"history": [{"A": {"score": 3, "answers": [{"selection": {"score": 1}}]}, "B": null}]})");
    ASSERT_EQ(h.history.size(), 1u);
    ASSERT_TRUE(h.history[0].A.has_value());
    EXPECT_EQ(h.history[0].A->answers[0].selection->score, 1);
    EXPECT_FALSE(h.history[0].B.has_value());
    EXPECT_FALSE(h.history[0].all.has_value());
}

TEST(RecordFixture, CheckFinishPostHasExactlyItsKeys) {
    VMS::CheckFinish_Post post;
    post.lang = "en";
    post.answerA = {1, 2};
    post.answerD = {4};
    post.resumeCount = 2;
    json j = engine::Json::Write(post);
    std::vector<std::string> keys;
    // nlohmann::json keeps object keys sorted by default, so the expected list is alphabetical
    // whatever the order of the members. An extra or a missing key fails the comparison.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"answerA", "answerB", "answerC", "answerD", "lang", "resumeCount"}));
    EXPECT_EQ(j["answerA"], json::parse("[1,2]"));
    // answerB was not set, and it is still sent as an empty list instead of being left out or
    // null.
    EXPECT_EQ(j["answerB"], json::array());
    EXPECT_EQ(j["resumeCount"], 2);
}

TEST(RecordFixture, CharacterStoryList) {
    VMS::CharacterData c;
    // The getters may be called while the list has fewer entries than they ask for: none here, one
    // below.
    EXPECT_EQ(c.storyId1st(), "");
    c.AddStoryId("story1");
    EXPECT_EQ(c.storyId2nd(), "");
    c.AddStoryId("story2");
    c.AddStoryId("story1");  // already there: order of first appearance stays
    EXPECT_EQ(c.listStoryIDs, (std::vector<std::string>{"story1", "story2"}));
    EXPECT_EQ(c.storyId1st(), "story1");
    EXPECT_EQ(c.storyId2nd(), "story2");
    EXPECT_TRUE(c.ContainStoryId("story2"));
    c.ResetStoryIds();
    EXPECT_FALSE(c.ContainStoryId("story2"));
}

TEST(RecordFixture, MyDataStartsEmptyButCounted) {
    VMS::MyData row;
    EXPECT_EQ(row.progress, "");
    EXPECT_EQ(row.affection, 0);
    EXPECT_EQ(row.trust, 0);
}

TEST(DecodeReply, MalformedReplyKeepsThePreviousRecord) {
    // Quiet mode does not stop the recording: Contains still finds the line at the end.
    engine::Log::SetQuiet(true);
    std::shared_ptr<VMS::UserStatus> slot;
    ASSERT_TRUE(VMS::DecodeReply(slot, R"({"coin": 9})", "user/status"));
    // A second pointer to the same record. Equal pointers show that the slot was not replaced, and
    // the coin check at the end shows that the record was not altered in place.
    auto first = slot;
    // Besides cut-off and non-JSON text, the list has valid JSON that is no object. A null is
    // accepted for a field but not as the whole reply.
    for (const char* bad : {"{\"coin\": 9", "", "[1,2]", "\"text\"", "null", "<html>502</html>"}) {
        EXPECT_FALSE(VMS::DecodeReply(slot, bad, "user/status")) << bad;
        EXPECT_EQ(slot, first) << bad;
    }
    EXPECT_EQ(slot->coin, 9);
    EXPECT_TRUE(engine::Log::Contains("reply of user/status"));
}

TEST(DecodeReply, AReplyReplacesTheRecordWhole) {
    VMS::userStatus = std::make_shared<VMS::UserStatus>();
    VMS::userStatus->coin = 5;
    VMS::userStatus->firstName = "old";
    ASSERT_TRUE(VMS::DecodeReply(VMS::userStatus, R"({"firstName": "new"})", "user/status"));
    EXPECT_EQ(VMS::userStatus->firstName, "new");
    // The old 5 is gone, so fields missing from the new reply are not carried over from the
    // previous record.
    EXPECT_FALSE(VMS::userStatus->coin.has_value());
}

}  // namespace
