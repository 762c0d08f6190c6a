// The redirect and trickle faults, seen from a plain HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {
namespace {

// Each test arms a fault for the next call to one path, makes that call and checks the raw reply.
// SetUp starts the server before it builds the client, since the client needs the server's port.
// Server and client are new for each test, so no armed fault carries over.
class FakeServerFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        ASSERT_TRUE(server.Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        client->set_read_timeout(20, 0);
    }
    FakeGameServer server{Model::FromFixture("mid_story")};
    std::unique_ptr<httplib::Client> client;
};

TEST_F(FakeServerFaultTest, RedirectAnswersWithTheStatusAndTheAddressOnce) {
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.FailNext(Fault::Redirect("https://elsewhere.example/steal", status), 1, "user/status");
        auto res = client->Post("/user/status", httplib::Params{{"lang", "ja"}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status);
        EXPECT_EQ(res->get_header_value("Location"), "https://elsewhere.example/steal");
    }
    server.AddFile("a.bin", "A");
    server.FailNext(Fault::Redirect("/files/b.bin"), 1, "files/a.bin");
    auto file = client->Get("/files/a.bin");
    ASSERT_TRUE(file);
    // No status was given here, so 302 is the default of Fault::Redirect.
    EXPECT_EQ(file->status, 302);
    // The fault was armed for one call, so the second get reaches the stored file.
    EXPECT_EQ(client->Get("/files/a.bin")->body, "A");
}

TEST_F(FakeServerFaultTest, TrickleSendsTheRealReplyOneByteAtATime) {
    server.AddFile("t.bin", "0123456789");
    server.FailNext(Fault::Trickle(0.05), 1, "files/t.bin");
    std::vector<size_t> pieces;
    const auto start = std::chrono::steady_clock::now();
    auto res = client->Get("/files/t.bin", [&](const char*, size_t n) {
        pieces.push_back(n);
        return true;
    });
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(pieces, std::vector<size_t>(10, 1u));
    // Ten bytes at 0.05 s make about 500 ms, or 450 ms with pauses only between bytes; 400 ms
    // leaves room for either.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

}  // namespace
}  // namespace velq::testing
