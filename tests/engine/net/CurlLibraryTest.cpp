/*
 * Checks that curl is loaded at run time as a table of function pointers, and that web requests
 * fail in an orderly way when it cannot be loaded. The table is shared by the whole process, so a
 * test that swaps in another library has to load the real one again before the next test runs.
 * Whether the library is absent at program start can be seen just in a fresh process, which is why
 * that check is a death test.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/StepFrames.h"
#include "engine/net/WebRequest.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace engine {
namespace {

// Error lines of the log that contain the text.
std::vector<std::string> ErrorsWith(const std::string& text) {
    std::vector<std::string> found;
    // Searching backwards from position 0 can match just at the start, so a line with "error: "
    // further inside is not counted.
    for (const std::string& line : Log::Recent())
        if (line.rfind("error: ", 0) == 0 && line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

TEST(CurlLibraryTest, EveryFunctionIsResolved) {
    const CurlLibrary::Api* api = CurlLibrary::Get();
    ASSERT_TRUE(api);
// Applied to the engine's own list of curl functions, so a function added to that list is checked
// here too.
#define VELQ_CURL_CHECK(name) EXPECT_TRUE(api->name) << "curl_" #name;
    VELQ_CURL_FUNCTIONS(VELQ_CURL_CHECK)
#undef VELQ_CURL_CHECK
    // The variadic pair works through its pointers.
    CURL* e = api->easy_init();
    ASSERT_TRUE(e);
    // No transfer is started: the address is just stored and read back to exercise both calls.
    EXPECT_EQ(api->easy_setopt(e, CURLOPT_URL, "http://127.0.0.1:1/x"), CURLE_OK);
    char* url = nullptr;
    EXPECT_EQ(api->easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &url), CURLE_OK);
    // The string belongs to the handle, so it is read before the cleanup below.
    EXPECT_STREQ(url, "http://127.0.0.1:1/x");
    api->easy_cleanup(e);
    EXPECT_EQ(CurlLibrary::Get(), api);
}

// A fresh process maps the library only when asked: the program does not
// link it.
TEST(CurlLibraryDeathTest, LoadedAtRunTimeOnlyWhenStarted) {
    // This style runs the program anew for the child, so a library mapped by earlier tests does
    // not count as already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RTLD_NOLOAD reports whether the library is mapped without mapping it. The child exits with 0
    // if it was absent before, present after, and starting twice did no harm.
    EXPECT_EXIT(
        {
            const bool before = dlopen(CurlLibrary::kSoname, RTLD_NOW | RTLD_NOLOAD) != nullptr;
            CurlLibrary::StartLoading();
            CurlLibrary::StartLoading();
            const bool loaded = CurlLibrary::Get() != nullptr;
            const bool after = dlopen(CurlLibrary::kSoname, RTLD_NOW | RTLD_NOLOAD) != nullptr;
            std::exit(!before && loaded && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Loads another file for the test, then the real library again.
class MissingCurlTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // Empties the recent lines so that the error counts below cover this test alone.
        Log::ClearRecent();
    }
    // Runs even when the test stops early, so the real library is back for the tests that follow.
    void TearDown() override { ASSERT_TRUE(CurlLibrary::internal::Reload(CurlLibrary::kSoname)); }
};

TEST_P(MissingCurlTest, OneClearErrorAndRequestsFailCleanly) {
    const auto [soname, reason] = GetParam();
    EXPECT_FALSE(CurlLibrary::internal::Reload(soname));
    EXPECT_FALSE(CurlLibrary::Get());
    const auto errors = ErrorsWith(soname);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(Log::Recent());
    EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];

    // The server really runs, so its empty list of calls shows that the request failed before
    // reaching the network.
    velq::testing::FakeGameServer server;
    ASSERT_TRUE(server.Start());
    server.AddFile("a.txt", "body");
    auto req = WebRequest::Get(server.fileUrl("a.txt"));
    auto op = req->SendWebRequest();
    // The failed request is done as soon as it is sent, with no frame stepped.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(req->error(), std::string("Cannot create a transfer: ") + CurlLibrary::kSoname + " could not be loaded");
    EXPECT_TRUE(server.Calls().empty());
    EXPECT_EQ(ErrorsWith(soname).size(), 1u);  // no second report

    // Back with the library, the same request goes through.
    ASSERT_TRUE(CurlLibrary::internal::Reload(CurlLibrary::kSoname));
    // A new request to the same address shows that the earlier failure is not remembered.
    auto again = WebRequest::Get(server.fileUrl("a.txt"));
    ASSERT_TRUE(StepFramesUntilDone(again->SendWebRequest(), 10));
    EXPECT_EQ(again->result(), WebRequestResult::Success) << again->error();
    EXPECT_EQ(again->downloadHandler.text(), "body");
    server.Stop();
}

// The two cases fail at different stages: one file cannot be opened, the other opens but does not
// have the functions.
INSTANTIATE_TEST_SUITE_P(Files, MissingCurlTest,
                         ::testing::Values(
                             // No such file: the loader's reason.
                             std::pair{"libvelq-absent.so.0", "Cannot load libvelq-absent.so.0: "},
                             // A library without curl's functions: the first one missing.
                             std::pair{"libz.so.1", "libz.so.1 lacks curl_global_init: "}));

}  // namespace
}  // namespace engine
