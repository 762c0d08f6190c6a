/*
 * Maps the story side of the game to plain structs: lists of what exists, the content of a started
 * scenario and the outcome of a finished one. Records refer to each other by string IDs such as
 * storyID, characterID and scenarioID, not by pointers, so code that follows a reference has to
 * search for it and handle a miss. Nested records stand above the ones that hold them.
 * CharacterData is the one record with methods: it manages its own list of story IDs, and its
 * first and second story depend on the order of adding.
 */
#pragma once
// Server records of main stories, characters, scenarios and their results, side stories, the
// album, stills, voices and tips, plus the client-side pending results, profile rows and
// investigation cards.
// Fields are named exactly as the JSON keys; absent, null or mistyped values keep
// the defaults when read.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/core/records/AccountRecords.h"

namespace ServerRecords {

struct Stage {
    std::string stageID;
    // An absent stage number stays empty and does not become 0. Test it before use, since
    // dereferencing an empty optional is undefined behaviour.
    std::optional<int> stage;
    std::string stageTitle;
    bool cleared = false;
};
VELQ_JSON_FIELDS(Stage, stageID, stage, stageTitle, cleared)

struct StoryEnd {
    std::string endID;
    std::string entTitle;
    std::string endType;
    std::string presentID;
    bool cleared = false;
};
VELQ_JSON_FIELDS(StoryEnd, endID, entTitle, endType, presentID, cleared)

struct Story {
    std::string storyID;
    std::string storyTitle;
    std::string characterID;
    std::string firstScenarioID;
    // Three states are possible: absent, 0 and nonzero. A bare if (enable) asks only whether a
    // value is present and is true for a sent 0, so compare the number itself, for example
    // enable.value_or(0) != 0.
    std::optional<int> enable;
    std::vector<StoryEnd> ends;
    std::vector<Stage> stages;
};
VELQ_JSON_FIELDS(Story, storyID, storyTitle, characterID, firstScenarioID, enable, ends, stages)

struct StoryGet {
    std::vector<Story> stories;
};
VELQ_JSON_FIELDS(StoryGet, stories)

struct CharacterData {
    std::string characterID;
    std::string firstName;
    std::string lastName;
    std::string nickname;
    std::optional<int> enable;
    // Independent of listStoryIDs: AddStoryId does not set it and ResetStoryIds does not clear it.
    std::string storyID;
    // Order matters, as storyId1st and storyId2nd read slots 0 and 1. Adding a, b and then a again
    // gives [a, b], so the first story is a and the second is b.
    std::vector<std::string> listStoryIDs;

