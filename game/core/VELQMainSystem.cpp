/*
 * Keeps two refillable gauges, a few saved clocks and lookups over the last decoded server
 * records. A gauge read or relative change first runs Check, which refills the gauge once the next
 * 05:00 or 17:00 boundary has passed; Set then writes memory and the preference store together.
 * That boundary is derived from a stored time, so a refill that fell due while the program was
 * closed is granted at a later check. Record lookups return pointers into the shared records,
 * usable only while the record object lives. Event lookups first take a route ID from the
 * preferences, then search the status or end record for it.
 */
#include "game/core/VELQMainSystem.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/data/Encoding.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/core/ApplicationManager.h"
#include "game/core/SystemTextManager.h"

using engine::PlayerPrefs;

namespace {

// Default for a stored time that was never written. It lies so far back that a wait measured from
// it counts as over: a gauge refills at its first active check and the login bonus is due.
const LocalDateTime kNoTime{1, 1, 1, 0, 0, 0, 0};
// On a clock later than this date the default review time is already past, so the displayed flag
// alone decides ReviewRecoveryCheck.
const LocalDateTime kReviewDefault{2019, 1, 1, 0, 0, 0, 0};

// Shared by the gauges and the login bonus. The suffix keeps their times apart, so a further clock
// under this prefix needs a suffix of its own.
constexpr const char* kLastTimePrefix = "velq_last_date_time_";
constexpr const char* kLoginBonusSuffix = "_loginbonus";
constexpr const char* kWatchCountKey = "velq_watch_ads_limit_count";
constexpr const char* kWatchPrefix = "velq_watch_ads_recovery_date_time_";
constexpr const char* kReviewPrefix = "velq_review_recovery_date_time_";
constexpr const char* kReviewDisplayedKey = "velq_review_displayed";
constexpr const char* kReviewActivationsKey = "velq_number_of_activations_to_review_display";
// One stored route ID selects rows in both eventStatus and eventEndGet.
constexpr const char* kEventRouteKey = "velq_event_route_id";

// The two gauges work alike on their own statics and keys.
struct Gauge {
    // The reference members point at the VELQMainSystem statics, so a helper that takes a const
    // Gauge& still changes the real values: const covers the struct, not what it refers to.
    int& value;
    int& max;
    // Empty means that no boundary has been derived yet; Check fills it on demand.
    std::optional<LocalDateTime>& next;
    int& recoverMinutes;
    const char* valueKey;
    const char* timeSuffix;  // after the part name of "velq_last_date_time_<part>"
};

// Built anew for each call, which costs a few references to statics that outlive it. The
// initialisers must follow the field order of Gauge: value and max are both int, so swapping them
// would still compile.
Gauge StoryGauge() {
    return {VELQMainSystem::storyGauge,
            VELQMainSystem::storyGaugeMax,
            VELQMainSystem::StoryGaugeResetNextDateTime,
            VELQMainSystem::StoryGaugeRecoverMinutes,
            "velq_story_gauge",
            ""};
}

// The keys must differ from those of the story gauge, or one gauge would overwrite the saved count
// or refill time of the other.
Gauge MiniGameGauge() {
    return {VELQMainSystem::miniGameGauge,
            VELQMainSystem::miniGameGaugeMax,
            VELQMainSystem::MiniGameGaugeResetNextDateTime,
            VELQMainSystem::MiniGameGaugeRecoverMinutes,
            "velq_minigame_gauge",
            "_minigame"};
}

// Works from the stored refill time, not from the present. A stored 16:20 gives 17:00 of that same
// day even when it is days ago, and such a past boundary is what makes Check refill.
void SetNextTime(const Gauge& g) {
    LocalDateTime last = StoredDateTime::Load(kLastTimePrefix, g.timeSuffix, kNoTime);
    g.next = VELQMainSystem::GetResetNextTime5or17(last);
}

// Only the lower bound is tested: with a maximum of 5, a value of 8 is stored as 8. A negative
// value is refused before memory or store is touched.
bool Set(const Gauge& g, int value) {
    if (value < 0) return false;
    g.value = value;
    PlayerPrefs::SetInt(g.valueKey, value);
    PlayerPrefs::Save();
    return true;
}

// Grants one full refill however many boundaries have passed since the last one, then restarts the
// wait from the present.
void Check(const Gauge& g) {
    // While this flag is off the clock is not consulted, and the gauge and its minutes keep their
    // last values.
    if (!ApplicationManager::isCheckOK) return;
    // Covers a check that runs before the Init call of the gauge.
    if (!g.next) SetNextTime(g);
    // One clock reading serves both the comparison and the stored refill time, so the next
    // boundary follows from the same instant that was judged.
    LocalDateTime now = engine::Clock::Now();
    double seconds = g.next->SecondsSince(now);
    g.recoverMinutes = static_cast<int>(seconds / 60.0);  // truncated toward zero
    // Strictly negative: at exactly 17:00:00 the difference is 0 and the refill waits for a later
    // check.
    if (seconds < 0) {
        // The maximum replaces the value and is not added to it: 2 becomes 5, and a surplus of 8
        // also becomes 5.
        Set(g, g.max);
        // Must come before SetNextTime, which reads this time back. In the other order the
        // boundary would still be the past one and the next check would refill a second time. A
        // refill at 06:30 stores 06:30 and moves the boundary to 17:00.
        StoredDateTime::Store(now, kLastTimePrefix, g.timeSuffix);
        SetNextTime(g);
    }
}

// Restores the boundary and the saved count, 5 if none was saved, but grants no refill itself; one
// that is due comes with the first active Check.
void Init(const Gauge& g) {
    SetNextTime(g);
    // A damaged store could hold a negative count; start full rather than refuse.
    if (!Set(g, PlayerPrefs::GetInt(g.valueKey, 5))) Set(g, g.max);
}

// Checks first so that a due refill counts before the change: with 0 left, a maximum of 5 and the
// boundary passed, a delta of -1 ends at 4 instead of being refused.
bool Add(const Gauge& g, long long delta) {
    Check(g);
    // The long long delta widens the sum, so INT32_MAX + 1 is computed correctly and then refused
    // rather than overflowing.
    long long r = g.value + delta;
    // All or nothing: 2 - 3 gives -1, so the call returns false and the gauge stays at 2, not at
    // 0.
    if (r < 0 || r > INT32_MAX) return false;
    return Set(g, static_cast<int>(r));
}

// A case-sensitive match at any position in the text.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void VELQMainSystem::LoadSettings() {
    // The current value is passed as the fallback, so a missing setting keeps the built-in
    // address; the two tokens below work the same way.
    apiURL = engine::Settings::GetString("api_base_url", apiURL);
    eventTokenNameInput = engine::Settings::GetString("attribution_event_name_input", eventTokenNameInput);
    eventTokenTutorialEnd = engine::Settings::GetString("attribution_event_tutorial_end", eventTokenTutorialEnd);
    appVersion = engine::Application::version();
}

