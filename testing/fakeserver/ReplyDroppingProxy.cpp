/*
 * Relays one connection at a time between a loopback client and an upstream HTTP server,
 * discarding the first complete replies. Start binds the listener and runs Loop on a thread; Loop
 * accepts a client and passes it to Serve, which reads the request, exchanges it upstream and then
 * sends or drops the reply. Stop raises an atomic flag and joins that thread before the listener
 * is closed.
 */
#include "testing/fakeserver/ReplyDroppingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace velq::testing {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Bounds a blocking recv or send to five seconds, so a silent peer cannot hold the single proxy
// thread for good.
void SetTimeouts(int fd) {
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take just part of the data; MSG_NOSIGNAL turns a closed peer into an error
        // instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The body length the headers announce (0 without one).
size_t ContentLength(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    // 17 is the length of the matched text: CR, LF and the 15 characters of "content-length:".
    return std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

// One whole request: the headers and the announced body.
std::optional<std::string> ReadRequest(int fd) {
    std::string data;
    char buf[16384];
    size_t headEnd = std::string::npos;
    for (;;) {
        if (headEnd == std::string::npos) headEnd = data.find("\r\n\r\n");
        // With the blank line found at 100 and a length of 20, the request is whole at 124 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + ContentLength(data.substr(0, headEnd)))
            return data;
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) return std::nullopt;
        data.append(buf, static_cast<size_t>(n));
    }
}

// The server's whole reply: it closes the connection after one.
std::optional<std::string> Exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::nullopt;
    SetTimeouts(fd);
    sockaddr_in addr = Loopback(port);
    std::optional<std::string> reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && SendAll(fd, request)) {
        std::string data;
        char buf[16384];
        ssize_t n = 0;
        while ((n = ::recv(fd, buf, sizeof(buf), 0)) > 0) data.append(buf, static_cast<size_t>(n));
        // Zero means the server closed in order; after a timeout or error the partial data is not
        // passed on as a reply.
        if (n == 0) reply = std::move(data);
    }
    ::close(fd);
    return reply;
}

}  // namespace

ReplyDroppingProxy::ReplyDroppingProxy(int upstreamPort, int drops, Drop how)
    : upstreamPort_(upstreamPort), drops_(drops), how_(how) {}

ReplyDroppingProxy::~ReplyDroppingProxy() { Stop(); }

bool ReplyDroppingProxy::Start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) return false;
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof(addr);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void ReplyDroppingProxy::Stop() {
    stop_ = true;
    // Loop polls listen_ until it sees the flag, so the join must come before the close.
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

void ReplyDroppingProxy::Loop() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listen_, nullptr, nullptr);
        if (client < 0) continue;
        SetTimeouts(client);
        Serve(client);
    }
}

void ReplyDroppingProxy::Serve(int client) {
    std::optional<std::string> reply;
    if (auto request = ReadRequest(client)) reply = Exchange(upstreamPort_, *request);
    // A failed exchange is not counted as a drop; the client's connection is just closed.
    if (reply && dropped_ < drops_) {
        ++dropped_;
        if (how_ == Drop::Reset) {
            // Lingering for zero seconds makes close send a reset and discard unsent data instead
            // of closing in order.
            linger hard{1, 0};
            setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        }
    } else if (reply) {
        SendAll(client, *reply);
    }
    ::close(client);
}

}  // namespace velq::testing
