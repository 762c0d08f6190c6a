/*
 * Holds shared state that decoding fills and that setters and queries then work on. DecodeReply
 * replaces a whole record when a reply can be read; the progress setters edit the current record
 * in place, and such edits last until the next reply replaces it. Gauges and clocks also live in
 * the preference store: call the Init functions to load the saved gauge counts, and use the
 * setters rather than the fields so that memory and store stay equal. Queries accept records that
 * are still null and answer with null, zero, false or an empty string.
 */
#pragma once
// The process-wide game state: the account identity that every server call
// sends, the last decoded reply of every call, the player's selections, the
// flags one screen hands to the next, the two gauges with their refill clock,
// the clocks of the login bonus, the free advertising rewards and the review
// prompt, and queries over the records. Statics only; never instantiated.
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Json.h"
#include "game/core/DateTime.h"
#include "game/core/records/AccountRecords.h"
#include "game/core/records/EconomyRecords.h"
#include "game/core/records/EventRecords.h"
#include "game/core/records/MiniGameRecords.h"
#include "game/core/records/StoryRecords.h"

// The pointers that queries return are not owned by the caller. Fetch them again after a server
// call instead of keeping them, since a new reply can release the old record. No lock guards these
// statics, so use from several threads needs ordering by the callers.
class VELQMainSystem {
public:
    VELQMainSystem() = delete;

