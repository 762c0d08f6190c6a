#include "testing/fakeserver/RequestGuard.h"

#include <algorithm>

namespace velq::testing {

namespace {

constexpr const char* kAnswers = "keptAnswers";

}  // namespace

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

std::optional<Reply> KeptAnswer(const nlohmann::json& player, const std::string& requestId, const std::string& path) {
    const auto answers = player.find(kAnswers);
    if (answers == player.end() || !answers->is_array()) return std::nullopt;
    for (const auto& a : *answers) {
        if (a.value("id", "") != requestId || a.value("path", "") != path) continue;
        return Reply{a.value("status", 200), a.value("body", ""), a.value("type", "application/json")};
    }
    return std::nullopt;
}

void KeepAnswer(nlohmann::json& player, const std::string& requestId, const std::string& path, const Reply& reply) {
    if (!IsUtf8(reply.body)) return;  // the state is JSON text
    nlohmann::json& answers = player[kAnswers];
    if (!answers.is_array()) answers = nlohmann::json::array();
    answers.push_back({{"id", requestId},
                       {"path", path},
                       {"status", reply.status},
                       {"body", reply.body},
                       {"type", reply.contentType}});
    while (answers.size() > kKeptAnswers) answers.erase(answers.begin());
}

}  // namespace velq::testing
