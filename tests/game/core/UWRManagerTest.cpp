// The generic web request helper against the fake server.
#include "game/core/UWRManager.h"
#include "tests/game/core/ClientTestSupport.h"

// Sends requests through UWRManager to a fake server on the "mid_story" setup and checks both
// ends: what the server recorded and what the callback was given. Finish starts a request and
// steps the test driver until the callback has run, so the checks after it see a completed
// exchange. An empty address needs no stepping, since its callback runs inside the call.
class UWRManagerTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("mid_story");
    }

    // Starts a request and steps until its callback ran.
    std::shared_ptr<engine::WebRequest> Finish(const std::function<void(UWRManager::UWRCallback)>& start) {
        bool called = false;
        std::shared_ptr<engine::WebRequest> got;
        start([&](std::shared_ptr<engine::WebRequest> r) {
            called = true;
            got = std::move(r);
        });
        // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a
        // value. After a timeout the result is null, and the caller's own ASSERT_NE ends the test.
        EXPECT_TRUE(velq::testing::TestDriver().StepUntilWithin([&] { return called; }, 10));
        return got;
    }
};

TEST_F(UWRManagerTest, AnEmptyAddressCallsBackAtOnceWithNoRequest) {
    bool called = false;
    UWRManager::StartWebRequest("", [&](std::shared_ptr<engine::WebRequest> r) {
        called = true;
        EXPECT_EQ(r, nullptr);
    });
    // Checked without a single step in between, so a callback put off to a later frame would fail
    // here.
    EXPECT_TRUE(called);
    EXPECT_EQ(server->CallCount(), 0u);
}

TEST_F(UWRManagerTest, JsonPostsCarryTheJsonType) {
    auto r = Finish([&](UWRManager::UWRCallback cb) {
        // The method is left out, yet the server must see a POST.
        UWRManager::StartWebRequestJson(server->apiUrl() + "user/check/memo/add", std::nullopt,
                                        UWRManager::UploadHandler{R"({"memo":"ok"})", ""}, cb);
    });
    ASSERT_NE(r, nullptr);
    auto calls = server->CallsTo("user/check/memo/add");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].contentType, "application/json");
    EXPECT_EQ(calls[0].body, R"({"memo":"ok"})");
}

TEST_F(UWRManagerTest, AMethodWithoutHandlersIsSentAsThatMethod) {
    auto r = Finish(
        [&](UWRManager::UWRCallback cb) { UWRManager::StartWebRequest(server->apiUrl() + "user/status", "PUT", cb); });
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(server->Calls().size(), 1u);
    EXPECT_EQ(server->Calls()[0].method, "PUT");
}

TEST_F(UWRManagerTest, HeadersGoOutInOrderAndProgressIsReported) {
    server->AddFile("big.bin", std::string(300000, 'x'));
    std::vector<float> progress;
    auto r = Finish([&](UWRManager::UWRCallback cb) {
        UWRManager::StartWebRequest(server->fileUrl("big.bin"), "", std::nullopt, std::nullopt,
                                    UWRManager::Headers{{"X-USER-TOKEN", "t1"}}, cb,
                                    [&](float p) { progress.push_back(p); });
    });
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->downloadHandler.data.size(), 300000u);
    // The server's record shows the X-USER-TOKEN header as the call's token.
    EXPECT_EQ(server->Calls()[0].token, "t1");
    EXPECT_FALSE(progress.empty());
    for (float p : progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
}

TEST_F(UWRManagerTest, HttpErrorsReachTheCallbackUninterpreted) {
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/status");
    auto r = Finish(
        [&](UWRManager::UWRCallback cb) { UWRManager::StartWebRequest(server->apiUrl() + "user/status", "POST", cb); });
    ASSERT_NE(r, nullptr);
    // A 500 still delivers a request object; null is what the empty address gives.
    EXPECT_TRUE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 500);
}