    using APIError = ServerRecords::APIError;
    using Register = ServerRecords::Register;
    using TransferDo = ServerRecords::TransferDo;
    using NameSave = ServerRecords::NameSave;
    using UserStatus = ServerRecords::UserStatus;
    using ScenarioStatus = ServerRecords::ScenarioStatus;
    using NextScenarios = ServerRecords::NextScenarios;
    using StatusCurrentGet = ServerRecords::StatusCurrentGet;
    using StatusCurrentGetMainStatus = ServerRecords::StatusCurrentGetMainStatus;
    using StatusCurrentGetEventStatus = ServerRecords::StatusCurrentGetEventStatus;
    using AppVersions = ServerRecords::AppVersions;
    using AppVersion = ServerRecords::AppVersion;
    using AssetGet = ServerRecords::AssetGet;
    using Assets = ServerRecords::Assets;
    using AssetBundleList = ServerRecords::AssetBundleList;
    using AssetBundleInfo = ServerRecords::AssetBundleInfo;
    using TimeGet = ServerRecords::TimeGet;
    using TimeGetData = ServerRecords::TimeGetData;
    using StoryGet = ServerRecords::StoryGet;
    using Story = ServerRecords::Story;
    using Stage = ServerRecords::Stage;
    using StoryEnd = ServerRecords::StoryEnd;
    using CharacterGet = ServerRecords::CharacterGet;
    using CharacterData = ServerRecords::CharacterData;
    using StoryStatus = ServerRecords::StoryStatus;
    using StoryStatusScenarioData = ServerRecords::StoryStatusScenarioData;
    using StoryStatusStage = ServerRecords::StoryStatusStage;
    using StoryStatusStageScenario = ServerRecords::StoryStatusStageScenario;
    using ScenarioStart = ServerRecords::ScenarioStart;
    using ScenarioFinish = ServerRecords::ScenarioFinish;
    using ScenarioFinish_NextScenarios = ServerRecords::ScenarioFinish_NextScenarios;
    using ScenarioFinish_Still = ServerRecords::ScenarioFinish_Still;
    using ScenarioFinish_Tips = ServerRecords::ScenarioFinish_Tips;
    using ScenarioFinish_Post = ServerRecords::ScenarioFinish_Post;
    using StageGet = ServerRecords::StageGet;
    using StageScenario = ServerRecords::StageScenario;
    using SideStoryGet = ServerRecords::SideStoryGet;
    using SideStoryData = ServerRecords::SideStoryData;
    using SideStoryStart = ServerRecords::SideStoryStart;
    using SideStoryFinish_Post = ServerRecords::SideStoryFinish_Post;
    using StillGet = ServerRecords::StillGet;
    using StillData = ServerRecords::StillData;
    using HomeVoiceGet = ServerRecords::HomeVoiceGet;
    using HomeVoiceData = ServerRecords::HomeVoiceData;
    using AlbumVoiceGet = ServerRecords::AlbumVoiceGet;
    using AlbumVoiceData = ServerRecords::AlbumVoiceData;
    using MentalTipsGet = ServerRecords::MentalTipsGet;
    using MentalTipsData = ServerRecords::MentalTipsData;
    using MyData = ServerRecords::MyData;
    using StoryItemCharacter = ServerRecords::StoryItemCharacter;
    using StoryItemData = ServerRecords::StoryItemData;
    using StoryItemMemo = ServerRecords::StoryItemMemo;
    using EventGet = ServerRecords::EventGet;
    using VELQEvent = ServerRecords::VELQEvent;
    using EventStart = ServerRecords::EventStart;
    using EventSelectableStory = ServerRecords::EventSelectableStory;
    using EventSelectableStoryEnd = ServerRecords::EventSelectableStoryEnd;
    using EventSelectableStoryStage = ServerRecords::EventSelectableStoryStage;
    using EventStatus = ServerRecords::EventStatus;
    using EventStatusScenarioStatus = ServerRecords::EventStatusScenarioStatus;
    using EventStatusScenarioStatusNextScenario = ServerRecords::EventStatusScenarioStatusNextScenario;
    using EventScenarioStart = ServerRecords::EventScenarioStart;
    using EventScenarioEnd = ServerRecords::EventScenarioEnd;
    using EventScenarioEndNextScenario = ServerRecords::EventScenarioEndNextScenario;
    using EventScenarioEndStill = ServerRecords::EventScenarioEndStill;
    using EventScenarioEndSpecialPresentID = ServerRecords::EventScenarioEndSpecialPresentID;
    using EventScenarioEndClearReadScenario = ServerRecords::EventScenarioEndClearReadScenario;
    using EventScenarioEnd_Post = ServerRecords::EventScenarioEnd_Post;
    using EventEnd = ServerRecords::EventEnd;
    using EventEndGet = ServerRecords::EventEndGet;
    using EventEndGetEventStory = ServerRecords::EventEndGetEventStory;
    using EventEndGetEventStoryStage = ServerRecords::EventEndGetEventStoryStage;
    using EventEndGetEventStoryEnd = ServerRecords::EventEndGetEventStoryEnd;
    using EventRewardStatus = ServerRecords::EventRewardStatus;
    using EventStatusRewardResult = ServerRecords::EventStatusRewardResult;
    using EventStatusReadResult = ServerRecords::EventStatusReadResult;
    using EventReadGet = ServerRecords::EventReadGet;
    using EventReadGetEvent = ServerRecords::EventReadGetEvent;
    using EventReadGetEventStage = ServerRecords::EventReadGetEventStage;
    using EventReadGetEventStageScenario = ServerRecords::EventReadGetEventStageScenario;
    using EventStoryPointAdd = ServerRecords::EventStoryPointAdd;
    using EventMissionPointAdd = ServerRecords::EventMissionPointAdd;
    using GachaGet = ServerRecords::GachaGet;
    using GachaData = ServerRecords::GachaData;
    using GachaDetail = ServerRecords::GachaDetail;
    using GachaDetailData = ServerRecords::GachaDetailData;
    using GachaDetailItem = ServerRecords::GachaDetailItem;
    using GachaDetailItemDetail = ServerRecords::GachaDetailItemDetail;
    using GachaPlay = ServerRecords::GachaPlay;
    using GachaPresent = ServerRecords::GachaPresent;
    using GachaPresentItem = ServerRecords::GachaPresentItem;
    using ShopItemGet = ServerRecords::ShopItemGet;
    using ShopItemData = ServerRecords::ShopItemData;
    using ShopItemDataDetail = ServerRecords::ShopItemDataDetail;
    using ShopItemBuy = ServerRecords::ShopItemBuy;
    using ShopItemBuyItemData = ServerRecords::ShopItemBuyItemData;
    using PresentGet = ServerRecords::PresentGet;
    using PresentList = ServerRecords::PresentList;
    using PresentItem = ServerRecords::PresentItem;
    using PresentAdd = ServerRecords::PresentAdd;
    using PresentUse = ServerRecords::PresentUse;
    using LoginBonusGet = ServerRecords::LoginBonusGet;
    using LoginBonus = ServerRecords::LoginBonus;
    using LoginBonusAdd = ServerRecords::LoginBonusAdd;
    using LoginBonusItem = ServerRecords::LoginBonusItem;
    using InfoGet = ServerRecords::InfoGet;
    using Info = ServerRecords::Info;
    using LimitInfoGet = ServerRecords::LimitInfoGet;
    using LimitInfo = ServerRecords::LimitInfo;
    using BannerGet = ServerRecords::BannerGet;
    using BannerData = ServerRecords::BannerData;
    using AddStoryPoint = ServerRecords::AddStoryPoint;
    using AddStoryGauge = ServerRecords::AddStoryGauge;
    using MissionPointAdd = ServerRecords::MissionPointAdd;
    using StaminaAdd = ServerRecords::StaminaAdd;
    using MiniGameGet = ServerRecords::MiniGameGet;
    using MiniGameSelection = ServerRecords::MiniGameSelection;
    using MiniGamePlay = ServerRecords::MiniGamePlay;
    using MiniGamePlaySelection = ServerRecords::MiniGamePlaySelection;
    using RandomGameGet = ServerRecords::RandomGameGet;
    using RandomGamePlay = ServerRecords::RandomGamePlay;
    using CheckGet = ServerRecords::CheckGet;
    using CheckGetHistory = ServerRecords::CheckGetHistory;
    using CheckGetHistoryData = ServerRecords::CheckGetHistoryData;
    using CheckGetHistoryDataAnswer = ServerRecords::CheckGetHistoryDataAnswer;
    using CheckGetHistoryDataAnswerSelection = ServerRecords::CheckGetHistoryDataAnswerSelection;
    using CheckStart = ServerRecords::CheckStart;
    using CheckStartQuestion = ServerRecords::CheckStartQuestion;
    using CheckStartQuestionSelection = ServerRecords::CheckStartQuestionSelection;
    using CheckFinish = ServerRecords::CheckFinish;
    using CheckFinish_Post = ServerRecords::CheckFinish_Post;
    using CheckIncentive = ServerRecords::CheckIncentive;
    using CheckIncentivePlayCount = ServerRecords::CheckIncentivePlayCount;