// --- gauges ------------------------------------------------------------------

LocalDateTime VELQMainSystem::GetResetNextTime5or17(const LocalDateTime& last) {
    // The hour alone decides: 04:59 leads to 05:00, while 05:00 itself leads to 17:00. The result
    // is therefore later than the input, and a refill made on a boundary cannot be due again at
    // once.
    if (last.hour < 5) return StoredDateTime::At(last, 5, 0, 0);
    if (last.hour < 17) return StoredDateTime::At(last, 17, 0, 0);
    // The day is added before the hour is set, so 31 December 18:00 leads to 1 January 05:00.
    return StoredDateTime::At(last.AddDays(1), 5, 0, 0);
}

void VELQMainSystem::StoryGaugeInit() { Init(StoryGauge()); }
void VELQMainSystem::MiniGameGaugeInit() { Init(MiniGameGauge()); }
void VELQMainSystem::StoryGaugeRecoverTimeCheck() { Check(StoryGauge()); }
void VELQMainSystem::MiniGameGaugeRecoverTimeCheck() { Check(MiniGameGauge()); }
void VELQMainSystem::SetStoryGaugeResetNextTime() { SetNextTime(StoryGauge()); }
void VELQMainSystem::SetMiniGameGaugeResetNextTime() { SetNextTime(MiniGameGauge()); }
bool VELQMainSystem::StoryGaugeSet(int value) { return Set(StoryGauge(), value); }
bool VELQMainSystem::MiniGameGaugeSet(int value) { return Set(MiniGameGauge(), value); }
bool VELQMainSystem::StoryGaugeAdd(int value) { return Add(StoryGauge(), value); }
bool VELQMainSystem::MiniGameGaugeAdd(int value) { return Add(MiniGameGauge(), value); }
// Widened before the sign is turned, because the negation of the smallest int does not fit an int.
bool VELQMainSystem::StoryGaugeDec(int value) { return Add(StoryGauge(), -static_cast<long long>(value)); }
bool VELQMainSystem::MiniGameGaugeDec(int value) { return Add(MiniGameGauge(), -static_cast<long long>(value)); }