    // The character's main stories, in story order, without repeats.
    void AddStoryId(const std::string& storyId);
    // Walks the list from the front and compares whole strings, so "story1" does not match
    // "story10".
    bool ContainStoryId(const std::string& id) const;
    // Call this before filling the list anew. New IDs go to the back, so leftovers would keep the
    // front slots and storyId1st would still return an old ID.
    void ResetStoryIds() { listStoryIDs.clear(); }
    // The first and second story ("" when there is none).
    std::string storyId1st() const { return listStoryIDs.empty() ? std::string() : listStoryIDs[0]; }
    // The test is for fewer than two entries, not for an empty list, because with one entry index
    // 1 would read past the end.
    std::string storyId2nd() const { return listStoryIDs.size() < 2 ? std::string() : listStoryIDs[1]; }
};
VELQ_JSON_FIELDS(CharacterData, characterID, firstName, lastName, nickname, enable, storyID, listStoryIDs)

struct CharacterGet {
    std::vector<CharacterData> characters;
};
VELQ_JSON_FIELDS(CharacterGet, characters)

struct StoryStatusStageScenario {
    std::string scenarioID;
    std::optional<int> story;
    // One flag for the whole scenario, where StageScenario keeps one for each route; an absent key
    // counts as unread.
    bool read = false;
};
VELQ_JSON_FIELDS(StoryStatusStageScenario, scenarioID, story, read)

struct StoryStatusStage {
    std::string stageID;
    std::optional<int> stage;
    std::vector<StoryStatusStageScenario> scenarios;
};
VELQ_JSON_FIELDS(StoryStatusStage, stageID, stage, scenarios)

struct StoryStatusScenarioData {
    std::string storyID;
    std::vector<StoryStatusStage> stages;
};
VELQ_JSON_FIELDS(StoryStatusScenarioData, storyID, stages)

struct StoryStatus {
    // A read flag sits three lists down: scenarioData, then stages, then scenarios. Each list can
    // be empty, so search by ID instead of relying on a fixed index.
    std::vector<StoryStatusScenarioData> scenarioData;
};
VELQ_JSON_FIELDS(StoryStatus, scenarioData)

struct ScenarioStart {
    std::string scenarioID;
    std::string storyID;
    std::string title;
    std::optional<int> stage;
    std::optional<int> story;
    std::optional<int> requiredTicket;
    // Optional, so that no requirement can be told from a requirement of 0. The two routes are
    // separate members and not a list, so code that picks a route has to name the fields of each.
    std::optional<int> route1RequiredMissionPoint;
    std::optional<int> route1RequiredStoryPoint;
    std::string route1ScenarioData;
    std::string route1ScenarioDescription;
    std::optional<int> route2RequiredMissionPoint;
    std::optional<int> route2RequiredStoryPoint;
    std::string route2ScenarioData;
    std::string route2ScenarioDescription;
    // The choices are three fixed slots of item, scenario data and points. A slot the JSON leaves
    // out keeps empty texts and an empty points value.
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
    bool readRoute1 = false;
    bool readRoute2 = false;
    // Starts at 1, and since absent and null keys keep the default, such a reply yields 1 and not
    // an empty optional.
    std::optional<int> routeChoice = 1;
};
VELQ_JSON_FIELDS(ScenarioStart, scenarioID, storyID, title, stage, story, requiredTicket, route1RequiredMissionPoint,
                 route1RequiredStoryPoint, route1ScenarioData, route1ScenarioDescription, route2RequiredMissionPoint,
                 route2RequiredStoryPoint, route2ScenarioData, route2ScenarioDescription, choice1Item,
                 choice1ScenarioData, choice1GetStoryPoint, choice2Item, choice2ScenarioData, choice2GetStoryPoint,
                 choice3Item, choice3ScenarioData, choice3GetStoryPoint, afterChoiceScenarioData, readRoute1,
                 readRoute2, routeChoice)

// The same fields on the wire as NextScenarios.
using ScenarioFinish_NextScenarios = NextScenarios;

struct ScenarioFinish_Still {
    std::string stillID;
    std::string title;
    std::string imagePath;
};
VELQ_JSON_FIELDS(ScenarioFinish_Still, stillID, title, imagePath)

struct ScenarioFinish_Tips {
    std::string tipsID;
    std::string content;
    std::vector<std::string> characterIDs;
};
VELQ_JSON_FIELDS(ScenarioFinish_Tips, tipsID, content, characterIDs)

struct ScenarioFinish {
    std::string storyID;
    std::string firstScenarioID;
    std::string clearPresentID;
    std::vector<ScenarioFinish_NextScenarios> nextScenarios;
    std::optional<int> currentStoryPoint;
    // No stills means an empty list, while no tips means an empty optional: the first can be
    // looped over as it is, the second must be tested before it is read.
    std::vector<ScenarioFinish_Still> still;
    std::optional<ScenarioFinish_Tips> tips;
    std::vector<std::string> insentiveAvailableChecks;
};
VELQ_JSON_FIELDS(ScenarioFinish, storyID, firstScenarioID, clearPresentID, nextScenarios, currentStoryPoint, still,
                 tips, insentiveAvailableChecks)

struct ScenarioFinish_Post {
    std::string scenarioID;
    // Both choice and route are empty until set, which keeps "none" apart from 0.
    std::optional<int> choice;
    std::optional<int> route;
};
VELQ_JSON_FIELDS(ScenarioFinish_Post, scenarioID, choice, route)

struct StageScenario {
    std::string scenarioID;
    std::string title;
    std::optional<int> story;
    bool readRoute1 = false;
    bool readRoute2 = false;
};
VELQ_JSON_FIELDS(StageScenario, scenarioID, title, story, readRoute1, readRoute2)

struct StageGet {
    std::vector<StageScenario> scenarios;
};
VELQ_JSON_FIELDS(StageGet, scenarios)

struct SideStoryData {
    std::string sideStoryID;
    std::vector<std::string> characterIDs;
    std::string title;
    std::string category;
    std::string imagePath;
    bool have = false;
    bool read = false;
};
VELQ_JSON_FIELDS(SideStoryData, sideStoryID, characterIDs, title, category, imagePath, have, read)

struct SideStoryGet {
    std::vector<SideStoryData> sideStories;
};
VELQ_JSON_FIELDS(SideStoryGet, sideStories)

struct SideStoryStart {
    std::string sideStoryID;
    std::vector<std::string> characterIDs;
    std::string title;
    // The same route and choice slots as in ScenarioStart, but without a ticket, required points
    // or points gained, so code shared by both cannot count on those.
    std::string route1ScenarioData;
    std::string route1ScenarioDescription;
    std::string route2ScenarioData;
    std::string route2ScenarioDescription;
    std::string choice1Item;
    std::string choice1ScenarioData;
    std::string choice2Item;
    std::string choice2ScenarioData;
    std::string choice3Item;
    std::string choice3ScenarioData;
    std::string afterChoiceScenarioData;
    std::optional<int> routeChoice = 1;
};
VELQ_JSON_FIELDS(SideStoryStart, sideStoryID, characterIDs, title, route1ScenarioData, route1ScenarioDescription,
                 route2ScenarioData, route2ScenarioDescription, choice1Item, choice1ScenarioData, choice2Item,
                 choice2ScenarioData, choice3Item, choice3ScenarioData, afterChoiceScenarioData, routeChoice)

struct SideStoryFinish_Post {
    std::string sideStoryID;
};
VELQ_JSON_FIELDS(SideStoryFinish_Post, sideStoryID)

struct StillData {
    std::string stillID;
    std::string title;
    std::string storyID;
    // Separate from characterIDs: a reply that sends only the list leaves this one empty, and the
    // reverse.
    std::string characterID;
    std::vector<std::string> characterIDs;
    std::string conditionScenarioID;
    int conditionRoute = 0;
    std::string imagePath;
    bool enable = false;
};
VELQ_JSON_FIELDS(StillData, stillID, title, storyID, characterID, characterIDs, conditionScenarioID, conditionRoute,
                 imagePath, enable)

struct StillGet {
    std::vector<StillData> stills;
};
VELQ_JSON_FIELDS(StillGet, stills)

struct HomeVoiceData {
    std::string voiceID;
    std::string charaID;
    std::string category;
    std::string conditonScenairoID;
    std::string conditonText;
    std::string description;
    std::string text;
    std::string comment;
    std::string commentImage;
    std::string voiceFile;
};
VELQ_JSON_FIELDS(HomeVoiceData, voiceID, charaID, category, conditonScenairoID, conditonText, description, text,
                 comment, commentImage, voiceFile)

struct HomeVoiceGet {
    std::vector<HomeVoiceData> voices;
};
VELQ_JSON_FIELDS(HomeVoiceGet, voices)

struct AlbumVoiceData {
    std::string voiceID;
    std::string charaID;
    std::string category;
    std::string conditonScenairoID;
    std::string conditonText;
    std::string description;
    std::string text;
    std::string comment;
    std::string commentImage;
    std::string voiceFile;
    // The ten fields above match HomeVoiceData, yet the two types are unrelated, so a field needed
    // in both has to be added to each.
    bool have = false;
    bool listened = false;
};
VELQ_JSON_FIELDS(AlbumVoiceData, voiceID, charaID, category, conditonScenairoID, conditonText, description, text,
                 comment, commentImage, voiceFile, have, listened)

struct AlbumVoiceGet {
    std::vector<AlbumVoiceData> voices;
};
VELQ_JSON_FIELDS(AlbumVoiceGet, voices)

struct MentalTipsData {
    std::string tipsID;
    std::string title;
    std::vector<std::string> characterIDs;
    std::string content;
};
VELQ_JSON_FIELDS(MentalTipsData, tipsID, title, characterIDs, content)

struct MentalTipsGet {
    std::vector<MentalTipsData> tips;
};
VELQ_JSON_FIELDS(MentalTipsGet, tips)

struct MyData {
    std::string charaID;
    std::string storyID;
    std::string progress;
    std::string scenario;
    // Starts at 0 and not empty, so a new row already has a number to show; the same goes for
    // trust.
    std::optional<int> affection = 0;
    std::optional<int> trust = 0;
};
VELQ_JSON_FIELDS(MyData, charaID, storyID, progress, scenario, affection, trust)

struct StoryItemCharacter {
    std::string id;
    std::string name;
    std::string description;
    std::string icon;
    std::string image;
    std::string image_unknown;
};
VELQ_JSON_FIELDS(StoryItemCharacter, id, name, description, icon, image, image_unknown)

struct StoryItemData {
    std::string id;
    std::string name;
    std::string description;
    std::string icon;
    std::string image;
    bool special_flag = false;
};
VELQ_JSON_FIELDS(StoryItemData, id, name, description, icon, image, special_flag)

struct StoryItemMemo {
    // Has an icon but no image, unlike the two records above, so code that displays all three
    // cannot rely on one.
    std::string id;
    std::string name;
    std::string description;
    std::string icon;
};
VELQ_JSON_FIELDS(StoryItemMemo, id, name, description, icon)

}  // namespace ServerRecords
