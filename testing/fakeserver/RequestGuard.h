#pragma once
// What the fake game server checks and keeps around each call: text that is
// not UTF-8 is refused before any route sees it, and the answer of a call
// that carries a request id ("X-REQUEST-ID") is kept with the player, so that
// a resend of that call gets the same answer and is never applied twice. A
// kept answer is bound to the request that earned it (its path, id and a
// digest of its whole form): the same id with another request is refused.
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

// SHA-256 of the call's path and id; of those and its whole form (the body
// when it is not a form). "" without a request id.
std::string RequestIdKey(const Call& call);
std::string RequestDigest(const Call& call);
// The answer to the same id sent with another path's or form's request.
Reply ReusedIdRefusal(const Call& call);

// The answer kept for the call's id and path, if any: the 409 refusal when
// that id came with another form.
std::optional<Reply> KeptAnswer(const nlohmann::json& player, const Call& call);
// Keeps the answer; the oldest go once a player has kKeptAnswers of them.
void KeepAnswer(nlohmann::json& player, const Call& call, const Reply& reply);
inline constexpr size_t kKeptAnswers = 64;
// Where a player keeps them, oldest first, each with its "id" and "path".
inline constexpr const char* kKeptAnswersKey = "keptAnswers";

}  // namespace velq::testing