int VELQMainSystem::StoryGaugeGet() {
    StoryGaugeRecoverTimeCheck();
    return storyGauge;
}

int VELQMainSystem::MiniGameGaugeGet() {
    MiniGameGaugeRecoverTimeCheck();
    return miniGameGauge;
}

// --- clocks ------------------------------------------------------------------

void VELQMainSystem::CheckLoginBonusTime() {
    LocalDateTime last = StoredDateTime::Load(kLastTimePrefix, kLoginBonusSuffix, kNoTime);
    // Date() drops the time of day, which makes the bonus follow calendar days rather than 24-hour
    // spans.
    LocalDateTime nextMidnight = last.AddDays(1).Date();
    // After a claim at 23:50 the midnight is ten minutes off; at 00:10 the difference is -600
    // seconds and the bonus is due. The flag is only raised here, so one already set survives a
    // check made too early.
    if (nextMidnight.SecondsSince(engine::Clock::Now()) < 0) isLoginBonus = true;
}

void VELQMainSystem::SaveLoginBonusTime() {
    StoredDateTime::Store(engine::Clock::Now(), kLastTimePrefix, kLoginBonusSuffix);
    isLoginBonus = false;
}

LocalDateTime VELQMainSystem::GetWatchRecoveryTime_FREE() { return StoredDateTime::Load(kWatchPrefix, "", kNoTime); }

void VELQMainSystem::UpdateWatchRecoveryTime_FREE() {
    int count = PlayerPrefs::GetInt(kWatchCountKey, 0);
    // With a limit of 3, views that find a count of 0 or 1 just raise it; the view that finds 2 is
    // the third and goes on to start the wait.
    if (count != FREE_WATCH_DAY_MAX - 1) {
        PlayerPrefs::SetInt(kWatchCountKey, count + 1);
        PlayerPrefs::Save();
        return;
    }
    // Resetting the count and starting the 12-hour wait belong together. If just the reset were
    // kept, three more views would be open without a wait.
    PlayerPrefs::Transaction tx;
    PlayerPrefs::SetInt(kWatchCountKey, 0);
    StoredDateTime::Store(engine::Clock::Now().AddHours(12), kWatchPrefix, "");
    tx.Commit();
    PlayerPrefs::Save();
}

void VELQMainSystem::UpdateReviewRecoveryTime(int adddays, bool isUpdateOtherThanTimeSetting) {
    LocalDateTime t = engine::Clock::Now().AddDays(adddays);
    PlayerPrefs::Transaction tx;
    if (isUpdateOtherThanTimeSetting) {
        PlayerPrefs::SetInt(kReviewDisplayedKey, 1);
        PlayerPrefs::SetInt(kReviewActivationsKey, 0);
    }
    // Written in both modes; the flag above decides only whether the displayed mark and the
    // activation count change with it.
    StoredDateTime::Store(t, kReviewPrefix, "");
    tx.Commit();
    PlayerPrefs::Save();
}

std::chrono::seconds VELQMainSystem::ReviewRecoveryTimeGet() {
    LocalDateTime t = StoredDateTime::Load(kReviewPrefix, "", kReviewDefault);
    // The cast drops the fraction: -0.4 seconds becomes 0, so ReviewRecoveryCheck turns true only
    // after a full second past the time.
    return std::chrono::seconds(static_cast<long long>(t.SecondsSince(engine::Clock::Now())));
}

bool VELQMainSystem::ReviewRecoveryCheck() {
    // Tested first because the default review time is normally past; without this test a user who
    // has not been shown the prompt would count as recovered.
    if (PlayerPrefs::GetInt(kReviewDisplayedKey, 0) == 0) return false;
    return ReviewRecoveryTimeGet().count() < 0;
}

void VELQMainSystem::ReviewStoreOpen() {
    engine::Application::OpenURL(engine::Application::storePageUrl());
    // Passing true also marks the prompt as displayed and zeroes the activation count, so
    // ReviewRecoveryCheck stays false until the 122 days are over.
    UpdateReviewRecoveryTime(122, true);
}

