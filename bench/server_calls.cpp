// Calls a second the local server answers with its state in a file, at 20,
// 200 and 2000 players: the game's ordinary calls (status, presents, notices,
// gacha, event) from 16 clients at once, each call as a random player.
//   server_calls [seconds per size, default 3] [clients, default 16]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
        {"user/gacha/play", {{"gachaID", "demo_box_harbour"}}, true},
        {"event/status", {}, false},
    };
    return calls;
}

struct Result {
    double callsPerSecond = 0;
    uint64_t refused = 0;
};

Result Run(int players, double seconds, int clients) {
    Model model = Model::FromFixture("demo");
    std::vector<std::string> tokens;
    for (int i = 0; i < players; ++i) {
        auto& p = model.RegisterPlayer("bench" + std::to_string(i), "android");
        p["status"]["coin"] = 1000000;
        tokens.push_back(p["userToken"].get<std::string>());
    }
    const std::string folder = engine::Paths::MakeTempFolder("velq-bench-server");
    std::string error;
    auto store = StateStore::Open(folder + "/state.sqlite", error);
    if (!store || !store->LoadInto(model, error) || !store->Save(model, error)) {
        std::fprintf(stderr, "store: %s\n", error.c_str());
        std::exit(1);
    }
    FakeGameServer server(std::move(model));
    server.PersistWith([&store](const Model& m, std::string& why) { return store->Save(m, why); },
                       [&store](const nlohmann::json& p, std::string& why) { return store->SavePlayer(p, why); },
                       [&store](int64_t id, nlohmann::json& p) { return store->RestorePlayer(id, p); });
    if (!server.Start()) std::exit(1);

    std::atomic<uint64_t> done{0}, refused{0}, ids{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 rng(static_cast<unsigned>(c) * 7919u + 1);
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(30, 0);
            while (!stop) {
                const Load& load = Calls()[rng() % Calls().size()];
                httplib::Headers headers{{"X-USER-TOKEN", tokens[rng() % tokens.size()]}};
                if (load.requestId) headers.emplace("X-REQUEST-ID", "bench-" + std::to_string(++ids));
                httplib::Params form = load.form;
                form.emplace("lang", "ja");
                auto res = client.Post(("/" + std::string(load.path)).c_str(), headers, form);
                if (stop) break;
                ++done;
                if (!res || res->status != 200) ++refused;
            }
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
    double at20 = 0;
    for (int players : {20, 200, 2000}) {
        const Result r = Run(players, seconds > 0 ? seconds : 3.0, clients);
        if (players == 20) at20 = r.callsPerSecond;
        std::printf("%5d players: %8.0f calls/s (%.0f%% of the rate at 20; %llu not 200; load %s)\n", players,
                    r.callsPerSecond, at20 > 0 ? 100.0 * r.callsPerSecond / at20 : 0.0,
                    static_cast<unsigned long long>(r.refused), LoadAverage().c_str());
        std::fflush(stdout);
    }
    return 0;
}
