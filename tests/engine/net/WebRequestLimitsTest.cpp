// What a request refuses: redirects off its origin, bodies past their bound,
// trickles under the minimum rate; and that transfers move between frames.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/StepFrames.h"
#include "engine/net/WebRequest.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/SelfSignedCert.h"

namespace engine {
namespace {

using velq::testing::FakeGameServer;
using velq::testing::Fault;

// Runs two servers, so that a redirect can lead to a second origin and the calls arriving there
// can be counted.
class WebRequestLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(other.Start());
        dir = Paths::MakeTempFolder("webreqlimits");
    }
    void TearDown() override {
        server.Stop();
        other.Stop();
        Files::RemoveAll(dir);
    }
    // Steps frames until the request ends or the limit in seconds runs out. Running out fails the
    // test but still returns the request, so the caller's own checks run and show its state.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> req, double limit = 15) {
        EXPECT_TRUE(StepFramesUntilDone(req->SendWebRequest(), limit)) << req->url();
        return req;
    }
    // Carries secrets in both places a redirect could leak them from: a header and the form body.
    std::shared_ptr<WebRequest> TokenPost(const std::string& url) {
        WWWForm form;
        form.AddField("transferCode", "CODE-1234");
        form.AddField("password", "secret-pass");
        auto req = WebRequest::Post(url, form);
        req->SetRequestHeader("X-USER-TOKEN", "the-token");
        return req;
    }

    FakeGameServer server;
    FakeGameServer other;  // another origin: another port on the same host
    std::string dir;
};

struct RedirectCase {
    int status;
    // Even the same host and port is refused here, because the guard asks for https and these
    // servers speak http.
    bool sameOrigin;  // to the same http origin rather than the other server
};

class RedirectTest : public WebRequestLimitsTest, public ::testing::WithParamInterface<RedirectCase> {};

// The redirect has to end the request as a network error before a second call is made. The status
// matters because 307 and 308 keep the method and body, so a client that followed them would send
// the form again, while 301 and 302 commonly turn a POST into a GET.
TEST_P(RedirectTest, GuardedRequestNeverFollowsARedirectOffItsHttpsOrigin) {
    const RedirectCase c = GetParam();
    const std::string target = (c.sameOrigin ? server.apiUrl() : other.apiUrl()) + "user/status";
    server.FailNext(Fault::Redirect(target, c.status), 1, "transfer/do");
    auto req = TokenPost(server.apiUrl() + "transfer/do");
    req->redirects = WebRequest::Redirects::SameOriginHttps;
    Run(req);
    EXPECT_TRUE(req->isNetworkError()) << req->error();
    EXPECT_NE(req->error().find("redirect"), std::string::npos) << req->error();
    // Nothing, neither the token nor the form, reached the target.
    EXPECT_EQ(other.CallCount(), 0u);
    // Covers the same-origin cases, where the target is on the first server and the count on the
    // other one would prove nothing.
    EXPECT_EQ(server.CallsTo("user/status").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RedirectTest,
                         ::testing::Values(RedirectCase{302, false}, RedirectCase{307, false}, RedirectCase{308, false},
                                           RedirectCase{301, true}, RedirectCase{307, true}));

// Leaves redirects at its default, which follows even to another origin. old.bin is not added to
// the first server, so the content can only have come through the redirect.
TEST_F(WebRequestLimitsTest, PlainRequestStillFollowsRedirects) {
    other.AddFile("moved.bin", "moved content");
    server.FailNext(Fault::Redirect(other.fileUrl("moved.bin")), 1, "files/old.bin");
    auto req = Run(WebRequest::Get(server.fileUrl("old.bin")));
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.text(), "moved content");
}

// Stands outside the fixture because its server has to speak https. With the two tests on plain
// servers above, it shows that the guard refuses by origin and scheme and does not simply turn
// redirects off.
TEST(WebRequestHttpsRedirectTest, GuardedRequestFollowsARedirectOnItsOwnHttpsOrigin) {
    Log::SetQuiet(true);
    const std::string dir = Paths::MakeTempFolder("tlsredirect");
    auto cert = velq::testing::MakeSelfSignedCert(dir);
    ASSERT_TRUE(cert);
    FakeGameServer server;
    ASSERT_TRUE(server.StartHttps(cert->certFile, cert->keyFile));
    // Without this the self-signed certificate would be refused and the request would fail before
    // any redirect.
    WebRequest::SetCaFile(cert->certFile);
    server.AddFile("new.txt", "here");
    // A target with no scheme or host is resolved against the request's own address, so it stays
    // on the same https origin.
    server.FailNext(Fault::Redirect("/files/new.txt"), 1, "files/old.txt");
    auto req = WebRequest::Get(server.fileUrl("old.txt"));
    req->redirects = WebRequest::Redirects::SameOriginHttps;
    EXPECT_TRUE(StepFramesUntilDone(req->SendWebRequest(), 15));
    EXPECT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.text(), "here");
    server.Stop();
    Files::RemoveAll(dir);
}

