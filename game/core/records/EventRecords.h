/*
 * Models a time-limited event in JSON from the event list through its stories, stages and
 * scenarios to results, rewards and the album. Most records are small trees: an event or status
 * holds stories, which hold stages, ends or next scenarios. Some shapes are aliases of types from
 * the two included record headers, so changes there carry over to events. Keys that look alike
 * often differ in name or type between these records, and a wrong match leaves defaults in place.
 */
#pragma once
// Server records of time-limited events: the event list, routes, progress, event scenarios and
// their results, the end of an event, the event album and event points.
// Fields are named exactly as the JSON keys; absent, null or mistyped values keep
// the defaults when read.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/core/records/EconomyRecords.h"
#include "game/core/records/StoryRecords.h"

namespace ServerRecords {

struct VELQEvent {
    std::string eventID;
    std::string title;
    std::optional<int> limitTime;
    std::string description;
    // A list of ID lists, unlike the flat characterIDs elsewhere: [["a","b"],["c"]] gives two
    // inner lists, the first with two IDs. Loops need two levels.
    std::vector<std::vector<std::string>> characterIDs;
    std::string eventMainImages;
    std::optional<int> needCoin;
    std::optional<int> progress;
    // A number here, while EventStatus uses text and EventStatusReadResult a bool for the same
    // key, so status values can't be passed between these records.
    std::optional<int> status;
    bool played = false;
    // False when the key is missing, so code that gates on it treats such an event as outside its
    // time.
    bool inTime = false;
};
VELQ_JSON_FIELDS(VELQEvent, eventID, title, limitTime, description, characterIDs, eventMainImages, needCoin, progress,
                 status, played, inTime)

struct EventGet {
    std::vector<VELQEvent> events;
};
VELQ_JSON_FIELDS(EventGet, events)

// The same fields on the wire as StoryEnd.
using EventSelectableStoryEnd = StoryEnd;

// Shares its ID, number and title keys with EventReadGetEventStage, but carries a cleared flag
// where that one carries a list of scenarios.
struct EventSelectableStoryStage {
    std::string eventStageID;
    std::optional<int> stage;
    std::string stageTitle;
    bool cleared = false;
};
VELQ_JSON_FIELDS(EventSelectableStoryStage, eventStageID, stage, stageTitle, cleared)

struct EventSelectableStory {
    std::string eventStoryID;
    std::string storyTitle;
    std::string imagePath;
    std::vector<std::string> characterIDs;
    std::string firstScenarioID;
    std::optional<int> enable;
    std::vector<EventSelectableStoryEnd> ends;
    std::vector<EventSelectableStoryStage> stages;
};
VELQ_JSON_FIELDS(EventSelectableStory, eventStoryID, storyTitle, imagePath, characterIDs, firstScenarioID, enable, ends,
                 stages)

struct EventStart {
    // Text rather than a bool, and empty when nothing usable came, so compare its content instead
    // of treating its presence as a yes.
    std::string accept;
    std::vector<EventSelectableStory> selectableStories;
};
VELQ_JSON_FIELDS(EventStart, accept, selectableStories)

struct EventStatusScenarioStatusNextScenario {
    // Matches NextScenarios except for the ID key, eventScenarioID instead of scenarioID. Reading
    // event data into that type would fill the requirements but leave the ID empty.
    std::string eventScenarioID;
    std::optional<int> requiredTicket;
    std::optional<int> route1RequiredMissionPoint;
    std::optional<int> route1RequiredStoryPoint;
    std::optional<int> route2RequiredMissionPoint;
    std::optional<int> route2RequiredStoryPoint;
    std::optional<int> stage;
    std::optional<int> story;
};
VELQ_JSON_FIELDS(EventStatusScenarioStatusNextScenario, eventScenarioID, requiredTicket, route1RequiredMissionPoint,
                 route1RequiredStoryPoint, route2RequiredMissionPoint, route2RequiredStoryPoint, stage, story)

struct EventStatusScenarioStatus {
    std::string eventStoryID;
    std::string imagePath;
    std::vector<std::string> characterIDs;
    std::string currentEventScenarioID;
    std::optional<int> stage;
    std::optional<int> story;
    std::string currentStageID;
    std::string currentStageTitle;
    std::optional<int> currentStageStoryCount;
    std::optional<int> currentStoryPoint;
    std::optional<int> currentMissionPoint;
    // Optional around the list, so a missing or null key gives no list, while [] gives a list with
    // no entries. Check for a value before asking for its size. EventScenarioEnd keeps a plain
    // list and can't make this distinction.
    std::optional<std::vector<EventStatusScenarioStatusNextScenario>> nextScenarios;
};
VELQ_JSON_FIELDS(EventStatusScenarioStatus, eventStoryID, imagePath, characterIDs, currentEventScenarioID, stage, story,
                 currentStageID, currentStageTitle, currentStageStoryCount, currentStoryPoint, currentMissionPoint,
                 nextScenarios)

struct EventStatus {
    std::string status;
    std::vector<EventStatusScenarioStatus> scenarioStatus;
    // Empty when no usable time came, which must not be taken for 0 left.
    std::optional<int> restTime;
};
VELQ_JSON_FIELDS(EventStatus, status, scenarioStatus, restTime)

struct EventScenarioStart {
    std::string eventScenarioID;
    std::string eventStoryID;
    std::string title;
    std::optional<int> stage;
    std::optional<int> story;
    std::optional<int> requiredTicket;
    // The two routes are spelled out as numbered members instead of a list, so code picks a route
    // by member name, and another route would need new members and new entries in the field list.
    std::optional<int> route1RequiredMissionPoint;
    std::optional<int> route1RequiredStoryPoint;
    std::string route1ScenarioData;
    std::string route1ScenarioDescription;
    std::optional<int> route2RequiredMissionPoint;
    std::optional<int> route2RequiredStoryPoint;
    std::string route2ScenarioData;
    std::string route2ScenarioDescription;
    // Each of the three choices is a set of item, scenario data and story points. A set that the
    // server leaves out has empty strings and no point value, so check it before offering it.
    std::string choice1Item;
    std::string choice1ScenarioData;
    std::optional<int> choice1GetStoryPoint;
    std::string choice2Item;
    std::string choice2ScenarioData;
    std::optional<int> choice2GetStoryPoint;
    std::string choice3Item;
    std::string choice3ScenarioData;
    std::optional<int> choice3GetStoryPoint;
    std::string afterChoiceScenarioData;
    // Starts at 1 instead of empty, so a missing, null or mistyped key leaves 1 and a sent 2 gives
    // 2. Having a value therefore does not show that the server sent one.
    std::optional<int> routeChoice = 1;
};
VELQ_JSON_FIELDS(EventScenarioStart, eventScenarioID, eventStoryID, title, stage, story, requiredTicket,
                 route1RequiredMissionPoint, route1RequiredStoryPoint, route1ScenarioData, route1ScenarioDescription,
                 route2RequiredMissionPoint, route2RequiredStoryPoint, route2ScenarioData, route2ScenarioDescription,
                 choice1Item, choice1ScenarioData, choice1GetStoryPoint, choice2Item, choice2ScenarioData,
                 choice2GetStoryPoint, choice3Item, choice3ScenarioData, choice3GetStoryPoint, afterChoiceScenarioData,
                 routeChoice)

// The same fields on the wire as EventStatusScenarioStatusNextScenario.
using EventScenarioEndNextScenario = EventStatusScenarioStatusNextScenario;

// The same fields on the wire as ScenarioFinish_Still.
using EventScenarioEndStill = ScenarioFinish_Still;

// Pairs a numeric presentID with a textual item ID; other records here, such as
// EventEndGetEventStoryEnd, hold presentID as text.
struct EventScenarioEndSpecialPresentID {
    std::optional<int> presentID;
    std::string presentItemID;
};
VELQ_JSON_FIELDS(EventScenarioEndSpecialPresentID, presentID, presentItemID)

struct EventScenarioEndClearReadScenario {
    std::string storyID;
    std::string thumbnail;
};
VELQ_JSON_FIELDS(EventScenarioEndClearReadScenario, storyID, thumbnail)

struct EventScenarioEnd {
    std::string eventStoryID;
    std::string firstScenarioID;
    std::string clearPresentID;
    // An empty list can mean that the server sent none or that the key was missing.
    std::vector<EventScenarioEndNextScenario> nextScenarios;
    std::optional<int> currentStoryPoint;
    // A whole nested object that may be absent, so test it before reaching into its fields.
    std::optional<EventScenarioEndStill> still;
    std::vector<EventScenarioEndSpecialPresentID> specialPresentIDs;
    std::vector<EventScenarioEndClearReadScenario> clearReadScenarios;
    std::string status;
    std::optional<int> restTime;
};
VELQ_JSON_FIELDS(EventScenarioEnd, eventStoryID, firstScenarioID, clearPresentID, nextScenarios, currentStoryPoint,
                 still, specialPresentIDs, clearReadScenarios, status, restTime)

// The same fields on the wire as ScenarioFinish_Post.
using EventScenarioEnd_Post = ScenarioFinish_Post;

struct EventEnd {
    std::string accept;
};
VELQ_JSON_FIELDS(EventEnd, accept)

struct EventEndGetEventStoryStage {
    // Uses the keys stageID and title, where the other stage records use eventStageID and
    // stageTitle, so it needs its own type even though it describes a stage.
    std::string stageID;
    std::string title;
    bool cleared = false;
    std::string firstScenarioID;
};
VELQ_JSON_FIELDS(EventEndGetEventStoryStage, stageID, title, cleared, firstScenarioID)

struct EventEndGetEventStoryEnd {
    std::string endID;
    std::string endTitle;
    std::string endType;
    std::string presentID;
    bool cleared = false;
};
VELQ_JSON_FIELDS(EventEndGetEventStoryEnd, endID, endTitle, endType, presentID, cleared)

struct EventEndGetEventStory {
    std::string eventStoryID;
    std::string storyTitle;
    std::string imagePath;
    std::vector<std::string> characterIDs;
    // Stages and ends are sibling lists inside one story; nothing links an end to a particular
    // stage by position.
    std::vector<EventEndGetEventStoryStage> stages;
    std::vector<EventEndGetEventStoryEnd> ends;
};
VELQ_JSON_FIELDS(EventEndGetEventStory, eventStoryID, storyTitle, imagePath, characterIDs, stages, ends)

struct EventEndGet {
    std::string eventID;
    std::string title;
    std::vector<EventEndGetEventStory> eventStories;
    std::string status;
    std::optional<int> restTime;
};
VELQ_JSON_FIELDS(EventEndGet, eventID, title, eventStories, status, restTime)

struct EventStatusRewardResult {
    std::string rewardID;
    std::string imagePath;
    std::string rewardType;
    std::string requiredStoryID;
    std::string requiredRouteType;
    std::string rewardStatus;
    // Belongs to this single reward, whereas restTime in EventRewardStatus belongs to the record
    // as a whole.
    std::optional<int> remainTime;
};
VELQ_JSON_FIELDS(EventStatusRewardResult, rewardID, imagePath, rewardType, requiredStoryID, requiredRouteType,
                 rewardStatus, remainTime)

struct EventStatusReadResult {
    std::string eventStoryID;
    std::string thumbnail;
    // A bool here, unlike the text status of the enclosing EventRewardStatus; a missing key reads
    // as false.
    bool status = false;
};
VELQ_JSON_FIELDS(EventStatusReadResult, eventStoryID, thumbnail, status)

struct EventRewardStatus {
    std::string status;
    std::optional<int> restTime;
    // Rewards and read results are independent lists that may differ in length, so never pair them
    // by index.
    std::vector<EventStatusRewardResult> rewardResults;
    std::vector<EventStatusReadResult> readResults;
};
VELQ_JSON_FIELDS(EventRewardStatus, status, restTime, rewardResults, readResults)

struct EventReadGetEventStageScenario {
    std::string eventScenarioID;
    std::string title;
    std::optional<int> stage;
    std::optional<int> story;
    // Defaults to false, so a scenario without the key counts as not readable.
    bool readable = false;
};
VELQ_JSON_FIELDS(EventReadGetEventStageScenario, eventScenarioID, title, stage, story, readable)

struct EventReadGetEventStage {
    std::string eventStageID;
    std::optional<int> stage;
    std::string stageTitle;
    // The last level of the album tree: events hold stages, and stages hold these scenarios, each
    // repeating its own stage and story numbers.
    std::vector<EventReadGetEventStageScenario> scenarios;
};
VELQ_JSON_FIELDS(EventReadGetEventStage, eventStageID, stage, stageTitle, scenarios)

struct EventReadGetEvent {
    std::string eventStoryID;
    std::string storyTitle;
    std::string imagePath;
    std::vector<std::string> characterIDs;
    std::vector<EventReadGetEventStage> stages;
};
VELQ_JSON_FIELDS(EventReadGetEvent, eventStoryID, storyTitle, imagePath, characterIDs, stages)

struct EventReadGet {
    // The same key as in EventGet but with different elements. They share only characterIDs, and
    // even that has another shape, so reading one reply as the other would leave the IDs and
    // titles empty.
    std::vector<EventReadGetEvent> events;
};
VELQ_JSON_FIELDS(EventReadGet, events)

// The same fields on the wire as AddStoryPoint.
using EventStoryPointAdd = AddStoryPoint;

// The same fields on the wire as MissionPointAdd.
using EventMissionPointAdd = MissionPointAdd;

}  // namespace ServerRecords
