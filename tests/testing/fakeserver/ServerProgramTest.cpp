// velq_server as a program: the address line, a clean stop on a signal, the
// state file carried over to the next start, refusals that leave files alone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/ServerProcess.h"

namespace {

using server_test::ServerClient;
using server_test::ServerProcess;

// These tests run velq_server, and the script that launches it, as child processes and judge them
// from outside: by the lines they print, their exit codes and the files they leave. Most follow
// one path: start the program, read the address from its first output line, take the port from it,
// make calls, then stop it and check the exit. The fixture gives each of its tests a temporary
// folder, and a state file placed there is what one run hands to the next.
int PortOf(const std::string& address) {
    // "http://127.0.0.1:<port>/"
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
}

class ServerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::Paths::MakeTempFolder("server-program");
        // Only a path so far; the file appears when a server or a test writes it.
        state = folder + "/state.sqlite";
    }
    void TearDown() override { engine::Files::RemoveAll(folder); }

    std::string folder, state;
};

TEST_F(ServerProgramTest, PrintsItsAddressServesAndStopsCleanlyOnEitherSignal) {
    // Both rounds use the same state path, so the second server starts on what the first one left.
    for (int signal : {SIGTERM, SIGINT}) {
        ServerProcess server;
        ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--port", "0", "--state", state}));
        const std::string address = server.ReadLine();
        ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address << server.Errors();
        ASSERT_EQ(address.back(), '/');
        ServerClient client(PortOf(address));
        EXPECT_FALSE(client.Register().empty());
        // Stop returns -1 for a process killed by the signal, so 0 means the server caught it and
        // exited by itself.
        EXPECT_EQ(server.Stop(signal), 0) << server.Errors();
    }
}

TEST_F(ServerProgramTest, ASecondStartOnTheStateFileKnowsThePlayer) {
    std::string token;
    {
        ServerProcess server;
        ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--state", state}));
        ServerClient client(PortOf(server.ReadLine()));
        token = client.Register();
        ASSERT_EQ(client.Post("user/name/save", {{"firstName", "Ren"}, {"lastName", "Ito"}}, token).status, 200);
        // Stop waits for the exit, so the first server has finished with the file before the
        // second opens it.
        ASSERT_EQ(server.Stop(), 0);
    }
    ServerProcess server;
    ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--state", state}));
    ServerClient client(PortOf(server.ReadLine()));
    // The token comes from the first run and nobody registers again, so a 200 means the player was
    // read from the file.
    auto status = client.Post("user/status", {}, token);
    ASSERT_EQ(status.status, 200);
    EXPECT_EQ(status.body["lastName"], "Ito");
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ServerProgramTest, ADamagedStateFileStopsTheStartAndIsLeftAlone) {
    // The first 15 bytes match a real SQLite header, but the sixteenth should be zero and is 7, as
    // is all the rest.
    const std::string bytes = "SQLite format 3" + std::string(3000, '\x07');
    ASSERT_TRUE(engine::Files::WriteText(state, bytes));
    ServerProcess server;
    ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--state", state}));
    EXPECT_EQ(server.ReadLine(), "");
    // Wait sends no signal at first, so the exit code 1 is the program's own decision.
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_NE(server.Errors().find("state file " + state), std::string::npos) << server.Errors();
    EXPECT_EQ(engine::Files::ReadText(state), bytes);
}

TEST_F(ServerProgramTest, WrongOptionsGetTheUsage) {
    // A port above 65535, a negative port, an option without its value and an unknown option. The
    // first entry spells out its type because the bare braces after it give the compiler none to
    // deduce.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--port", "70000"}, {"--port", "-1"}, {"--state"}, {"--colour", "red"}}) {
        ServerProcess server;
        ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, args));
        // Wrong usage exits with 2, apart from the 1 of a damaged state file.
        EXPECT_EQ(server.Wait(), 2);
        EXPECT_NE(server.Errors().find("usage:"), std::string::npos);
    }
}

TEST_F(ServerProgramTest, HttpsWithItsOwnCertificate) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(VELQ_SERVER_PROGRAM, {"--https"}));
    const std::string address = server.ReadLine();
    ASSERT_EQ(address.rfind("https://127.0.0.1:", 0), 0u) << address << server.Errors();
    // Errors takes only what is already there, so the certificate line must be written before the
    // address.
    const std::string errors = server.Errors();
    const std::string marker = "certificate ";
    const size_t at = errors.find(marker);
    ASSERT_NE(at, std::string::npos) << errors;
    // The path runs from the end of the marker to the line's end. With the marker at 0 and the
    // newline at 30 it is 30 - 0 - 12 = 18 characters.
    const std::string cert = errors.substr(at + marker.size(), errors.find('\n', at) - at - marker.size());

    httplib::SSLClient client("127.0.0.1", PortOf(address));
    // The server's own certificate serves as the trusted root, so verification can stay on.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Post("/app/version/get", httplib::Params{{"lang", "ja"}});
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_FALSE(engine::Files::Exists(cert));  // the throw-away key goes with the server
}

}  // namespace

namespace {

TEST(LocalServerScriptTest, StartsTheServerInTheBackgroundAndPrintsItsAddressAndProcess) {
    const std::string folder = engine::Paths::MakeTempFolder("local-server");
    server_test::ServerProcess script;
    ASSERT_TRUE(script.Start("/bin/bash", {VELQ_SOURCE_DIR "/scripts/local-server.sh", "--build", VELQ_BINARY_DIR,
                                           "--state", folder + "/state.sqlite", "--fixture", "new_player"}));
    const std::string address = script.ReadLine();
    const std::string pid = script.ReadLine();
    // The script must end while the server it started keeps running; the calls below are made
    // after that.
    EXPECT_EQ(script.Wait(), 0) << script.Errors();
    ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address << script.Errors();
    // std::stoi would throw on an empty string.
    ASSERT_FALSE(pid.empty());
    server_test::ServerClient client(PortOf(address));
    EXPECT_FALSE(client.Register().empty());
    EXPECT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
    // The server is not this test's child, so waitpid cannot watch it. Signal 0 only asks whether
    // the process exists, for up to 100 x 50 ms = 5 s.
    for (int i = 0; i < 100 && ::kill(std::stoi(pid), 0) == 0; ++i) ::usleep(50 * 1000);
    EXPECT_NE(::kill(std::stoi(pid), 0), 0);
    engine::Files::RemoveAll(folder);
}

}  // namespace
