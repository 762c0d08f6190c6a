#pragma once
// Reads requests off their connections on one thread (poll), in front of the
// server's workers: a request goes to a worker only once it is read whole (or
// is known to be refused for its size), so a client that trickles its request
// holds no worker. A connection not read whole by its deadline is closed.
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velq::testing {

// A connection whose request has been read.
struct Arrival {
    int fd = -1;
    SSL* ssl = nullptr;  // null on plain HTTP
    std::string bytes;  // what was read of the request
    std::chrono::steady_clock::time_point readUntil;
};

// Whether the bytes hold a whole request: its head and the body its
// Content-Length or chunks declare. A request that will be refused anyway
// (a head over kMaxHeadBytes, a body over maxBodyBytes, a length that does not
// parse) counts as whole, so that its refusal can be written.
bool RequestIsWhole(const std::string& bytes, size_t maxBodyBytes);
inline constexpr size_t kMaxHeadBytes = 64 * 1024;

// A request's framing, read from its head.
struct RequestHead {
    size_t end = 0;  // past the blank line
    bool chunked = false;
    bool hasLength = false;
    bool badLength = false;
    unsigned long long length = 0;
    size_t expectLine = std::string::npos;  // where "Expect: 100-continue" starts
    size_t expectLineSize = 0;
};
// What the checks of one request so far have found, so that the next check
// reads only the bytes that came since: a client sending its request in small
// pieces costs the reader its bytes, not their square. Valid while bytes are
// only appended.
struct RequestProgress {
    size_t headScanned = 0;  // bytes searched for the head's end
    std::optional<RequestHead> head;
    size_t chunkAt = 0;  // the next chunk's size line (or trailer line); 0 before the first
    unsigned long long chunkTotal = 0;  // bytes of the chunks passed
    bool inTrailers = false;
};
bool RequestIsWhole(const std::string& bytes, size_t maxBodyBytes, RequestProgress& progress);

class RequestReader {
public:
    using Deliver = std::function<void(std::unique_ptr<Arrival>)>;
    // tls: null for plain HTTP; maxBodyBytes is asked per request (it may be set after start).
    RequestReader(SSL_CTX* tls, std::function<size_t()> maxBodyBytes, Deliver deliver);
    ~RequestReader();
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    // Takes the accepted connection: reads what has arrived at once, and
    // leaves the rest to the reader's thread.
    void Add(int fd, std::chrono::steady_clock::time_point readUntil);

private:
    struct Connection;
    void Loop();
    enum class Step { Wait, Whole, Drop };
    Step Advance(Connection& c);
    Step ReadSome(Connection& c);
    // Gives the connection, its request read, to a worker.
    void Hand(Connection& c);

    SSL_CTX* tls_;
    std::function<size_t()> maxBodyBytes_;
    Deliver deliver_;
    int wake_ = -1;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> added_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace velq::testing
