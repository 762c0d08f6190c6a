/*
 * Guards calls with UTF-8 checks and a small per-player store of answers that makes resends
 * repeatable. KeepAnswer appends an answer with the request's id, path and digest to the player's
 * JSON; KeptAnswer later finds it by id and path and compares the digest, giving back the stored
 * reply or a 409. The digests hash length-prefixed fields built by Put. The functions hold no
 * state of their own: what is kept lives in the player object passed in.
 */
#include "testing/fakeserver/RequestGuard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "testing/fakeserver/PasswordHash.h"

namespace velq::testing {

// dump throws type_error on bytes that are not valid UTF-8, so serializing the text serves as the
// check.
bool IsUtf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::optional<std::string> NotUtf8Part(const Call& call) {
    if (!IsUtf8(call.path)) return "the path";
    if (!IsUtf8(call.token)) return "the token";
    // A name is put in the result only once it has passed the check itself, so the returned text
    // can be logged.
    for (const auto& [name, value] : call.query)
        if (!IsUtf8(name) || !IsUtf8(value)) return IsUtf8(name) ? "query field " + name : "a query field name";
    for (const auto& field : call.form) {
        const std::string& name = field.first;
        const std::string& value = field.second;
        // An uploaded file (a multipart part with a file name) is bytes, not text.
        const bool file = std::any_of(call.parts.begin(), call.parts.end(),
                                      [&](const Call::Part& p) { return p.name == name && !p.fileName.empty(); });
        if (!IsUtf8(name)) return "a form field name";
        if (!file && !IsUtf8(value)) return "form field " + name;
    }
    return std::nullopt;
}

bool HandsOutToken(std::string_view path) { return path == "user/register" || path == "transfer/do"; }

namespace {

// Each part with its length, so no two forms read alike.
void Put(std::string& out, const std::string& part) {
    // "ab" then "c" gives "2:ab1:c", while "a" then "bc" gives "1:a2:bc"; without the lengths both
    // would read "abc".
    out += std::to_string(part.size());
    out += ':';
    out += part;
}

// Just the start is compared, since a charset or boundary may follow the media type.
bool IsForm(const Call& call) {
    return call.contentType.rfind("application/x-www-form-urlencoded", 0) == 0 ||
           call.contentType.rfind("multipart/form-data", 0) == 0;
}

}  // namespace

std::string RequestIdKey(const Call& call) {
    if (call.requestId.empty()) return {};
    std::string text;
    Put(text, call.path);
    Put(text, call.requestId);
    return Sha256Hex(text);
}

std::string RequestDigest(const Call& call) {
    if (call.requestId.empty()) return {};
    std::string text;
    Put(text, call.path);
    Put(text, call.requestId);
    // A multipart body's boundary changes between resends; its fields do not.
    if (IsForm(call)) {
        for (const auto& [name, value] : call.form) {
            Put(text, name);
            Put(text, value);
        }
    } else {
        Put(text, call.body);
    }
    return Sha256Hex(text);
}

Reply ReusedIdRefusal(const Call& call) {
    engine::Log::Error("game server: 409 for " + call.path + ": a request id came again with another request");
    return Reply::Error(409, "request id reused with another request");
}

std::optional<Reply> KeptAnswer(const nlohmann::json& player, const Call& call) {
    const auto answers = player.find(kKeptAnswersKey);
    if (answers == player.end() || !answers->is_array()) return std::nullopt;
    // Read in place: a player keeps up to kKeptAnswers of them.
    const auto is = [](const nlohmann::json& a, const char* key, const std::string& value) {
        const auto it = a.find(key);
        return it != a.end() && it->is_string() && it->get_ref<const std::string&>() == value;
    };
    for (const auto& a : *answers) {
        // Both must match: the same id on another path is passed over here, not refused.
        if (!a.is_object() || !is(a, "id", call.requestId) || !is(a, "path", call.path)) continue;
        // Answers kept before they carried a digest stay what they were.
        if (a.contains("digest") && a.value("digest", "") != RequestDigest(call)) return ReusedIdRefusal(call);
        return Reply{a.value("status", 200), a.value("body", ""), a.value("type", "application/json")};
    }
    return std::nullopt;
}

void KeepAnswer(nlohmann::json& player, const Call& call, const Reply& reply) {
    if (!IsUtf8(reply.body)) return;  // the state is JSON text
    // A missing key is created as null here and turned into an array next.
    nlohmann::json& answers = player[kKeptAnswersKey];
    if (!answers.is_array()) answers = nlohmann::json::array();
    // Added without looking for an earlier entry of the same id; KeptAnswer returns the first
    // match, so the older one would win.
    answers.push_back({{"id", call.requestId},
                       {"path", call.path},
                       {"digest", RequestDigest(call)},
                       {"status", reply.status},
                       {"body", reply.body},
                       {"type", reply.contentType}});
    while (answers.size() > kKeptAnswers) answers.erase(answers.begin());
}

}  // namespace velq::testing
