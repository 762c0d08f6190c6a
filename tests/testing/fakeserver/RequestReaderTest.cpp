// When the reader in front of the server's workers hands a request on: only
// once its head and the body its framing declares are in, or once it is sure
// to be refused; and a client that waits for leave to send its body gets it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <string>
#include <vector>

#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/RequestReader.h"

namespace velq::testing {
namespace {

// The first two tests give RequestIsWhole plain bytes with a bound of 1024 for the body: once all
// together, then growing piece by piece with a RequestProgress carried from check to check. The
// last test talks to a running server over a raw socket. A true result means that no more bytes
// need to be waited for, so malformed and oversized requests are expected to be whole as well.
struct WholeCase {
    const char* name;
    std::string bytes;
    bool whole;
};

TEST(RequestReaderTest, ARequestIsWholeOnceItsFramingIsMet) {
    // Ends after a header line, without the blank line that closes a head; each case adds its own
    // framing and the blank line.
    const std::string head = "POST /user/status HTTP/1.1\r\nHost: x\r\n";
    const std::vector<WholeCase> cases = {
        {"head not ended", head, false},
        {"no body", head + "\r\n", true},
        {"body short", head + "Content-Length: 7\r\n\r\nlang=j", false},
        {"body in", head + "content-length: 7\r\n\r\nlang=ja", true},
        {"length over the bound", head + "Content-Length: 2000\r\n\r\n", true},
        {"length not a number", head + "Content-Length: 7x\r\n\r\n", true},
        {"chunk short", head + "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=", false},
        {"last chunk missing", head + "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=ja\r\n", false},
        {"chunks in", head + "Transfer-Encoding: chunked\r\n\r\n7\r\nlang=ja\r\n0\r\n\r\n", true},
        {"trailer not ended", head + "Transfer-Encoding: chunked\r\n\r\n0\r\nX-T: 1\r\n", false},
        {"chunks over the bound", head + "Transfer-Encoding: chunked\r\n\r\n800\r\n", true},
        {"chunk size not hex", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", true},
        {"head over its bound", head + std::string(kMaxHeadBytes, 'a'), true},
    };
    // Against 1024, a Content-Length of 2000 is over, and so is the chunk size 800, which is hex
    // for 2048. Both are settled before any body byte is in.
    for (const auto& c : cases) EXPECT_EQ(RequestIsWhole(c.bytes, 1024), c.whole) << c.name;
}

// Checked after each piece as it arrives, a request gets the answer a check
// of all its bytes at once gives, whatever the pieces' size.
TEST(RequestReaderTest, ARequestReadInPiecesIsJudgedAsWhenReadAtOnce) {
    const std::string head = "POST /user/status HTTP/1.1\r\nHost: x\r\n";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    // In the third request neither chunk is over the bound alone, as hex 400 is just 1024, but
    // with the 7 bytes before it the sum is 1031.
    const std::vector<std::string> requests = {
        head + "Content-Length: 7\r\n\r\nlang=ja",
        chunked + "7\r\nlang=ja\r\n3;x=y\r\nabc\r\n0\r\nX-T: 1\r\n\r\n",
        chunked + "7\r\nlang=ja\r\n400\r\n" + std::string(0x400, 'b') + "\r\n0\r\n\r\n",  // over the bound
        chunked + "2\r\nab\r\nzz\r\n",
        head + "Expect: 100-continue\r\nContent-Length: 3\r\n\r\nabc",
        head + std::string(kMaxHeadBytes, 'a'),
    };
    for (size_t r = 0; r < requests.size(); ++r)
        for (size_t piece : {1, 2, 3, 5, 64, 4096}) {
            SCOPED_TRACE("request " + std::to_string(r) + ", pieces of " + std::to_string(piece));
            const std::string& request = requests[r];
            // New for each request and piece size, since it holds what earlier checks of these
            // same bytes found.
            RequestProgress progress;
            std::string bytes;
            bool judged = false;
            for (size_t at = 0; at < request.size() && !judged; at += piece) {
                // append stops at the end of the request, so the last piece may be shorter.
                bytes.append(request, at, piece);
                judged = RequestIsWhole(bytes, 1024, progress);
                // The call without progress judges all the bytes afresh, and the two must agree
                // after each piece, not just at the end.
                ASSERT_EQ(judged, RequestIsWhole(bytes, 1024)) << "after " << bytes.size() << " bytes";
            }
            EXPECT_TRUE(judged);
        }
}

TEST(RequestReaderTest, AClientThatWaitsForLeaveToSendItsBodyGetsItAndOneReply) {
    FakeGameServer server(Model::FromFixture("demo"));
    ASSERT_TRUE(server.Start());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    timeval tv{5, 0};
    // Lets recv give up after five seconds, so a server that never answers fails the test instead
    // of hanging it.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    const std::string head =
        "POST /app/version/get HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Expect: 100-continue\r\nContent-Length: 7\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // Zeroed, and read with one byte held back, so that it ends in a null when made into a string.
    char buf[4096] = {};
    ASSERT_GT(::recv(fd, buf, sizeof(buf) - 1, 0), 0);
    EXPECT_EQ(std::string(buf), "HTTP/1.1 100 Continue\r\n\r\n");
    ::send(fd, "lang=ja", 7, MSG_NOSIGNAL);
    std::string reply;
    // Reads until the server closes the connection or the timeout strikes, so a second reply would
    // be collected too.
    for (ssize_t n = 0; (n = ::recv(fd, buf, sizeof(buf), 0)) > 0;) reply.append(buf, static_cast<size_t>(n));
    ::close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    // The interim answer was read above, so finding it here would mean it was sent twice.
    EXPECT_EQ(reply.find("100 Continue"), std::string::npos) << reply;
    EXPECT_NE(reply.find("versions"), std::string::npos) << reply;
}

}  // namespace
}  // namespace velq::testing
