#pragma once
// A content folder made at build time (cmake/DemoContent.cmake): the files the
// server lists in "asset/get" and serves under files/, and its index
// "content.json":
//   { "timestamp": "...",
//     "assets": [{"assetID": "bg_stage_android", "lang": "all", "file": "android/bg_stage_android",
//                 "fileSize": 1234, "sha256": "<hex>"}, ...] }
// Scripts under "scripts/" are the plain (Japanese) texts; "scripts/<code>/" holds
// another language's version of the same file.
#include <initializer_list>
#include <string>
#include <utility>

#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/Model.h"

namespace velq::testing {

// Checks every listed file against its size and hash, then makes the model
// list and serve the folder. False with the reason, leaving the model alone.
// A record's versions by language: {"text": "plain", "byLanguage": {"en": {"text": "English"}}}.
// A reply shows the members of the player's language over the plain ones; a language
// without a version gets the plain record, like a language-free file.
inline constexpr const char* kLanguageVersions = "byLanguage";

// Two lower-case letters, like "en".
bool IsLanguageCode(const std::string& code);

// Puts the version of lang over every record in value that has versions, and drops them.
void ApplyLanguage(nlohmann::json& value, const std::string& lang);
void ApplyLanguage(Reply& reply, const std::string& lang);

// Drops key from every language version of record: a script file read for it stands for all.
void DropLanguageVersions(nlohmann::json& record, const std::string& key);

// A record made from members of another keeps their versions: for each (from key, to key),
// every language version of `from` that has the first gives `to` the same text under the second.
void CarryLanguageVersions(const nlohmann::json& from, nlohmann::json& to,
                           std::initializer_list<std::pair<const char*, const char*>> keys);

bool UseContentPack(const std::string& folder, Model& model, std::string& error);

}  // namespace velq::testing
