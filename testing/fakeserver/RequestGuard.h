#pragma once
// What the fake game server checks and keeps around each call: text that is
// not UTF-8 is refused before any route sees it, and the answer of a call
// that carries a request id ("X-REQUEST-ID") is kept with the player, so that
// a resend of that call gets the same answer and is never applied twice.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

inline constexpr const char* kRequestIdHeader = "X-REQUEST-ID";

bool IsUtf8(std::string_view text);
// The first of the path, the token, the query and the form (names and
// values; uploaded files excepted) that is not UTF-8, named for the log;
// nullopt when all are.
std::optional<std::string> NotUtf8Part(const Call& call);

// Calls whose reply holds an account's token: never kept as answers.
bool HandsOutToken(std::string_view path);

// The answer kept for this id and path, if any.
std::optional<Reply> KeptAnswer(const nlohmann::json& player, const std::string& requestId, const std::string& path);
// Keeps the answer; the oldest go once a player has kKeptAnswers of them.
void KeepAnswer(nlohmann::json& player, const std::string& requestId, const std::string& path, const Reply& reply);
inline constexpr size_t kKeptAnswers = 64;

}  // namespace velq::testing
