// The fake game server as a program, for the demo and manual runs:
//   fakeserver_main [--port N] [--fixture new_player] [--files DIR]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "testing/fakeserver/FakeGameServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string fixture = "new_player";
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--fixture" && hasValue) {
            fixture = argv[++i];
        } else if (arg == "--files" && hasValue) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--fixture NAME] [--files DIR]\n", argv[0]);
            return 2;
        }
    }
    try {
        velq::testing::Model model = velq::testing::Model::FromFixture(fixture);
        if (!folder.empty()) model.ServeFolder(folder);
        velq::testing::FakeGameServer server(std::move(model));
        if (!server.Start(port)) {
            std::fprintf(stderr, "fake server: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("listening on %s\n", server.baseUrl().c_str());
        std::fflush(stdout);
        while (!stopRequested) {
            struct timespec ts {
                0, 100 * 1000 * 1000
            };
            nanosleep(&ts, nullptr);
        }
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
