// Calls a second the local server answers with its state in a file, at 20,
// 200 and 2000 players: the game's ordinary calls (status, presents, notices,
// gacha, a stamina purchase, event) from 16 clients at once, each call as a
// random player; then the accounts' calls: registers and transfers (each
// after its password).
//   server_calls [seconds per size, default 3] [clients, default 16]
//
// Registers and transfers, before -> after a transfer's password check left
// the exclusive lock and account requests and transfer codes got an index
// (one run each; load 4-6 before, about 20 after):
//     20 players  585 ->   982 calls/s
//    200 players  613 ->   961 calls/s
//   2000 players  495 ->   898 calls/s (85% -> 91% of the rate at 20)
//
// With the stamina purchase as the paying call (every call answered 200 at
// every size; the box draw made the 20-player run mostly refusals), 5 s a
// size, two runs, load 6-10 (the bench's own threads included):
//   ordinary calls  20 / 200 / 2000 players   7,807 /  9,845 / 12,188 calls/s
//                                            14,296 / 16,242 / 14,429
//   registers and transfers                     742 /    757 /    753
//                                               766 /    761 /    756
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/StateStore.h"

namespace {

using velq::testing::FakeGameServer;
using velq::testing::Model;
using velq::testing::StateStore;

struct Load {
    const char* path;
    httplib::Params form;
    bool requestId;
};

const std::vector<Load>& Calls() {
    static const std::vector<Load> calls = {
        {"user/status", {}, false},
        {"user/present/get", {}, false},
        {"info/get", {}, false},
        {"user/gacha/get", {}, false},
        // A paying call that never runs out: a box gacha empties after five
        // draws, so with few players nearly every draw was a refusal that
        // writes nothing, and the sizes measured different work.
        {"user/stamina/add", {{"usePoint", "1"}}, true},
        {"event/status", {}, false},
    };
    return calls;
}

struct Result {
    double callsPerSecond = 0;
    uint64_t refused = 0;
};

// A player a client moves from device to device: what it signs in with.
struct Account {
    std::string token;
    std::string code;
};

using Post =
    std::function<bool(const char* path, httplib::Headers headers, httplib::Params form, nlohmann::json* reply)>;

// One of the game's ordinary calls as a random player.
bool OrdinaryCall(std::mt19937& rng, std::vector<Account>& accounts, std::atomic<uint64_t>& ids, const Post& post) {
    const Load& load = Calls()[rng() % Calls().size()];
    httplib::Headers headers{{"X-USER-TOKEN", accounts[rng() % accounts.size()].token}};
    if (load.requestId) headers.emplace("X-REQUEST-ID", "bench-" + std::to_string(++ids));
    return post(load.path, headers, load.form, nullptr);
}

// A register, or a transfer of one of the client's own players (its
// password first, as the game sets it before each move).
bool AccountCall(std::mt19937& rng, std::vector<Account>& accounts, std::atomic<uint64_t>& ids, const Post& post) {
    const std::string id = "bench-" + std::to_string(++ids);
    if (rng() % 2 == 0)
        return post("user/register", {{"X-REQUEST-ID", id}}, {{"deviceID", id}, {"platform", "android"}}, nullptr);
    Account& account = accounts[rng() % accounts.size()];
    if (!post("transfer/password/save", {{"X-USER-TOKEN", account.token}}, {{"password", "bench-pass"}}, nullptr))
        return false;
    nlohmann::json moved;
    if (!post("transfer/do", {{"X-REQUEST-ID", id}},
              {{"transferCode", account.code}, {"password", "bench-pass"}, {"platform", "android"}}, &moved))
        return false;
    account = {moved.value("userToken", ""), moved.value("transferCode", "")};
    return true;
}

using Step = bool (*)(std::mt19937&, std::vector<Account>&, std::atomic<uint64_t>&, const Post&);

Result Run(int players, double seconds, int clients, Step step) {
    Model model = Model::FromFixture("demo");
    // Each client's own players, so that no two move one player at once.
    std::vector<std::vector<Account>> owned(static_cast<size_t>(clients));
    for (int i = 0; i < players; ++i) {
        auto& p = model.RegisterPlayer("bench" + std::to_string(i), "android");
        p["status"]["coin"] = 1000000;
        owned[static_cast<size_t>(i % clients)].push_back(
            {p["userToken"].get<std::string>(), p["transferCode"].get<std::string>()});
    }
    const std::string folder = engine::Paths::MakeTempFolder("velq-bench-server");
    std::string error;
    auto store = StateStore::Open(folder + "/state.sqlite", error);
    if (!store || !store->LoadInto(model, error) || !store->Save(model, error)) {
        std::fprintf(stderr, "store: %s\n", error.c_str());
        std::exit(1);
    }
    FakeGameServer server(std::move(model));
    velq::testing::KeepStateIn(server, *store);
    if (!server.Start()) std::exit(1);

    std::atomic<uint64_t> done{0}, refused{0}, ids{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 rng(static_cast<unsigned>(c) * 7919u + 1);
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(30, 0);
            const Post post =
                [&](const char* path, httplib::Headers headers, httplib::Params form, nlohmann::json* reply) {
                form.emplace("lang", "ja");
                auto res = client.Post(("/" + std::string(path)).c_str(), headers, form);
                if (stop) return false;
                ++done;
                if (!res || res->status != 200) {
                    ++refused;
                    return false;
                }
                if (reply) *reply = nlohmann::json::parse(res->body, nullptr, false);
                return true;
            };
            std::vector<Account>& mine = owned[static_cast<size_t>(c)];
            // With fewer players than clients, a client without any only registers.
            std::vector<Account> none = {{"", ""}};
            while (!stop) step(rng, mine.empty() ? none : mine, ids, post);
        });
    }
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const uint64_t calls = done;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    stop = true;
    for (auto& t : threads) t.join();
    server.Stop();
    store.reset();
    engine::Files::RemoveAll(folder);
    return {static_cast<double>(calls) / took, refused.load()};
}

// The machine's load over the last minute: the rate means little on a busy machine.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string minute;
    return in >> minute ? minute : "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int clients = argc > 2 ? std::max(1, std::atoi(argv[2])) : 16;
    const struct {
        const char* name;
        Step step;
    } mixes[] = {{"ordinary calls", OrdinaryCall}, {"registers and transfers", AccountCall}};
    for (const auto& mix : mixes) {
        std::printf("%s:\n", mix.name);
        double at20 = 0;
        for (int players : {20, 200, 2000}) {
            const Result r = Run(players, seconds > 0 ? seconds : 3.0, clients, mix.step);
            if (players == 20) at20 = r.callsPerSecond;
            std::printf("%5d players: %8.0f calls/s (%.0f%% of the rate at 20; %llu not 200; load %s)\n", players,
                        r.callsPerSecond, at20 > 0 ? 100.0 * r.callsPerSecond / at20 : 0.0,
                        static_cast<unsigned long long>(r.refused), LoadAverage().c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