// --- progress setters -------------------------------------------------------

void VELQMainSystem::SetCurrentScenarioStatus_CurrentStoryPoint(std::optional<int> value) {
    if (ScenarioStatus* s = GetCurrentScenarioStatus()) s->currentStoryPoint = value;
}

void VELQMainSystem::SetCurrentScenarioStatus_CurrentMissionPoint(std::optional<int> value) {
    if (ScenarioStatus* s = GetCurrentScenarioStatus()) s->currentMissionPoint = value;
}

void VELQMainSystem::SetEventCurrentStoryPoint(int num) {
    auto route = GetEventCurrentStoryID();
    if (!eventStatus || !route) return;
    // Updates each row with the route ID, while GetEventCurrentStoryPoint reads the first one;
    // duplicates thus stay in step.
    for (auto& s : eventStatus->scenarioStatus)
        if (s.eventStoryID == *route) s.currentStoryPoint = num;
}

void VELQMainSystem::SetEventCurrentMissionPoint(int num) {
    auto route = GetEventCurrentStoryID();
    if (!eventStatus || !route) return;
    for (auto& s : eventStatus->scenarioStatus)
        if (s.eventStoryID == *route) s.currentMissionPoint = num;
}

void VELQMainSystem::SetSelectStoryID(const std::string& storyID) {
    selectStoryID = storyID;
    PlayerPrefs::SetString("velq_select_story_id", storyID);
    PlayerPrefs::Save();
}

// --- utilities ----------------------------------------------------------------

std::string VELQMainSystem::EscapeURLForOpen(const std::string& url) {
    std::string out;
    // Works on whole code points, so a multi-byte character is escaped as a unit. ASCII such as
    // ':', '/', '?' and '%' is one byte and stays, which keeps the address structure and an
    // existing "%20" intact.
    for (const std::string& ch : engine::Encoding::SplitCodePoints(url))
        out += engine::Encoding::IsCp932SingleByte(ch) ? ch : engine::Encoding::UrlEscape(ch);
    return out;
}

void VELQMainSystem::OpenURL(const std::string& url) { engine::Application::OpenURL(EscapeURLForOpen(url)); }

bool VELQMainSystem::isOneByteChar(const std::string& str) { return engine::Encoding::IsCp932SingleByte(str); }

// --- queries -------------------------------------------------------------------

VELQMainSystem::CharacterData* VELQMainSystem::GetCharacterData(int character) {
    // The number is used directly as an index and slot 0 is refused: a list of 7 entries accepts 1
    // to 6. The cast to int keeps a negative number from being compared as a huge unsigned one.
    if (!characterGet || character < 1 || character >= static_cast<int>(characterGet->characters.size()))
        return nullptr;
    return &characterGet->characters[static_cast<size_t>(character)];
}

VELQMainSystem::ScenarioStatus* VELQMainSystem::GetCurrentScenarioStatus() {
    // Two records are joined here: the selected character gives a story ID, which then selects the
    // row in userStatus.
    CharacterData* chara = GetCharacterData(selectCharaNumber);
    if (!chara) return nullptr;
    return GetUserStatusScenarioStatus(chara->storyID);
}

VELQMainSystem::ScenarioStatus* VELQMainSystem::GetUserStatusScenarioStatus(const std::string& id) {
    if (!userStatus) return nullptr;
    // Iterates by reference because the address of the element is returned; a copy would be gone
    // when the loop ends.
    for (auto& s : userStatus->scenarioStatus)
        if (s.storyID == id) return &s;
    return nullptr;
}

VELQMainSystem::StoryStatusScenarioData* VELQMainSystem::GetMainScenarioStatus(const std::string& storyID) {
    if (!storyStatus) return nullptr;
    for (auto& s : storyStatus->scenarioData)
        if (s.storyID == storyID) return &s;
    return nullptr;
}

VELQMainSystem::Story* VELQMainSystem::GetStoryStatus(const std::string& storyId) {
    if (!storyGet) return nullptr;
    for (auto& s : storyGet->stories)
        if (s.storyID == storyId) return &s;
    return nullptr;
}

bool VELQMainSystem::CheckScenarioReaded(const ScenarioStart& sd) {
    if (!storyStatus) return false;
    for (const auto& data : storyStatus->scenarioData) {
        // A match does not end the search: if several entries carry this story ID, their stages
        // are all looked through until a read scenario turns up.
        if (data.storyID != sd.storyID) continue;
        for (const auto& stage : data.stages)
            for (const auto& sc : stage.scenarios)
                if (sc.scenarioID == sd.scenarioID && sc.read) return true;
    }
    return false;
}

