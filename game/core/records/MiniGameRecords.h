/*
 * Turns the JSON bodies of the mini games and the stress check into plain structs, each followed
 * by a VELQ_JSON_FIELDS line that names the members to map. The structs hold data only, so it is
 * up to the caller to decide what an empty value means. Smaller records nest in larger ones
 * through std::optional and std::vector and stand above them, because an optional needs a complete
 * type. A new member has to be added to the VELQ_JSON_FIELDS line as well.
 */
#pragma once
// Server records of the two mini games and the stress check.
// Fields are named exactly as the JSON keys; absent, null or mistyped values keep
// the defaults when read.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace ServerRecords {

struct MiniGameSelection {
    std::optional<int> id;
    std::string selection;
};
VELQ_JSON_FIELDS(MiniGameSelection, id, selection)

struct MiniGameGet {
    std::string minigameID;
    std::optional<int> requireStamina;
    std::string question;
    std::vector<MiniGameSelection> selections;
};
VELQ_JSON_FIELDS(MiniGameGet, minigameID, requireStamina, question, selections)

struct MiniGamePlaySelection {
    std::optional<int> id;
    // The text key is title here but selection in MiniGameSelection, so the two types cannot stand
    // in for each other.
    std::string title;
};
VELQ_JSON_FIELDS(MiniGamePlaySelection, id, title)

struct MiniGamePlay {
    std::string mainStoryID;
    std::optional<int> mainStoryMissionPoint;
    std::string eventStoryID;
    std::optional<int> eventStoryMissionPoint;
    // The JSON key has this exact spelling; a renamed member would no longer match it and would
    // stay 0.
    int skipCpunt = 0;
    std::string mingameID;
    std::string question;
    // One object, not a list as in MiniGameGet, and empty when the key is absent or null.
    std::optional<MiniGamePlaySelection> selections;
    std::string tips;
};
VELQ_JSON_FIELDS(MiniGamePlay, mainStoryID, mainStoryMissionPoint, eventStoryID, eventStoryMissionPoint, skipCpunt,
                 mingameID, question, selections, tips)

struct RandomGameGet {
    // A plain int, so an absent key and a sent 0 look the same; MiniGameGet keeps the two apart.
    int requireStamina = 0;
};
VELQ_JSON_FIELDS(RandomGameGet, requireStamina)

struct RandomGamePlay {
    std::string randomgameID;
    std::string result;
    std::string mainStoryID;
    std::string eventStoryID;
    int mainStoryMissionPoint = 0;
    int eventStoryMissionPoint = 0;
};
VELQ_JSON_FIELDS(RandomGamePlay, randomgameID, result, mainStoryID, eventStoryID, mainStoryMissionPoint,
                 eventStoryMissionPoint)

struct CheckGetHistoryDataAnswerSelection {
    // A past answer carries a score and a title but no id, so it cannot be matched by id to a
    // CheckStart selection.
    std::optional<int> score;
    std::string title;
};
VELQ_JSON_FIELDS(CheckGetHistoryDataAnswerSelection, score, title)

struct CheckGetHistoryDataAnswer {
    std::optional<int> questionNumber;
    std::string question;
    std::string itemDescription;
    std::string item;
    std::optional<CheckGetHistoryDataAnswerSelection> selection;
};
VELQ_JSON_FIELDS(CheckGetHistoryDataAnswer, questionNumber, question, itemDescription, item, selection)

struct CheckGetHistoryData {
    std::vector<CheckGetHistoryDataAnswer> answers;
    std::optional<int> score;
    std::string level;
    std::string comment;
};
VELQ_JSON_FIELDS(CheckGetHistoryData, answers, score, level, comment)

struct CheckGetHistory {
    std::optional<int> id;
    std::optional<int> stressCheckCount;
    std::optional<int> resumeCount;
    std::string date;
    std::string memo;
    // Each block is optional by itself: a reply with A alone leaves the other four empty, so test
    // the one you read.
    std::optional<CheckGetHistoryData> A;
    std::optional<CheckGetHistoryData> B;
    std::optional<CheckGetHistoryData> C;
    std::optional<CheckGetHistoryData> D;
    std::optional<CheckGetHistoryData> all;
};
VELQ_JSON_FIELDS(CheckGetHistory, id, stressCheckCount, resumeCount, date, memo, A, B, C, D, all)

struct CheckGet {
    std::vector<CheckGetHistory> history;
};
VELQ_JSON_FIELDS(CheckGet, history)

// The same fields on the wire as MiniGamePlaySelection.
using CheckStartQuestionSelection = MiniGamePlaySelection;

struct CheckStartQuestion {
    std::optional<int> id;
    std::string question;
    std::string itemDescription;
    std::string item;
    std::vector<CheckStartQuestionSelection> selections;
};
VELQ_JSON_FIELDS(CheckStartQuestion, id, question, itemDescription, item, selections)

struct CheckStart {
    std::vector<CheckStartQuestion> questionA;
    std::vector<CheckStartQuestion> questionB;
    std::vector<CheckStartQuestion> questionC;
    std::vector<CheckStartQuestion> questionD;
};
VELQ_JSON_FIELDS(CheckStart, questionA, questionB, questionC, questionD)

struct CheckFinish {
    std::optional<int> id;
    std::optional<int> stressCheckCount;
    std::optional<int> addPoint;
    std::string date;
    std::string memo;
    std::optional<int> resumeCount;
    // These blocks share their type with CheckGetHistory, so a change to CheckGetHistoryData
    // reaches both records.
    std::optional<CheckGetHistoryData> A;
    std::optional<CheckGetHistoryData> B;
    std::optional<CheckGetHistoryData> C;
    std::optional<CheckGetHistoryData> D;
    std::optional<CheckGetHistoryData> all;
};
VELQ_JSON_FIELDS(CheckFinish, id, stressCheckCount, addPoint, date, memo, resumeCount, A, B, C, D, all)

struct CheckFinish_Post {
    std::string lang;
    // The elements are plain ints, so a list cannot hold an empty entry for a question without an
    // answer.
    std::vector<int> answerA;
    std::vector<int> answerB;
    std::vector<int> answerC;
    std::vector<int> answerD;
    int resumeCount = 0;
};
VELQ_JSON_FIELDS(CheckFinish_Post, lang, answerA, answerB, answerC, answerD, resumeCount)

struct CheckIncentivePlayCount {
    int A = 0;
    int B = 0;
    int C = 0;
    int all = 0;
};
VELQ_JSON_FIELDS(CheckIncentivePlayCount, A, B, C, all)

struct CheckIncentive {
    std::vector<std::string> incentiveAvailable;
    // Without this key there are no counts at all; with it, a count missing inside the object
    // reads as 0.
    std::optional<CheckIncentivePlayCount> playCount;
};
VELQ_JSON_FIELDS(CheckIncentive, incentiveAvailable, playCount)

}  // namespace ServerRecords
