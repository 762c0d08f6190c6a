// The preview's blocking fetch without the HTTP library: a clear warning and
// no body, never a crash.
#include "game/assets/BlockingFetch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

// The loaded HTTP library is shared by the whole process, so TearDown loads the default one again
// even when a test ended early on a failed assertion.
class BlockingFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        server.Stop();
        ASSERT_TRUE(engine::CurlLibrary::internal::Reload(engine::CurlLibrary::kSoname));
    }
    velq::testing::FakeGameServer server;
};

TEST_F(BlockingFetchTest, MissingLibraryGivesNoBodyAndAWarning) {
    server.AddFile("a.txt", "body");
    const std::string url = server.fileUrl("a.txt");
    // Fetching once with the library present shows that the address works, so the failure below
    // comes from the library alone.
    EXPECT_EQ(preview::FetchBlocking(url),
              std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{'b', 'o', 'd', 'y'}));

    EXPECT_FALSE(engine::CurlLibrary::internal::Reload("libvelq-absent.so.0"));
    engine::Log::ClearRecent();
    server.ClearCalls();
    EXPECT_FALSE(preview::FetchBlocking(url));
    EXPECT_TRUE(engine::Log::Contains("Preview fetch failed: " + url + ": libcurl.so.4 could not be loaded"));
    // The fetch has to give up before it sends any request.
    EXPECT_TRUE(server.Calls().empty());

    // Loading the library again is enough for the same address to work; the earlier failure isn't
    // remembered.
    ASSERT_TRUE(engine::CurlLibrary::internal::Reload(engine::CurlLibrary::kSoname));
    EXPECT_TRUE(preview::FetchBlocking(url));
}

}  // namespace
