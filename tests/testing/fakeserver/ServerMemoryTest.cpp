// The stand-alone server gives back what large requests took: many 2 MB
// posts at once leave it little bigger than it was (a memory bound, read
// from the process's resident size, not a timing).
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/ServerProcess.h"

namespace velq::testing {
namespace {

using server_test::ServerProcess;

// A sanitizer's allocator keeps freed blocks in quarantine on purpose, so
// the resident size says nothing about the server's own allocator there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif
#else
constexpr bool kSanitizedAllocator = false;
#endif

// The process's resident size in bytes, 0 when unknown.
size_t ResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

TEST(ServerMemoryTest, FiftyPostsOfTwoMegabytesLeaveTheServerAtMost64MbBigger) {
    if (kSanitizedAllocator) GTEST_SKIP() << "the sanitizer's allocator quarantines freed memory";
    const std::string folder = engine::Paths::MakeTempFolder("server-memory");
    ServerProcess server;
    ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--state", folder + "/state.sqlite"}));
    const std::string address = server.ReadLine();
    ASSERT_FALSE(address.empty()) << server.Errors();
    const int port = std::atoi(address.c_str() + address.rfind(':') + 1);
    const std::string token = server_test::ServerClient(port).Register();
    ASSERT_FALSE(token.empty());

    // JSON, as the game's larger posts are (the form reader refuses long forms itself).
    const std::string body = "{\"pad\": \"" + std::string(2u << 20, 'x') + "\"}";
    auto post = [&](int count) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        int ok = 0;
        for (int i = 0; i < count; ++i) {
            auto res = client.Post("/user/status", {{"X-USER-TOKEN", token}}, body, "application/json");
            ok += res && res->status == 200;
        }
        return ok;
    };
    ASSERT_EQ(post(1), 1);  // the first large request's one-time costs
    const size_t before = ResidentBytes(server.pid());
    ASSERT_GT(before, 0u);

    // Ten at once, so that the requests spread over the workers.
    std::vector<std::thread> senders;
    std::vector<int> ok(10, 0);
    for (int t = 0; t < 10; ++t) senders.emplace_back([&, t] { ok[t] = post(5); });
    for (auto& s : senders) s.join();
    int answered = 0;
    for (int n : ok) answered += n;
    EXPECT_EQ(answered, 50);

    const size_t after = ResidentBytes(server.pid());
    EXPECT_LE(after, before + (64u << 20)) << "grew by " << (after - before) / (1 << 20) << " MB";
    EXPECT_EQ(server.Stop(), 0);
    engine::Files::RemoveAll(folder);
}

}  // namespace
}  // namespace velq::testing