    // --- account and application -------------------------------------------
    static inline std::string apiURL = "https://game.example.com/api/";  // replaced from the settings
    static inline std::string userToken;  // secret: never logged
    static inline std::string deviceID;
    // Empty until LoadSettings takes it from the platform.
    static inline std::string appVersion;
    static inline bool isUpdate = false;
    static inline std::shared_ptr<APIError> apiError;
    static inline engine::Ref<engine::GameObject> eventSystemObj;
    // Attribution events, sent once each (settings).
    static inline std::string eventTokenNameInput = "q7m2dn";
    static inline std::string eventTokenTutorialEnd = "h3tvxa";

    // --- selections -----------------------------------------------------------
    static inline int selectCharaNumber = 1;
    // Change it through SetSelectStoryID, which also saves it; a direct assignment leaves the
    // stored ID behind.
    static inline std::string selectStoryID;

    // --- gauges ----------------------------------------------------------------
    static inline int storyGauge = 5;
    // The level a refill restores, not a ceiling: setting or adding may go above it, and the next
    // refill brings the gauge back down to it.
    static inline int storyGaugeMax = 5;
    // Independent of the story gauge in value, maximum, boundary and saved keys, though the same
    // rules apply to both.
    static inline int miniGameGauge = 5;
    static inline int miniGameGaugeMax = 5;
    // The next refill boundary, empty until the gauge is initialised or first actively checked. It
    // is derived from the stored refill time and is not itself saved.
    static inline std::optional<LocalDateTime> StoryGaugeResetNextDateTime;
    static inline std::optional<LocalDateTime> MiniGameGaugeResetNextDateTime;
    // Minutes to the boundary as found by the last active check, with the fraction dropped: 150
    // seconds gives 2 and 59 seconds gives 0. It does not count down by itself, so a display has
    // to run the check again.
    static inline int StoryGaugeRecoverMinutes = 0;
    static inline int MiniGameGaugeRecoverMinutes = 0;
    // Views per round: the third one resets the count and starts the 12-hour wait.
    static constexpr int FREE_WATCH_DAY_MAX = 3;

