/*
 * Checks how engine::Json::ParseRecord treats missing, null and wrongly typed fields for the
 * record types in AllRecords, without naming a field. Each test writes a default-constructed
 * record with engine::Json::Write and uses that output as its description of the type: the keys
 * are the fields, and the values show their kinds. From these it builds replies, parses them and
 * looks at the result. A field that Write puts out is therefore covered as soon as its record is
 * in the list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/core/VELQMainSystem.h"

using nlohmann::json;

namespace {

// Every record type of the game state.
template <class T>
class RecordDecodeTest : public ::testing::Test {};

using AllRecords = ::testing::Types<
    VELQMainSystem::APIError, VELQMainSystem::Register, VELQMainSystem::TransferDo, VELQMainSystem::NameSave,
    VELQMainSystem::UserStatus, VELQMainSystem::ScenarioStatus, VELQMainSystem::NextScenarios,
    VELQMainSystem::StatusCurrentGet, VELQMainSystem::StatusCurrentGetMainStatus,
    VELQMainSystem::StatusCurrentGetEventStatus, VELQMainSystem::AppVersions, VELQMainSystem::AppVersion,
    VELQMainSystem::AssetGet, VELQMainSystem::Assets, VELQMainSystem::AssetBundleList, VELQMainSystem::AssetBundleInfo,
    VELQMainSystem::TimeGet, VELQMainSystem::TimeGetData, VELQMainSystem::StoryGet, VELQMainSystem::Story,
    VELQMainSystem::Stage, VELQMainSystem::StoryEnd, VELQMainSystem::CharacterGet, VELQMainSystem::CharacterData,
    VELQMainSystem::StoryStatus, VELQMainSystem::StoryStatusScenarioData, VELQMainSystem::StoryStatusStage,
    VELQMainSystem::StoryStatusStageScenario, VELQMainSystem::ScenarioStart, VELQMainSystem::ScenarioFinish,
    VELQMainSystem::ScenarioFinish_NextScenarios, VELQMainSystem::ScenarioFinish_Still,
    VELQMainSystem::ScenarioFinish_Tips, VELQMainSystem::ScenarioFinish_Post, VELQMainSystem::StageGet,
    VELQMainSystem::StageScenario, VELQMainSystem::SideStoryGet, VELQMainSystem::SideStoryData,
    VELQMainSystem::SideStoryStart, VELQMainSystem::SideStoryFinish_Post, VELQMainSystem::StillGet,
    VELQMainSystem::StillData, VELQMainSystem::HomeVoiceGet, VELQMainSystem::HomeVoiceData,
    VELQMainSystem::AlbumVoiceGet, VELQMainSystem::AlbumVoiceData, VELQMainSystem::MentalTipsGet,
    VELQMainSystem::MentalTipsData, VELQMainSystem::MyData, VELQMainSystem::StoryItemCharacter,
    VELQMainSystem::StoryItemData, VELQMainSystem::StoryItemMemo, VELQMainSystem::EventGet, VELQMainSystem::VELQEvent,
    VELQMainSystem::EventStart, VELQMainSystem::EventSelectableStory, VELQMainSystem::EventSelectableStoryEnd,
    VELQMainSystem::EventSelectableStoryStage, VELQMainSystem::EventStatus, VELQMainSystem::EventStatusScenarioStatus,
    VELQMainSystem::EventStatusScenarioStatusNextScenario, VELQMainSystem::EventScenarioStart,
    VELQMainSystem::EventScenarioEnd, VELQMainSystem::EventScenarioEndNextScenario,
    VELQMainSystem::EventScenarioEndStill, VELQMainSystem::EventScenarioEndSpecialPresentID,
    VELQMainSystem::EventScenarioEndClearReadScenario, VELQMainSystem::EventScenarioEnd_Post, VELQMainSystem::EventEnd,
    VELQMainSystem::EventEndGet, VELQMainSystem::EventEndGetEventStory, VELQMainSystem::EventEndGetEventStoryStage,
    VELQMainSystem::EventEndGetEventStoryEnd, VELQMainSystem::EventRewardStatus,
    VELQMainSystem::EventStatusRewardResult, VELQMainSystem::EventStatusReadResult, VELQMainSystem::EventReadGet,
    VELQMainSystem::EventReadGetEvent, VELQMainSystem::EventReadGetEventStage,
    VELQMainSystem::EventReadGetEventStageScenario, VELQMainSystem::EventStoryPointAdd,
    VELQMainSystem::EventMissionPointAdd, VELQMainSystem::GachaGet, VELQMainSystem::GachaData,
    VELQMainSystem::GachaDetail, VELQMainSystem::GachaDetailData, VELQMainSystem::GachaDetailItem,
    VELQMainSystem::GachaDetailItemDetail, VELQMainSystem::GachaPlay, VELQMainSystem::GachaPresent,
    VELQMainSystem::GachaPresentItem, VELQMainSystem::ShopItemGet, VELQMainSystem::ShopItemData,
    VELQMainSystem::ShopItemDataDetail, VELQMainSystem::ShopItemBuy, VELQMainSystem::ShopItemBuyItemData,
    VELQMainSystem::PresentGet, VELQMainSystem::PresentList, VELQMainSystem::PresentItem, VELQMainSystem::PresentAdd,
    VELQMainSystem::PresentUse, VELQMainSystem::LoginBonusGet, VELQMainSystem::LoginBonus,
    VELQMainSystem::LoginBonusAdd, VELQMainSystem::LoginBonusItem, VELQMainSystem::InfoGet, VELQMainSystem::Info,
    VELQMainSystem::LimitInfoGet, VELQMainSystem::LimitInfo, VELQMainSystem::BannerGet, VELQMainSystem::BannerData,
    VELQMainSystem::AddStoryPoint, VELQMainSystem::AddStoryGauge, VELQMainSystem::MissionPointAdd,
    VELQMainSystem::StaminaAdd, VELQMainSystem::MiniGameGet, VELQMainSystem::MiniGameSelection,
    VELQMainSystem::MiniGamePlay, VELQMainSystem::MiniGamePlaySelection, VELQMainSystem::RandomGameGet,
    VELQMainSystem::RandomGamePlay, VELQMainSystem::CheckGet, VELQMainSystem::CheckGetHistory,
    VELQMainSystem::CheckGetHistoryData, VELQMainSystem::CheckGetHistoryDataAnswer,
    VELQMainSystem::CheckGetHistoryDataAnswerSelection, VELQMainSystem::CheckStart, VELQMainSystem::CheckStartQuestion,
    VELQMainSystem::CheckStartQuestionSelection, VELQMainSystem::CheckFinish, VELQMainSystem::CheckFinish_Post,
    VELQMainSystem::CheckIncentive, VELQMainSystem::CheckIncentivePlayCount>;
// GoogleTest instantiates each TYPED_TEST below once per type in the list. A new record type gets
// no coverage until it is added to AllRecords.
TYPED_TEST_SUITE(RecordDecodeTest, AllRecords);

// A value of a type that the readers refuse for the field's kind.
json WrongTypeFor(const json& v) {
    // The replacement has to be something the lenient readers cannot convert. A number would not
    // do for a string field, since a number such as 7 is read as the text "7".
    if (v.is_string()) return json::object();
    // A string is no sure misfit for a number, because "42" converts to 42; an array does not
    // convert.
    if (v.is_number()) return json::array();
    // The numbers 0 and 1 are read as booleans, so a word is used instead.
    if (v.is_boolean()) return "maybe";
    if (v.is_array()) return "not a list";
    // A null default hides the type behind it, so one value must misfit a number, a record and a
    // list alike. It would not misfit an optional string: a record that gains one with no default
    // needs another choice here.
    return "not a number";  // an empty optional: number, nested record or list
}

TYPED_TEST(RecordDecodeTest, EmptyObjectKeepsDefaults) {
    // Both sides are compared in their written JSON form, so the record types need no equality
    // operator.
    const json defaults = engine::Json::Write(TypeParam{});
    auto r = engine::Json::ParseRecord<TypeParam>("{}");
    // Ends the test before the empty optional would be dereferenced.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(engine::Json::Write(*r), defaults);
}

// No default stands in for a value that does not convert: any one such
// field fails the record, and a key no field has is ignored.
TYPED_TEST(RecordDecodeTest, AnyFieldOfTheWrongTypeFailsTheRecord) {
    // The defaults serve as the list of fields; a field that Write left out would not be visited
    // by the loop.
    const json defaults = engine::Json::Write(TypeParam{});
    // Establishes first that an unknown key is harmless. The failures below can then be put down
    // to the values.
    EXPECT_TRUE(engine::Json::ParseRecord<TypeParam>(R"({"keyThatNoFieldHas": "ignored"})").has_value());
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        // A fresh object for each round, so exactly one field is present and wrong. For a field
        // whose default is a list this gives {"key": "not a list"}; the absent fields keep their
        // defaults and cannot be what fails the record.
        json broken = json::object();
        broken[it.key()] = WrongTypeFor(it.value());
        EXPECT_FALSE(engine::Json::ParseRecord<TypeParam>(broken.dump()).has_value()) << broken.dump();
    }
}

TYPED_TEST(RecordDecodeTest, ExplicitNullsLeaveDefaultsOrNoValue) {
    const json defaults = engine::Json::Write(TypeParam{});
    json nulls = json::object();
    // Unlike the wrong types above, the nulls go in all at once, because none of them may fail the
    // record: if one did, the parse as a whole would be refused.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) nulls[it.key()] = nullptr;
    auto r = engine::Json::ParseRecord<TypeParam>(nulls.dump());
    ASSERT_TRUE(r.has_value());
    const json out = engine::Json::Write(*r);
    // Two outcomes are right, depending on the field. A plain field keeps its default, while an
    // optional one ends without a value even if its default was set: routeChoice starts at 1 and
    // is null after an explicit null. The lookup in the const object does not insert, so it relies
    // on Write putting out the same keys for both records.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_TRUE(out[it.key()] == it.value() || out[it.key()].is_null()) << it.key();
}

}  // namespace
