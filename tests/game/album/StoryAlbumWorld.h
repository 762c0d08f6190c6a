/*
 * Parses one JSON literal into a single object that acts as the album's world. Its top-level keys
 * are separate records that are tied together only by the IDs they share. For example, st001_2 and
 * st001_3 are uncleared in storyGet and list their scenarios in storyStatus, while the cleared
 * st001_1 has its scenarios under albumStages. In the same way ev01 appears in eventGet, as the
 * key of albumEventReads and in the category of side story e2. An ID has to be changed in every
 * place at once, or the records no longer meet.
 */
#pragma once
// The records a story album test player holds: main stories by stage, side
// stories of every category, tips, two events, and the deeper lists the
// album asks for by ID.
#include <nlohmann/json.hpp>

namespace album_test {

// Each call parses the text again and returns a fresh object by value, so a caller can alter its
// copy without affecting another's. The function is inline so that several test sources can
// include this header without clashing definitions.
inline nlohmann::json StoryAlbumWorld() {
    // In a raw string the quotes need no escaping, but a closing parenthesis followed by a quote
    // ends the text early. Malformed JSON, such as a trailing comma, makes parse throw when the
    // function is called, not when it is compiled. Keep the shapes apart: a side story's
    // characterIDs is a flat list, an event's is a list of lists.
    return nlohmann::json::parse(R"({
  "storyGet": {"stories": [
    {"storyID": "main_story_common", "characterID": "ch00", "stages": [
      {"stageID": "main_story_common_1", "stageTitle": "Common stage", "cleared": true}]},
    {"storyID": "st001", "characterID": "ch01", "stages": [
      {"stageID": "st001_1", "stageTitle": "Stage 1", "cleared": true},
      {"stageID": "st001_2", "stageTitle": "Stage 2", "cleared": false},
      {"stageID": "st001_3", "stageTitle": "Stage 3", "cleared": false}]},
    {"storyID": "st002", "characterID": "ch02", "stages": [
      {"stageID": "st002_1", "stageTitle": "Kai stage 1", "cleared": true}]}]},
  "storyStatus": {"scenarioData": [{"storyID": "st001", "stages": [
    {"stageID": "st001_2", "scenarios": [{"scenarioID": "sc001_004", "read": false}]},
    {"stageID": "st001_3", "scenarios": [{"scenarioID": "sc001_006", "read": false},
                                         {"scenarioID": "sc001_007", "read": true}]}]}]},
  "albumStages": {"st001_1": {"scenarios": [
    {"scenarioID": "sc001_001", "title": "The harbour", "readRoute1": true},
    {"scenarioID": "sc001_002", "title": "Rain", "readRoute1": true},
    {"scenarioID": "sc001_003", "title": "Letters", "readRoute2": true},
    {"scenarioID": "sc001_008", "title": "Not yet"}]}},
  "sideStoryGet": {"sideStories": [
    {"sideStoryID": "pro1", "title": "Prologue digest", "category": "prologue", "characterIDs": [], "have": false, "read": true},
    {"sideStoryID": "g1", "title": "Gacha Kai", "category": "gacha", "characterIDs": ["ch02"], "have": true, "read": false},
    {"sideStoryID": "g2", "title": "Gacha all", "category": "gacha", "characterIDs": ["all"], "have": true, "read": true},
    {"sideStoryID": "u1", "title": "Unowned gacha", "category": "gacha", "characterIDs": ["ch01"], "have": false, "read": false},
    {"sideStoryID": "t1", "title": "Trade all", "category": "trade", "characterIDs": ["all"], "have": true, "read": true},
    {"sideStoryID": "t2", "title": "Trade Kaito", "category": "trade", "characterIDs": ["ch01"], "have": true, "read": false},
    {"sideStoryID": "k1", "title": "Tech Kaito", "category": "tech", "characterIDs": ["ch01"], "have": true, "read": true},
    {"sideStoryID": "e1", "title": "Event side", "category": "event", "characterIDs": ["ch01"], "have": true, "read": true},
    {"sideStoryID": "e2", "title": "Festival side", "category": "event/ev01", "characterIDs": ["ch01"], "have": true, "read": false}]},
  "mentalTipsGet": {"tips": [
    {"title": "Breathe", "characterIDs": ["ch01"], "content": "Slow breaths help."},
    {"title": "For everyone", "characterIDs": ["all"], "content": "Not honoured."}]},
  "eventGet": {"events": [
    {"eventID": "ev01", "title": "Summer festival", "characterIDs": [["ch01"]], "played": true},
    {"eventID": "ev02", "title": "Never played", "characterIDs": [["ch01"]], "played": false},
    {"eventID": "ev03", "title": "Kai's event", "characterIDs": [["ch02"]], "played": true}]},
  "albumEventReads": {"ev01": {"events": [{"eventStoryID": "evs1", "characterIDs": ["ch01"], "stages": [
    {"eventStageID": "ev01_prologue", "stageTitle": "Festival prologue", "scenarios": [
      {"eventScenarioID": "evsc0", "title": "Arrival", "readable": true}]},
    {"eventStageID": "ev01_1", "stageTitle": "Night market", "scenarios": [
      {"eventScenarioID": "evsc1", "title": "Lanterns", "readable": true},
      {"eventScenarioID": "evsc2", "title": "Fireworks", "readable": false}]},
    {"eventStageID": "ev01_2", "stageTitle": "Closed stage", "scenarios": [
      {"eventScenarioID": "evsc3", "title": "Later", "readable": false}]}]}]}}
})");
}

}  // namespace album_test