bool VELQMainSystem::IsClearCharacter1stStory(int character) {
    CharacterData* chara = GetCharacterData(character);
    if (!chara) return false;
    // The story ID comes from storyId1st(), not from the storyID that GetCurrentScenarioStatus
    // uses.
    Story* story = GetStoryStatus(chara->storyId1st());
    if (!story) return false;
    for (const auto& end : story->ends)
        if (end.endType == "happy" && end.cleared) return true;
    return false;
}

bool VELQMainSystem::CheckStressCheckPromo() {
    if (!storyGet) return false;
    // One cleared stage numbered 2 in whichever story is enough; the list position of the stage
    // does not matter.
    for (const auto& story : storyGet->stories)
        for (const auto& stage : story.stages)
            if (stage.stage == 2 && stage.cleared) return true;
    return false;
}

VELQMainSystem::SideStoryData* VELQMainSystem::GetSideStoryData(const std::string& id) {
    if (!sideStoryGet) return nullptr;
    for (auto& s : sideStoryGet->sideStories)
        if (s.sideStoryID == id) return &s;
    return nullptr;
}

VELQMainSystem::VELQEvent* VELQMainSystem::GetJoiningEvent() {
    if (!eventGet) return nullptr;
    for (auto& e : eventGet->events)
        if (e.status == 1) return &e;
    return nullptr;
}

std::string VELQMainSystem::GetEventPrologueScenarioIDFromEventStart() {
    if (!eventStart) return "";
    for (const auto& s : eventStart->selectableStories)
        if (Contains(s.eventStoryID, "prologue")) return s.firstScenarioID;
    return "";
}

std::optional<std::string> VELQMainSystem::GetEventCurrentStoryID() {
    // Tells a route that was never stored from one stored as an empty string, which would still be
    // used as an ID to search for.
    if (!PlayerPrefs::HasKey(kEventRouteKey)) return std::nullopt;
    return PlayerPrefs::GetString(kEventRouteKey, "");
}

// Shared by the event getters that read progress. It needs both a loaded eventStatus and a stored
// route, and looks both up afresh on each call, so a route change takes effect at once.
VELQMainSystem::EventStatusScenarioStatus* VELQMainSystem::CurrentRouteStatus() {
    auto route = GetEventCurrentStoryID();
    if (!eventStatus || !route) return nullptr;
    for (auto& s : eventStatus->scenarioStatus)
        if (s.eventStoryID == *route) return &s;
    return nullptr;
}

// The same lookup on eventEndGet. That record is filled by a different call, so this can be null
// while CurrentRouteStatus finds its row, and the reverse.
VELQMainSystem::EventEndGetEventStory* VELQMainSystem::CurrentRouteEnd() {
    auto route = GetEventCurrentStoryID();
    if (!eventEndGet || !route) return nullptr;
    for (auto& s : eventEndGet->eventStories)
        if (s.eventStoryID == *route) return &s;
    return nullptr;
}

std::string VELQMainSystem::GetEventCurrentScenarioID() {
    EventStatusScenarioStatus* s = CurrentRouteStatus();
    return s ? s->currentEventScenarioID : std::string();
}

int VELQMainSystem::GetEventCurrentStoryPoint() {
    EventStatusScenarioStatus* s = CurrentRouteStatus();
    return s ? s->currentStoryPoint.value_or(0) : 0;
}

int VELQMainSystem::GetEventCurrentMissionPoint() {
    EventStatusScenarioStatus* s = CurrentRouteStatus();
    return s ? s->currentMissionPoint.value_or(0) : 0;
}

std::vector<VELQMainSystem::EventStatusScenarioStatusNextScenario>* VELQMainSystem::GetEventNextScenarios() {
    auto route = GetEventCurrentStoryID();
    if (!eventStatus || !route) return nullptr;
    // Not done through CurrentRouteStatus: a row with the right ID but no next scenarios is passed
    // over and the search goes on to later rows.
    for (auto& s : eventStatus->scenarioStatus)
        if (s.eventStoryID == *route && s.nextScenarios) return &*s.nextScenarios;
    return nullptr;
}

int VELQMainSystem::GetEventCurrentRestTime() { return eventStatus ? eventStatus->restTime.value_or(0) : 0; }