    // --- server records (null until their call first succeeds) -----------------
    static inline std::shared_ptr<NameSave> nameSave;  // "user/name/save"
    // Besides the reply it carries local edits: the two SetCurrentScenarioStatus functions write
    // points into its rows.
    static inline std::shared_ptr<UserStatus> userStatus;  // "user/status"
    static inline std::shared_ptr<StatusCurrentGet> statusCurrentGet;  // "user/status/current/get"
    static inline std::shared_ptr<AppVersions> appVersions;  // "app/version/get"
    static inline std::shared_ptr<AssetGet> assetGet;  // "asset/get"
    static inline std::shared_ptr<TimeGet> timeGet;  // "time/get"
    // Searched for cleared ends and stages; while it is null, nothing counts as cleared.
    static inline std::shared_ptr<StoryGet> storyGet;  // "user/story/get"
    // The position in its list is the character number used by selectCharaNumber and
    // GetCharacterData, so sorting or filtering the list would make saved numbers point at other
    // characters.
    static inline std::shared_ptr<CharacterGet> characterGet;  // "character/get"
    // Source of the read marks for CheckScenarioReaded; while it is null, a scenario counts as
    // unread.
    static inline std::shared_ptr<StoryStatus> storyStatus;  // "user/storystatus/get"
    static inline std::shared_ptr<ScenarioStart> scenarioStart;  // "user/scenario/start"
    static inline std::shared_ptr<ScenarioFinish> scenarioFinish;  // "user/scenario/finish"
    static inline std::shared_ptr<StageGet> stageGet;  // "user/stage/get"
    static inline std::shared_ptr<SideStoryGet> sideStoryGet;  // "user/sidestory/get"
    static inline std::shared_ptr<SideStoryStart> sideStoryStart;  // "user/sidestory/start"
    static inline std::shared_ptr<StillGet> stillGet;  // "user/still/get"
    static inline std::shared_ptr<HomeVoiceGet> homeVoiceGet;  // "user/homevoice/get"
    static inline std::shared_ptr<AlbumVoiceGet> albumVoiceGet;  // "user/albumvoice/get"
    static inline std::shared_ptr<MentalTipsGet> mentalTipsGet;  // "user/mentaltips/get"
    // GetJoiningEvent picks the current event from this list, and the banner path comes from that
    // event.
    static inline std::shared_ptr<EventGet> eventGet;  // "event/get"
    // Searched only for the prologue entry among its selectable stories.
    static inline std::shared_ptr<EventStart> eventStart;  // "event/start"
    // Holds one row per route ID looked up by the event getters, and the rest time of the event as
    // a whole. The event point setters edit its rows in place.
    static inline std::shared_ptr<EventStatus> eventStatus;  // "event/status"
    // Supplies the title part of GetEventCurrentRouteProgressTitle.
    static inline std::shared_ptr<EventScenarioStart> eventScenarioStart;  // "event/scenario/start"
    static inline std::shared_ptr<EventScenarioEnd> eventScenarioEnd;  // "event/scenario/end"
    static inline std::shared_ptr<EventEnd> eventEnd;  // "event/end"
    // Source of the route title, the ends and the common stage. It is separate from eventStatus,
    // so having one loaded says nothing about the other.
    static inline std::shared_ptr<EventEndGet> eventEndGet;  // "event/end/get"
    static inline std::shared_ptr<EventRewardStatus> eventRewardStatus;  // "event/reward/status"
    static inline std::shared_ptr<EventReadGet> eventReadGet;  // "event/read/get"
    static inline std::shared_ptr<EventStoryPointAdd> eventStoryPointAdd;  // "event/storypoint/add"
    static inline std::shared_ptr<EventMissionPointAdd> eventMissionPointAdd;  // "event/missionpoint/add"
    static inline std::shared_ptr<GachaGet> gachaGet;  // "user/gacha/get"
    static inline std::shared_ptr<GachaDetail> gachaDetail;  // "user/gacha/detail"
    static inline std::shared_ptr<GachaPlay> gachaPlay;  // "user/gacha/play"
    static inline std::shared_ptr<ShopItemGet> shopItemGet;  // "shopitem/get"
    static inline std::shared_ptr<ShopItemBuy> shopItemBuy;  // "shopitem/buy"
    // Searched by present ID or by the ID of a contained item.
    static inline std::shared_ptr<PresentGet> presentGet;  // "user/present/get"
    static inline std::shared_ptr<PresentAdd> presentAdd;  // "user/present/add"
    static inline std::shared_ptr<PresentUse> presentUse;  // "user/present/use"
    static inline std::shared_ptr<LoginBonusGet> loginBonusGet;  // "user/loginbonus/get"
    static inline std::shared_ptr<LoginBonusAdd> loginBonusAdd;  // "user/loginbonus/add"
    static inline std::shared_ptr<InfoGet> infoGet;  // "info/get"
    static inline std::shared_ptr<LimitInfoGet> limitInfoGet;  // "limitinfo/get"
    static inline std::shared_ptr<BannerGet> bannerGet;  // "banner/get"
    static inline std::shared_ptr<AddStoryPoint> addStoryPoint;  // "user/storypoint/addStoryPoint"
    static inline std::shared_ptr<AddStoryGauge> addStoryGauge;  // "user/storypoint/addStoryGauge"
    static inline std::shared_ptr<MissionPointAdd> missionPointAdd;  // "user/missionpoint/add"
    static inline std::shared_ptr<StaminaAdd> staminaAdd;  // "user/stamina/add"
    static inline std::shared_ptr<MiniGameGet> miniGameGet;  // "minigame/get"
    static inline std::shared_ptr<MiniGamePlay> miniGamePlay;  // "user/minigame/play"
    static inline std::shared_ptr<RandomGameGet> randomGameGet;  // "randomgame/get"
    static inline std::shared_ptr<RandomGamePlay> randomGamePlay;  // "user/randomgame/play"
    static inline std::shared_ptr<CheckGet> checkGet;  // "user/check/get"
    static inline std::shared_ptr<CheckStart> checkStart;  // "user/check/start"
    static inline std::shared_ptr<CheckFinish> checkFinish;  // "user/check/finish"
    static inline std::shared_ptr<CheckIncentive> checkIncentive;  // "user/check/incentive"
    static inline std::shared_ptr<AssetBundleList> assetBundleList;
    // Per-story profile rows; a slot stays null until the profile screen fills it.
    static inline std::shared_ptr<std::vector<std::shared_ptr<MyData>>> mydata;