// The 8 MiB body is over the 1 MiB bound by its announced length alone. Zero downloaded bytes tell
// this apart from a request that reads up to the bound and then gives up.
TEST_F(WebRequestLimitsTest, BodyAnnouncedPastTheBoundIsStoppedBeforeItArrives) {
    server.AddFile("big.bin", std::string(8 * 1024 * 1024, 'x'));
    auto req = WebRequest::Get(server.fileUrl("big.bin"));
    req->maxBodyBytes = 1024 * 1024;
    Run(req);
    EXPECT_EQ(req->result(), WebRequestResult::DataProcessingError) << req->error();
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(req->downloadedBytes(), 0u);
    EXPECT_TRUE(req->downloadHandler.data.empty());
}

TEST_F(WebRequestLimitsTest, DownloadPastTheBoundLeavesNoFile) {
    server.AddFile("big.bin", std::string(300000, 'y'));
    const std::string path = dir + "/big.bin";
    auto req = WebRequest::Get(server.fileUrl("big.bin"));
    req->DownloadToFile(path);
    // One byte less than the body, the closest miss; the test below has the bound equal to the
    // size and succeeds.
    req->maxBodyBytes = 299999;
    Run(req);
    EXPECT_EQ(req->result(), WebRequestResult::DataProcessingError) << req->error();
    // The whole folder is checked, so a temporary under another name would fail the test too.
    EXPECT_TRUE(Files::List(dir).empty());
}

TEST_F(WebRequestLimitsTest, BodyAtTheBoundIsKept) {
    server.AddFile("edge.bin", std::string(300000, 'z'));
    auto req = WebRequest::Get(server.fileUrl("edge.bin"));
    req->maxBodyBytes = 300000;
    Run(req);
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.data.size(), 300000u);
}

TEST_F(WebRequestLimitsTest, TrickleUnderTheMinimumRateEndsAsNetworkError) {
    server.AddFile("slow.bin", std::string(100000, 's'));
    server.FailNext(Fault::Trickle(0.05), 1, "files/slow.bin");
    auto req = WebRequest::Get(server.fileUrl("slow.bin"));
    req->stallTimeout = 30;  // bytes keep coming: the stall timer never fires
    // At this rate the 100000 bytes would need 100 seconds, far beyond the 20 that Run waits, so
    // the request has to be ended early. The rate is judged over one second.
    req->minBytesPerSecond = 1000;
    req->minRateSeconds = 1;
    Run(req, 20);
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(req->error().find("Too slow"), std::string::npos) << req->error();
    // Some bytes did arrive, so the request ended for being slow and not for lack of a reply.
    EXPECT_GT(req->downloadedBytes(), 0u);
}

TEST_F(WebRequestLimitsTest, AddressWithASpaceIsEscapedAndFetched) {
    server.AddFile("dir/a b+c.bin", "spaced");
    // The plus has to reach the server as a plus: in a path it does not stand for a space, and the
    // file is found only under its exact name.
    auto req = Run(WebRequest::Get(server.baseUrl() + "files/dir/a b+c.bin"));
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.text(), "spaced");
    // The address reads as given.
    EXPECT_EQ(req->url(), server.baseUrl() + "files/dir/a b+c.bin");
}

TEST(WebRequestEscapeTest, EscapesWhatMayNotStandBareAndKeepsTheRest) {
    // An escape already present stays as it is: %41 does not become %2541. Bytes outside ASCII are
    // escaped one at a time, so the two bytes of the accented letter give %C3%A9, and tab and
    // newline give %09 and %0A.
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/a b", "https://h/a%20b"},
        {"https://h/%41?x=1&y=%2F#f", "https://h/%41?x=1&y=%2F#f"},
        {"https://h/\xC3\xA9", "https://h/%C3%A9"},
        {"https://h/\"<>\\^`{|}", "https://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"https://h/tab\there\n", "https://h/tab%09here%0A"},
        {"https://user@h:8443/p;q=1", "https://user@h:8443/p;q=1"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WebRequest::EscapeUrl(in), out) << in;
}

TEST_F(WebRequestLimitsTest, TransferMovesBetweenFrames) {
    // Two frames with a long pause between them (connect, request, headers
    // and body all fall in the pause): the second frame only hands over.
    server.AddFile("between.bin", std::string(4 * 1024 * 1024, 'b'));
    auto req = WebRequest::Get(server.fileUrl("between.bin"));
    auto op = req->SendWebRequest();
    FrameLoop::Step(1.0 / 60.0);
    // No frame is stepped during this pause, so a transfer that advanced only inside Step would
    // still be unfinished after the second one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    FrameLoop::Step(1.0 / 60.0);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.data.size(), 4u * 1024 * 1024);
}

TEST_F(WebRequestLimitsTest, LongBodyIsLoggedAsAShortPrefixWithItsSize) {
    // The size is 150 + 2 + 5000 = 5152 bytes. A limit of 151 falls between the two bytes of the
    // accented letter, so the cut moves back to 150.
    const std::string body = std::string(150, 'a') + "\xC3\xA9" + std::string(5000, 'b');
    EXPECT_EQ(WebRequest::ShortText(body, 151),
              std::string(150, 'a') + "... (5152 bytes)");  // not cut inside the two-byte character
    // Text within the default limit comes back unchanged, with no size added.
    EXPECT_EQ(WebRequest::ShortText("short"), "short");
}

}  // namespace
}  // namespace engine