int VELQMainSystem::GetEventCurrentCharacterNumber() {
    EventStatusScenarioStatus* s = CurrentRouteStatus();
    // Only the first character ID of the route is used, so an empty list has to be ruled out
    // before front() is called.
    if (!s || s->characterIDs.empty() || !characterGet) return 0;
    const auto& characters = characterGet->characters;
    for (size_t i = 0; i < characters.size(); ++i)
        if (characters[i].characterID == s->characterIDs.front()) return static_cast<int>(i);
    return 0;
}

VELQMainSystem::CharacterData* VELQMainSystem::GetEventCurrentCharacterData() {
    // When no character was found the number is 0, which GetCharacterData refuses, so the result
    // is null without a separate test.
    return GetCharacterData(GetEventCurrentCharacterNumber());
}

std::string VELQMainSystem::GetEventCurrentRouteTitle() {
    EventEndGetEventStory* s = CurrentRouteEnd();
    return s ? s->storyTitle : std::string();
}

std::vector<VELQMainSystem::EventEndGetEventStoryEnd>* VELQMainSystem::GetEventCurrentEnds() {
    EventEndGetEventStory* s = CurrentRouteEnd();
    return s ? &s->ends : nullptr;
}

std::string VELQMainSystem::GetEventCurrentCommonFirstScenarioID() {
    EventEndGetEventStory* s = CurrentRouteEnd();
    if (!s) return "";
    for (const auto& stage : s->stages)
        if (Contains(stage.stageID, "common")) return stage.firstScenarioID;
    return "";
}

std::string VELQMainSystem::GetEventCurrentBannerPath() {
    VELQEvent* e = GetJoiningEvent();
    if (!e) return "";
    // Keeps what follows the last separator: "a;b;c" gives "c", a string without ';' is returned
    // whole, and one that ends in ';' gives an empty path.
    size_t at = e->eventMainImages.rfind(';');
    return at == std::string::npos ? e->eventMainImages : e->eventMainImages.substr(at + 1);
}

std::string VELQMainSystem::GetEventCurrentRouteProgressTitle() {
    EventStatusScenarioStatus* s = CurrentRouteStatus();
    if (!s) return "";
    const std::string title = eventScenarioStart ? eventScenarioStart->title : std::string();
    // The two flags count only when the row has both a stage and a story; otherwise the title is
    // shown whatever they say.
    if (s->stage && s->story) {
        // Tested before the selection flag, so a cleared route shows nothing even when both flags
        // are set.
        if (isEventEndRouteClear) return "";
        if (isEventEndRouteSelect)
            return "NEXT " + SystemTextManager::GetSystemTextAutoLanguageSelect(
                                 SystemTextManager::systemTextJson.etc.endingBranch);
    }
    // Without a started event scenario the title is empty and the result is just "NEXT ".
    return "NEXT " + title;
}

VELQMainSystem::PresentList* VELQMainSystem::GetEventPresentInfo(const std::string& id) {
    if (!presentGet) return nullptr;
    for (auto& p : presentGet->presents)
        if (p.presentID == id) return &p;
    return nullptr;
}

VELQMainSystem::PresentList* VELQMainSystem::GetEventPresentInfoForItem(const std::string& id) {
    if (!presentGet) return nullptr;
    // Returns the present that contains the item, not the item; if several hold it, the first in
    // the list wins.
    for (auto& p : presentGet->presents)
        for (const auto& item : p.items)
            if (item.itemMID == id) return &p;
    return nullptr;
}

VELQMainSystem::MyData* VELQMainSystem::GetMyDataByStoryId(const std::string& storyID) {
    if (!mydata) return nullptr;
    // Slots can be null until filled, so the pointer is tested before the row is read. The vector
    // keeps ownership of the returned row.
    for (auto& row : *mydata)
        if (row && row->storyID == storyID) return row.get();
    return nullptr;
}

