// The local game server as a program, for playing, staff and tests:
//   velq_server [--port N] [--state FILE] [--content DIR] [--https] [--fixture NAME] [--dev-store DIR]
//               [--max-body-bytes N] [--request-seconds N]
// --dev-store also serves the staff tools' development scripts under "dev/",
// their records kept in DIR. Prints its base address on one line of standard output once it listens,
// and stops on SIGINT or SIGTERM.
#include <malloc.h>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/DevServer.h"
#include "testing/fakeserver/DevSync.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/ProtoServer.h"
#include "testing/fakeserver/SelfSignedCert.h"
#include "testing/fakeserver/StateStore.h"

namespace {

using velq::testing::FakeGameServer;
using velq::testing::Model;

struct Options {
    int port = 0;
    std::string state;
    std::string content;
    std::string fixture = "demo";
    std::string devStore;
    bool https = false;
    size_t maxBodyBytes = FakeGameServer::kDefaultMaxBodyBytes;
    int requestSeconds = 15;
};

bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(text);
    return port <= 65535;
}

// A whole number from 1 to max.
template <typename T>
bool ParseCount(const std::string& text, T max, T& out) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long value = std::stoull(text);
    if (value == 0 || value > static_cast<unsigned long long>(max)) return false;
    out = static_cast<T>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--https") {
            o.https = true;
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], o.port)) return false;
        } else if (arg == "--state" && hasValue) {
            o.state = argv[++i];
        } else if (arg == "--content" && hasValue) {
            o.content = argv[++i];
        } else if (arg == "--fixture" && hasValue) {
            o.fixture = argv[++i];
        } else if (arg == "--dev-store" && hasValue) {
            o.devStore = argv[++i];
        } else if (arg == "--max-body-bytes" && hasValue) {
            if (!ParseCount<size_t>(argv[++i], size_t{1} << 40, o.maxBodyBytes)) return false;
        } else if (arg == "--request-seconds" && hasValue) {
            if (!ParseCount<int>(argv[++i], 3600, o.requestSeconds)) return false;
        } else {
            return false;
        }
    }
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "velq_server: %s\n", message.c_str());
    return 1;
}

// Serves until SIGINT or SIGTERM; the signals were blocked before any thread started.
void WaitForStop(const sigset_t& stopSignals) {
    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
}

int Run(const Options& o) {
    Model model = Model::FromFixture(o.fixture);
    std::string error;
    if (!o.content.empty() && !velq::testing::UseContentPack(o.content, model, error)) return Fail(error);
    std::unique_ptr<velq::testing::StateStore> store;
    if (!o.state.empty()) {
        store = velq::testing::StateStore::Open(o.state, error);
        // A new store starts from the seed, written at once.
        if (!store || !store->LoadInto(model, error) || !store->Save(model, error)) return Fail(error);
    }

    FakeGameServer server(std::move(model));
    server.SetMaxBodyBytes(o.maxBodyBytes);
    server.SetRequestReadSeconds(o.requestSeconds);
    if (store) velq::testing::KeepStateIn(server, *store);
    if (!o.devStore.empty() && !velq::testing::InstallDevServer(server, o.devStore))
        return Fail("cannot make the development store " + o.devStore);
    if (!o.devStore.empty() &&
        !(velq::testing::InstallDevSync(server, o.devStore) && velq::testing::InstallProtoServer(server)))
        return Fail("cannot make the resource store in " + o.devStore);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string certFolder;
    bool started = false;
    if (o.https) {
        certFolder = engine::Paths::MakeTempFolder("velq-server-cert");
        auto cert = velq::testing::MakeSelfSignedCert(certFolder);
        if (!cert) return Fail("cannot make a certificate in " + certFolder);
        // The client trusts this file as its certificate authority.
        std::fprintf(stderr, "velq_server: certificate %s\n", cert->certFile.c_str());
        started = server.StartHttps(cert->certFile, cert->keyFile, o.port);
    } else {
        started = server.Start(o.port);
    }
    if (!started) {
        if (!certFolder.empty()) engine::Files::RemoveAll(certFolder);
        return Fail("cannot listen on 127.0.0.1:" + std::to_string(o.port));
    }
    std::printf("%s\n", server.baseUrl().c_str());
    std::fflush(stdout);

    WaitForStop(stopSignals);
    server.Stop();
    if (!certFolder.empty()) engine::Files::RemoveAll(certFolder);
    return 0;
}

// Large request bodies come and go on many workers: each in its own mapping,
// given back when freed, and few arenas to keep smaller leftovers in.
void BoundAllocator() {
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
    BoundAllocator();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--port N] [--state FILE] [--content DIR] [--https] [--fixture NAME] [--dev-store DIR]\n"
            "          [--max-body-bytes N] [--request-seconds N]\n"
            "  --port 0 (the default) picks a free port; the base address is printed when ready\n"
            "  a request body over --max-body-bytes (default 32 MiB) is refused with 413; a request\n"
            "  not read whole within --request-seconds (default 15) of connecting is cut off\n",
            argv[0]);
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