    // Pending results of a played scenario, sent by the hub scene.
    static inline std::shared_ptr<ScenarioFinish_Post> scenarioFinish_Post = std::make_shared<ScenarioFinish_Post>();
    // Like the slot before it, allocated at start-up rather than left null, so a field can be
    // filled without creating the object first.
    static inline std::shared_ptr<SideStoryFinish_Post> sideStoryFinish_Post = std::make_shared<SideStoryFinish_Post>();
    static inline std::shared_ptr<EventScenarioEnd_Post> eventScenarioEnd_Post =
        std::make_shared<EventScenarioEnd_Post>();

    // Row 0 holds the ID1 pair, so the row is the ID number minus one: "ID3_com002" is at [2][1].
    static inline std::array<std::array<std::string, 2>, 6> cmVoiceArray = {{
        {"ID1_com001", "ID1_com002"},
        {"ID2_com001", "ID2_com002"},
        {"ID3_com001", "ID3_com002"},
        {"ID4_com001", "ID4_com002"},
        {"ID5_com001", "ID5_com002"},
        {"ID6_com001", "ID6_com002"},
    }};

    // --- flags handed between screens -------------------------------------------
    static inline bool isInitialDataLoaded = false;
    static inline bool isDebugTopLoaded = false;
    static inline bool isPrologue = false;
    static inline bool isSideStoryPlay = false;
    static inline bool isEventStoryPlay = false;
    static inline bool isShowAffectionPOP = false;
    static inline int beforeAffection = 0;
    static inline int nowAffection = 0;
    // Raised by CheckLoginBonusTime and cleared by SaveLoginBonusTime. It is not saved, so the
    // check has to run again after a restart.
    static inline bool isLoginBonus = false;
    static inline bool isLoginBonusDebug = false;
    static inline bool isEndPOPShow = false;
    static inline bool isShowMentalTips = false;
    static inline bool isShowInsentiveAvailable = false;
    static inline bool isReviewDisplay = false;
    // Makes the progress title show the ending-branch text, provided the route row has a stage and
    // a story and isEventEndRouteClear is off.
    static inline bool isEventEndRouteSelect = false;
    // Empties the progress title under the same condition and takes precedence over
    // isEventEndRouteSelect.
    static inline bool isEventEndRouteClear = false;
    static inline bool isTopToMyPageFirst = true;
    static inline bool isStressCheckPromotion = false;
    static inline std::string nextScenarioID;
    static inline std::optional<std::string> bannerJumpID;
    static inline std::optional<std::string> bannerJumpCharaID;

    // --- settings ------------------------------------------------------------
    // Reads the server address and the attribution tokens from the settings.
    static void LoadSettings();

