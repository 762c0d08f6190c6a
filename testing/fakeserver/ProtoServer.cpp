/*
 * Registers the route cake/Gacha under the proto prefix; its handler checks the posted JSON, takes
 * card ids in turn from a shared cycle and wraps them in the envelope. The route's lambda holds
 * the cycle by shared_ptr, so it outlives InstallProtoServer, and the cycle's mutex keeps
 * concurrent draws from taking the same position.
 */
#include "testing/fakeserver/ProtoServer.h"

#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

namespace velq::testing {

namespace {

constexpr int kMaxTimes = 100;

Reply Envelope(int returnCode, const nlohmann::json& data) {
    // Null data becomes an empty string here, not the text "null".
    return Reply::Json({{"returnCode", returnCode},
                        {"errorMessage", 0},
                        {"errorDetail", 0},
                        {"data", data.is_null() ? "" : data.dump()}});
}

struct Cycle {
    std::mutex mutex;
    std::vector<int> cards;
    size_t next = 0;
};

Reply Gacha(Cycle& cycle, const Call& call) {
    const auto body = nlohmann::json::parse(call.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("times") || !body["times"].is_number_integer())
        return Reply{400, "not a draw request", "text/plain"};
    const int times = body["times"].get<int>();
    if (times < 0 || times > kMaxTimes) return Reply{400, "times out of range", "text/plain"};
    nlohmann::json output = nlohmann::json::array();
    std::lock_guard lock(cycle.mutex);
    for (int i = 0; i < times && !cycle.cards.empty(); ++i) {
        // The counter keeps growing and the remainder wraps it: with six cards and next at 5, two
        // draws give the last card, then the first.
        output.push_back({{"chara_card_id", cycle.cards[cycle.next % cycle.cards.size()]}});
        ++cycle.next;
    }
    return Envelope(0, {{"output", output}});
}

}  // namespace

bool InstallProtoServer(FakeGameServer& server, std::vector<int> cards) {
    auto cycle = std::make_shared<Cycle>();
    cycle->cards = std::move(cards);
    server.Route(std::string(kProtoPrefix) + "cake/Gacha",
                 [cycle](const Call& call, Model&) { return Gacha(*cycle, call); });
    return true;
}

}  // namespace velq::testing
