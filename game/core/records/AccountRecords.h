/*
 * Holds plain value structs for account, story progress, version and asset data, each followed by
 * a field list that ties its members to JSON keys. A new member has to go into both the struct and
 * its list. Small records come before the ones that nest them, so the element type and its list
 * are already known. An optional number stays empty when no usable value came, while a plain int
 * falls back to 0 and looks the same as a sent 0.
 */
#pragma once
// Server records of the account, its sign-in and take-over, the version check and the content
// lists.
// Fields are named exactly as the JSON keys; absent, null or mistyped values keep
// the defaults when read.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace ServerRecords {

struct APIError {
    std::string errors;
    // Check that it holds a value before reading it, since an error without a usable hour leaves
    // it empty.
    std::optional<int> hour;
};
VELQ_JSON_FIELDS(APIError, errors, hour)

struct Register {
    // Zero covers both a missing ID and a sent 0; TransferDo and NameSave use an optional ID,
    // which keeps the two apart.
    int userID = 0;
    std::string userToken;
    std::string transferCode;
};
VELQ_JSON_FIELDS(Register, userID, userToken, transferCode)

struct TransferDo {
    std::optional<int> userID;
    std::string userToken;
    std::string transferCode;
};
VELQ_JSON_FIELDS(TransferDo, userID, userToken, transferCode)

struct NameSave {
    std::optional<int> userID;
    std::string firstName;
    std::string lastName;
};
VELQ_JSON_FIELDS(NameSave, userID, firstName, lastName)

struct NextScenarios {
    std::string scenarioID;
    std::optional<int> requiredTicket;
    // Each route has its own pair of requirements. An empty one is not a requirement of 0: a key
    // sent as 0 gives 0, a key left out gives no value.
    std::optional<int> route1RequiredMissionPoint;
    std::optional<int> route1RequiredStoryPoint;
    std::optional<int> route2RequiredMissionPoint;
    std::optional<int> route2RequiredStoryPoint;
    std::optional<int> stage;
    std::optional<int> story;
};
VELQ_JSON_FIELDS(NextScenarios, scenarioID, requiredTicket, route1RequiredMissionPoint, route1RequiredStoryPoint,
                 route2RequiredMissionPoint, route2RequiredStoryPoint, stage, story)

struct ScenarioStatus {
    std::string storyID;
    std::string currentScenarioID;
    std::optional<int> stage;
    std::optional<int> story;
    std::optional<int> currentStoryPoint;
    std::optional<int> currentMissionPoint;
    std::vector<NextScenarios> nextScenarios;
};
VELQ_JSON_FIELDS(ScenarioStatus, storyID, currentScenarioID, stage, story, currentStoryPoint, currentMissionPoint,
                 nextScenarios)

struct UserStatus {
    std::optional<int> userID;
    std::string userCreatedAt;
    std::string firstName;
    std::string lastName;
    std::optional<int> point;
    std::string birthday;
    std::optional<int> coin;
    std::optional<int> coinFragments;
    std::string platform;
    std::vector<ScenarioStatus> scenarioStatus;
};
VELQ_JSON_FIELDS(UserStatus, userID, userCreatedAt, firstName, lastName, point, birthday, coin, coinFragments, platform,
                 scenarioStatus)

struct StatusCurrentGetMainStatus {
    std::string storyID;
    int currentMissionPoint = 0;
    int currentStoryPoint = 0;
    std::string currentScenarioID;
    // Bare IDs, whereas ScenarioStatus::nextScenarios holds whole objects with their requirements,
    // so the two lists can't be swapped.
    std::vector<std::string> nextScenarioIDs;
    int status = 0;
};
VELQ_JSON_FIELDS(StatusCurrentGetMainStatus, storyID, currentMissionPoint, currentStoryPoint, currentScenarioID,
                 nextScenarioIDs, status)

// The same fields on the wire as StatusCurrentGetMainStatus.
using StatusCurrentGetEventStatus = StatusCurrentGetMainStatus;

struct StatusCurrentGet {
    // The two parts are filled separately, so test each one before use, even when the other is
    // present.
    std::optional<StatusCurrentGetMainStatus> mainStatus;
    std::optional<StatusCurrentGetEventStatus> eventStatus;
};
VELQ_JSON_FIELDS(StatusCurrentGet, mainStatus, eventStatus)

struct AppVersion {
    std::string platform;
    std::string version;
};
VELQ_JSON_FIELDS(AppVersion, platform, version)

struct AppVersions {
    std::vector<AppVersion> versions;
};
VELQ_JSON_FIELDS(AppVersions, versions)

struct Assets {
    std::string assetID;
    std::string lang;
    std::string fileURL;
    long long fileSize = 0;  // 64-bit: content files may pass 2 GiB
};
VELQ_JSON_FIELDS(Assets, assetID, lang, fileURL, fileSize)

struct AssetGet {
    std::string timestamp;
    std::vector<Assets> assets;
};
VELQ_JSON_FIELDS(AssetGet, timestamp, assets)

struct AssetBundleInfo {
    std::string fileName;
    std::string category;
};
VELQ_JSON_FIELDS(AssetBundleInfo, fileName, category)

struct AssetBundleList {
    std::vector<AssetBundleInfo> list;
};
VELQ_JSON_FIELDS(AssetBundleList, list)

struct TimeGetData {
    std::string date;
    // The underscore belongs to the JSON key, so renaming the member would stop it from matching.
    std::optional<int> timezone_type;
    std::string timezone;
};
VELQ_JSON_FIELDS(TimeGetData, date, timezone_type, timezone)

struct TimeGet {
    // Two levels can be empty here: first the object, then timezone_type inside it.
    std::optional<TimeGetData> time;
};
VELQ_JSON_FIELDS(TimeGet, time)

}  // namespace ServerRecords