    // --- decoding ---------------------------------------------------------------
    // Decodes a reply into its record. A malformed reply logs a clear error
    // (never the text: some replies carry the token) and leaves the previous
    // record in place.
    template <class T>
    static bool DecodeReply(std::shared_ptr<T>& slot, std::string_view text, const std::string& path) {
        // Parsed into a local object first, so a reply that fails halfway cannot leave the slot
        // partly overwritten.
        auto record = engine::Json::ParseRecord<T>(text, "reply of " + path);
        if (!record) {
            // Names just the call path. On failure the slot is not touched, so callers must use
            // the return value to tell a fresh record from an older one; a slot that was null
            // stays null.
            engine::Log::Error("reply of " + path + " could not be read; the previous record is kept");
            return false;
        }
        // A new object replaces the old one instead of being assigned into it. Code that holds the
        // old shared_ptr keeps a consistent record, while raw pointers from the queries dangle
        // once the last owner lets go.
        slot = std::make_shared<T>(std::move(*record));
        return true;
    }

    // --- gauges ---------------------------------------------------------------
    static void StoryGaugeInit();
    // Loads the saved count and derives the boundary. Until it runs, the gauge shows the built-in
    // start value, and a change made before it would overwrite the saved count.
    static void MiniGameGaugeInit();
    // Refills and saves the gauge if its boundary has passed, and updates
    // StoryGaugeRecoverMinutes. It has no effect while ApplicationManager::isCheckOK is false.
    static void StoryGaugeRecoverTimeCheck();
    static void MiniGameGaugeRecoverTimeCheck();
    // More than a read: it runs the time check first, so it may refill the gauge and write the
    // preferences. Reading storyGauge directly gives the value without that check.
    static int StoryGaugeGet();
    static int MiniGameGaugeGet();
    // Sets an absolute value without checking the clock, so a refill that is due stays due and
    // will overwrite it. Returns false, with nothing changed, for a negative value.
    static bool StoryGaugeSet(int value);
    static bool MiniGameGaugeSet(int value);
    // Applies a due refill, then adds. Returns false and leaves the count as it was after that
    // refill if the sum would be negative or too large for an int.
    static bool StoryGaugeAdd(int value);
    static bool MiniGameGaugeAdd(int value);
    // Use the result as the permission to spend: taking 3 from a gauge of 2 returns false and
    // takes nothing. A negative amount adds.
    static bool StoryGaugeDec(int value);
    static bool MiniGameGaugeDec(int value);
    // Derives the boundary again from the stored refill time. Needed only when that stored time
    // was changed by other means, since a refill already does it.
    static void SetStoryGaugeResetNextTime();
    static void SetMiniGameGaugeResetNextTime();
    // 00:00-04:59 -> 05:00 the same day; 05:00-16:59 -> 17:00; 17:00-23:59 -> 05:00 the next day.
    static LocalDateTime GetResetNextTime5or17(const LocalDateTime& last);

    // --- clocks ------------------------------------------------------------------
    static void CheckLoginBonusTime();
    // Call it when the bonus has been claimed: it stores the present time, which blocks the bonus
    // until the next midnight, and clears isLoginBonus.
    static void SaveLoginBonusTime();
    // The end of the current wait. If none was ever stored the result is 1 January of year 1,
    // which compares as long past, so no special case is needed.
    static LocalDateTime GetWatchRecoveryTime_FREE();
    // Call once per completed view. It does not test whether a wait is still running; compare
    // GetWatchRecoveryTime_FREE with the clock before offering a view.
    static void UpdateWatchRecoveryTime_FREE();
    // Puts the next review time adddays from now. With true it also marks the prompt as displayed
    // and restarts the activation count; with false only the time moves.
    static void UpdateReviewRecoveryTime(int adddays, bool isUpdateOtherThanTimeSetting);
    // True when the prompt has been displayed before and its waiting time has run out. A user who
    // has not seen it gets false, so a first display needs a condition of its own.
    static bool ReviewRecoveryCheck();
    // Whole seconds left until the review time, negative once it has passed.
    static std::chrono::seconds ReviewRecoveryTimeGet();
    // Starts the 122-day wait as soon as the store page has been requested; whether a review was
    // written does not enter into it.
    static void ReviewStoreOpen();