// The world reset between tests puts these back to their start-up values.
namespace {
// The variable exists so that the registration runs during static initialisation, after the inline
// statics of the header have their start-up values. The call knows just the statics passed to it:
// one added to the class has to be added here too, or its value carries over from one test to the
// next.
[[maybe_unused]] const bool kVELQMainSystemStatics = engine::World::KeepStatics(
    "VELQMainSystem", VELQMainSystem::apiURL, VELQMainSystem::userToken, VELQMainSystem::deviceID,
    VELQMainSystem::appVersion, VELQMainSystem::isUpdate, VELQMainSystem::apiError, VELQMainSystem::eventSystemObj,
    VELQMainSystem::eventTokenNameInput, VELQMainSystem::eventTokenTutorialEnd, VELQMainSystem::selectCharaNumber,
    VELQMainSystem::selectStoryID, VELQMainSystem::storyGauge, VELQMainSystem::storyGaugeMax,
    VELQMainSystem::miniGameGauge, VELQMainSystem::miniGameGaugeMax, VELQMainSystem::StoryGaugeResetNextDateTime,
    VELQMainSystem::MiniGameGaugeResetNextDateTime, VELQMainSystem::StoryGaugeRecoverMinutes,
    VELQMainSystem::MiniGameGaugeRecoverMinutes, VELQMainSystem::nameSave, VELQMainSystem::userStatus,
    VELQMainSystem::statusCurrentGet, VELQMainSystem::appVersions, VELQMainSystem::assetGet, VELQMainSystem::timeGet,
    VELQMainSystem::storyGet, VELQMainSystem::characterGet, VELQMainSystem::storyStatus, VELQMainSystem::scenarioStart,
    VELQMainSystem::scenarioFinish, VELQMainSystem::stageGet, VELQMainSystem::sideStoryGet,
    VELQMainSystem::sideStoryStart, VELQMainSystem::stillGet, VELQMainSystem::homeVoiceGet,
    VELQMainSystem::albumVoiceGet, VELQMainSystem::mentalTipsGet, VELQMainSystem::eventGet, VELQMainSystem::eventStart,
    VELQMainSystem::eventStatus, VELQMainSystem::eventScenarioStart, VELQMainSystem::eventScenarioEnd,
    VELQMainSystem::eventEnd, VELQMainSystem::eventEndGet, VELQMainSystem::eventRewardStatus,
    VELQMainSystem::eventReadGet, VELQMainSystem::eventStoryPointAdd, VELQMainSystem::eventMissionPointAdd,
    VELQMainSystem::gachaGet, VELQMainSystem::gachaDetail, VELQMainSystem::gachaPlay, VELQMainSystem::shopItemGet,
    VELQMainSystem::shopItemBuy, VELQMainSystem::presentGet, VELQMainSystem::presentAdd, VELQMainSystem::presentUse,
    VELQMainSystem::loginBonusGet, VELQMainSystem::loginBonusAdd, VELQMainSystem::infoGet, VELQMainSystem::limitInfoGet,
    VELQMainSystem::bannerGet, VELQMainSystem::addStoryPoint, VELQMainSystem::addStoryGauge,
    VELQMainSystem::missionPointAdd, VELQMainSystem::staminaAdd, VELQMainSystem::miniGameGet,
    VELQMainSystem::miniGamePlay, VELQMainSystem::randomGameGet, VELQMainSystem::randomGamePlay,
    VELQMainSystem::checkGet, VELQMainSystem::checkStart, VELQMainSystem::checkFinish, VELQMainSystem::checkIncentive,
    VELQMainSystem::assetBundleList, VELQMainSystem::mydata, VELQMainSystem::scenarioFinish_Post,
    VELQMainSystem::sideStoryFinish_Post, VELQMainSystem::eventScenarioEnd_Post, VELQMainSystem::cmVoiceArray,
    VELQMainSystem::isInitialDataLoaded, VELQMainSystem::isDebugTopLoaded, VELQMainSystem::isPrologue,
    VELQMainSystem::isSideStoryPlay, VELQMainSystem::isEventStoryPlay, VELQMainSystem::isShowAffectionPOP,
    VELQMainSystem::beforeAffection, VELQMainSystem::nowAffection, VELQMainSystem::isLoginBonus,
    VELQMainSystem::isLoginBonusDebug, VELQMainSystem::isEndPOPShow, VELQMainSystem::isShowMentalTips,
    VELQMainSystem::isShowInsentiveAvailable, VELQMainSystem::isReviewDisplay, VELQMainSystem::isEventEndRouteSelect,
    VELQMainSystem::isEventEndRouteClear, VELQMainSystem::isTopToMyPageFirst, VELQMainSystem::isStressCheckPromotion,
    VELQMainSystem::nextScenarioID, VELQMainSystem::bannerJumpID, VELQMainSystem::bannerJumpCharaID);
}  // namespace