    // --- progress setters -----------------------------------------------------
    static void SetCurrentScenarioStatus_CurrentStoryPoint(std::optional<int> value);
    // An empty optional clears the points. The call does nothing when the selected character or
    // its status row is not loaded, and nothing is sent to the server.
    static void SetCurrentScenarioStatus_CurrentMissionPoint(std::optional<int> value);
    // Changes the rows of the stored route in memory only. Without a stored route or a loaded
    // eventStatus the value is dropped without a report.
    static void SetEventCurrentStoryPoint(int num);
    static void SetEventCurrentMissionPoint(int num);
    // Updates the field and the saved copy together.
    static void SetSelectStoryID(const std::string& storyID);

    // --- utilities ---------------------------------------------------------------
    // Escapes every character that is not one byte in code page 932, then
    // opens the address through the platform.
    static void OpenURL(const std::string& url);
    // Returns the escaped address without opening it. Escaping a result again changes nothing,
    // because its percent signs and digits are single bytes.
    static std::string EscapeURLForOpen(const std::string& url);
    static bool isOneByteChar(const std::string& str);

    // --- queries: the first match in list order, or the empty result ----------------
    static CharacterData* GetCharacterData(int character);
    // Follows selectCharaNumber, so the result changes with the selection. Null can mean an
    // invalid number, a character list or user status not yet loaded, or no row for the story.
    static ScenarioStatus* GetCurrentScenarioStatus();
    // Finds the progress of the user in a story; GetMainScenarioStatus searches the stages and
    // read marks in storyStatus by the same kind of ID.
    static ScenarioStatus* GetUserStatusScenarioStatus(const std::string& id);
    static StoryStatusScenarioData* GetMainScenarioStatus(const std::string& storyID);
    static Story* GetStoryStatus(const std::string& storyId);
    // Only the story and scenario IDs of sd are compared. False also covers a storyStatus that is
    // not loaded, so it does not prove that the scenario is unread.
    static bool CheckScenarioReaded(const ScenarioStart& sd);
    // Needs a cleared end of the exact type "happy"; other cleared ends do not count.
    static bool IsClearCharacter1stStory(int character);
    static bool CheckStressCheckPromo();
    static SideStoryData* GetSideStoryData(const std::string& id);
    static VELQEvent* GetJoiningEvent();
    static std::string GetEventPrologueScenarioIDFromEventStart();
    // Empty when no route has been stored. The event getters and setters that work on a route
    // depend on it.
    static std::optional<std::string> GetEventCurrentStoryID();
    static std::string GetEventCurrentScenarioID();
    // Returns 0 for a missing route, a missing row and an absent point value alike; use
    // GetEventCurrentScenarioID or the record itself where these must be told apart.
    static int GetEventCurrentStoryPoint();
    static int GetEventCurrentMissionPoint();
    // Points at the list inside eventStatus, so changes through it alter the record. Null means no
    // list, which differs from an empty one.
    static std::vector<EventStatusScenarioStatusNextScenario>* GetEventNextScenarios();
    // Belongs to the event as a whole, so it needs no stored route.
    static int GetEventCurrentRestTime();
    // The position in characterGet of the first character of the route, in the numbering that
    // GetCharacterData takes. 0 stands for none found.
    static int GetEventCurrentCharacterNumber();
    static CharacterData* GetEventCurrentCharacterData();
    static std::string GetEventCurrentRouteTitle();
    // Null when the route has no row in eventEndGet; a row without ends gives an empty list
    // instead.
    static std::vector<EventEndGetEventStoryEnd>* GetEventCurrentEnds();
    // The first scenario of the first stage whose ID contains "common", taken from the end record
    // and not from eventStatus.
    static std::string GetEventCurrentCommonFirstScenarioID();
    static std::string GetEventCurrentBannerPath();
    // The text is built from three sources: the route row, the started scenario and the two route
    // flags. It is empty without a route row or when the route is cleared.
    static std::string GetEventCurrentRouteProgressTitle();
    static PresentList* GetEventPresentInfo(const std::string& id);
    // Matches the itemMID of the contained items, whereas GetEventPresentInfo matches the ID of
    // the present itself.
    static PresentList* GetEventPresentInfoForItem(const std::string& id);
    static MyData* GetMyDataByStoryId(const std::string& storyID);

private:
    // Private because callers get single values with ready defaults; a new getter on the route row
    // can build on it and needs only a null test.
    static EventStatusScenarioStatus* CurrentRouteStatus();
    static EventEndGetEventStory* CurrentRouteEnd();
};
