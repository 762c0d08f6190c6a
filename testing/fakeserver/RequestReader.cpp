/*
 * Collects requests from non-blocking connections and hands them over once they are complete or
 * bound to be refused. Add tries a new connection at once on the caller's thread; one that must
 * wait goes through added_, under the mutex, to Loop, which polls it and calls Advance until the
 * result is Whole or Drop. Advance finishes the TLS handshake, reads, and answers an Expect
 * header; RequestIsWhole judges the bytes, resuming from the connection's RequestProgress. The
 * eventfd wake_ interrupts the poll when a connection is added or the reader stops.
 */
#include "testing/fakeserver/RequestReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

namespace velq::testing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 64 * 1024;
// Bytes read from one connection per turn, so one fast sender cannot starve the rest.
constexpr size_t kReadPerTurn = 1 << 20;

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The head's framing headers, read once the blank line is in.
RequestHead ParseHead(const std::string& bytes, size_t blank) {
    RequestHead head;
    head.end = blank + 4;
    size_t pos = bytes.find("\r\n") + 2;  // past the request line
    // The last header's line end is the first half of the blank line, so the walk stops at blank +
    // 2; a head without headers starts there.
    while (pos < blank + 2) {
        const size_t eol = bytes.find("\r\n", pos);
        const std::string_view line(bytes.data() + pos, eol - pos);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (SameText(name, "Content-Length")) {
                head.hasLength = true;
                // Eighteen digits stay below the 64-bit limit, so stoull cannot throw for range.
                head.badLength = value.empty() || value.size() > 18 ||
                                 value.find_first_not_of("0123456789") != std::string_view::npos;
                if (!head.badLength) head.length = std::stoull(std::string(value));
            } else if (SameText(name, "Transfer-Encoding")) {
                // The last seven characters are compared, so "gzip, chunked" counts as well.
                head.chunked = value.size() >= 7 && SameText(value.substr(value.size() - 7), "chunked");
            } else if (SameText(name, "Expect") && SameText(value, "100-continue")) {
                head.expectLine = pos;
                head.expectLineSize = eol + 2 - pos;
            }
        }
        pos = eol + 2;
    }
    return head;
}

// The head, once its blank line has arrived; the search goes on where the
// last one stopped (less the blank line's length, which may straddle it).
const std::optional<RequestHead>& ReadHead(const std::string& bytes, RequestProgress& p) {
    if (p.head) return p.head;
    constexpr size_t kOverlap = 3;
    // With 100 bytes searched, the next search starts at 97, so a blank line whose first three
    // bytes ended the last read is still found.
    const size_t from = p.headScanned >= kOverlap ? p.headScanned - kOverlap : 0;
    const size_t blank = bytes.find("\r\n\r\n", from);
    if (blank == std::string::npos) {
        p.headScanned = bytes.size();
        return p.head;
    }
    p.head = ParseHead(bytes, blank);
    return p.head;
}

// Walks the chunks after the head: whole once the last chunk and trailers
// are in. Each chunk or trailer line passed is kept in the progress.
bool ChunksAreWhole(const std::string& bytes, size_t maxBodyBytes, RequestProgress& p) {
    // Zero can stand for not started because a head ends at 4 or later.
    if (p.chunkAt == 0) p.chunkAt = p.head->end;
    while (p.inTrailers) {
        const size_t end = bytes.find("\r\n", p.chunkAt);
        if (end == std::string::npos) return bytes.size() - p.chunkAt > kMaxHeadBytes;
        if (end == p.chunkAt) return true;
        p.chunkAt = end + 2;
    }
    for (;;) {
        const size_t pos = p.chunkAt;
        const size_t eol = bytes.find("\r\n", pos);
        if (eol == std::string::npos) return bytes.size() - pos > 1024;  // a size line that never ends
        const std::string_view line(bytes.data() + pos, eol - pos);
        const std::string_view digits = line.substr(0, line.find(';'));
        // Fifteen hex digits are 60 bits, so stoull cannot overflow; text after a semicolon is a
        // chunk extension and is ignored.
        if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos)
            return true;  // refused by the server's own reader
        const size_t size = std::stoull(std::string(digits), nullptr, 16);
        if (size == 0) {
            p.chunkAt = eol + 2;
            p.inTrailers = true;
            return ChunksAreWhole(bytes, maxBodyBytes, p);
        }
        if (p.chunkTotal + size > maxBodyBytes) return true;
        // Nothing is counted until the chunk and its CRLF are in, so a later call can repeat this
        // step. A size line "5" at 100 ends at 101 and puts the next one at 101 + 2 + 5 + 2 = 110.
        if (bytes.size() < eol + 2 + size + 2) return false;
        p.chunkTotal += size;
        p.chunkAt = eol + 2 + size + 2;
    }
}

}  // namespace

bool RequestIsWhole(const std::string& bytes, size_t maxBodyBytes) {
    RequestProgress fresh;
    return RequestIsWhole(bytes, maxBodyBytes, fresh);
}

bool RequestIsWhole(const std::string& bytes, size_t maxBodyBytes, RequestProgress& progress) {
    const auto& head = ReadHead(bytes, progress);
    if (!head) return bytes.size() > kMaxHeadBytes;
    if (head->chunked) return ChunksAreWhole(bytes, maxBodyBytes, progress);
    if (!head->hasLength) return true;
    if (head->badLength || head->length > maxBodyBytes) return true;
    return bytes.size() - head->end >= head->length;
}

// One connection still being read. It owns the socket and the TLS session until Hand takes them,
// and its destructor closes whatever is left, so erasing it from a list cuts the client off.
struct RequestReader::Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    bool shook = false;
    // Set when TLS must write before it can go on; Loop then polls for POLLOUT instead of POLLIN.
    bool wantsWrite = false;
    // Set before the 100 Continue is written, so that it goes out at most once.
    bool continued = false;
    std::string bytes;
    RequestProgress progress;  // of bytes
    Clock::time_point readUntil;

    ~Connection() { Close(); }
    void Close() {
        if (ssl) SSL_free(ssl);
        ssl = nullptr;
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
        fd = -1;
    }
};

RequestReader::RequestReader(SSL_CTX* tls, std::function<size_t()> maxBodyBytes, Deliver deliver)
    : tls_(tls), maxBodyBytes_(std::move(maxBodyBytes)), deliver_(std::move(deliver)) {
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { Loop(); });
}

RequestReader::~RequestReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
    // The thread uses wake_, so it must end before the descriptor is closed.
    thread_.join();
    ::close(wake_);
}

void RequestReader::Add(int fd, Clock::time_point readUntil) {
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->readUntil = readUntil;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (tls_) {
        c->ssl = SSL_new(tls_);
        if (!c->ssl) return;  // closed by the connection's end
        SSL_set_fd(c->ssl, fd);
    }
    // Most requests are in by the time they are accepted: they go straight on.
    if (const Step step = Advance(*c); step != Step::Wait) {
        if (step == Step::Whole) Hand(*c);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Loop may already have ended; returning here closes the connection instead of leaving it
        // in a list that nobody reads.
        if (stopping_) return;
        added_.push_back(std::move(c));
    }
    const uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

void RequestReader::Hand(Connection& c) {
    auto arrival = std::make_unique<Arrival>();
    // Leaves -1 and null behind, so the Connection's destructor does not close what the Arrival
    // now carries.
    arrival->fd = std::exchange(c.fd, -1);
    arrival->ssl = std::exchange(c.ssl, nullptr);
    arrival->bytes = std::move(c.bytes);
    arrival->readUntil = c.readUntil;
    // Runs on the thread that called Add or on the reader's own, so deliver_ must cope with calls
    // from both.
    deliver_(std::move(arrival));
}

RequestReader::Step RequestReader::ReadSome(Connection& c) {
    char chunk[kReadChunk];
    // A full chunk is charged however few bytes came, so a turn is at most 16 reads (1 MiB over 64
    // KiB).
    for (size_t turn = 0; turn < kReadPerTurn; turn += sizeof chunk) {
        if (c.ssl) {
            const int n = SSL_read(c.ssl, chunk, static_cast<int>(sizeof chunk));
            if (n > 0) {
                c.bytes.append(chunk, static_cast<size_t>(n));
            } else {
                const int e = SSL_get_error(c.ssl, n);
                if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return Step::Drop;
                c.wantsWrite = e == SSL_ERROR_WANT_WRITE;
                return Step::Wait;
            }
        } else {
            const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
            if (n == 0) return Step::Drop;
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Step::Wait : Step::Drop;
            c.bytes.append(chunk, static_cast<size_t>(n));
        }
        if (RequestIsWhole(c.bytes, maxBodyBytes_(), c.progress)) return Step::Whole;
    }
    // The turn is used up: what is left in the socket makes the next poll return at once.
    return Step::Wait;
}

RequestReader::Step RequestReader::Advance(Connection& c) {
    if (c.ssl && !c.shook) {
        const int r = SSL_accept(c.ssl);
        if (r != 1) {
            const int e = SSL_get_error(c.ssl, r);
            if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return Step::Drop;
            c.wantsWrite = e == SSL_ERROR_WANT_WRITE;
            return Step::Wait;
        }
        c.shook = true;
    }
    // Left set by the handshake, it could have Loop poll for POLLOUT, which an idle socket reports
    // at once, over and over.
    c.wantsWrite = false;
    const Step step = ReadSome(c);
    // A request whose body came along with its head gets no 100 Continue.
    if (step != Step::Wait || c.continued) return step;
    // A client waiting for leave to send its body gets it here; the worker,
    // reading a head without the header, sends no second one.
    const auto& head = ReadHead(c.bytes, c.progress);
    if (!head || head->expectLine == std::string::npos) return step;
    // head refers into c.progress, so the line is cut before the progress is reset.
    c.bytes.erase(head->expectLine, head->expectLineSize);
    c.progress = {};  // the bytes moved: read again from the start, once
    c.continued = true;
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    const bool sent = c.ssl ? SSL_write(c.ssl, kContinue.data(), static_cast<int>(kContinue.size())) > 0
                            : ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) ==
                                  static_cast<ssize_t>(kContinue.size());
    return sent ? Step::Wait : Step::Drop;
}

void RequestReader::Loop() {
    std::vector<std::unique_ptr<Connection>> open;
    std::vector<pollfd> polls;
    for (;;) {
        {
            // Held just long enough to take over the new connections, so Add does not wait for a
            // poll.
            std::lock_guard lock(mutex_);
            if (stopping_) return;  // the connections close with `open`
            for (auto& c : added_) open.push_back(std::move(c));
            added_.clear();
        }
        const auto now = Clock::now();
        // Past the deadline: cut off.
        std::erase_if(open, [&](const auto& c) { return c->readUntil <= now; });
        auto next = now + std::chrono::seconds(60);
        // The wake descriptor has index 0, so open[i] is at polls[i + 1].
        polls.assign(1, pollfd{wake_, POLLIN, 0});
        for (const auto& c : open) {
            polls.push_back({c->fd, static_cast<short>(c->wantsWrite ? POLLOUT : POLLIN), 0});
            next = std::min(next, c->readUntil);
        }
        // The cast rounds down; one more millisecond keeps poll from returning just before the
        // deadline and spinning. 2.4 ms left gives 3.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
        if (::poll(polls.data(), polls.size(), static_cast<int>(std::clamp<long long>(wait, 1, 60'000))) < 0 &&
            errno != EINTR)
            continue;
        if (polls[0].revents) {
            // Reading resets the eventfd's counter; otherwise the next poll would return at once.
            uint64_t count = 0;
            (void)!::read(wake_, &count, sizeof count);
        }
        std::vector<std::unique_ptr<Connection>> still;
        for (size_t i = 0; i < open.size(); ++i) {
            // Pending TLS bytes are read before poll would say so.
            const bool ready = polls[i + 1].revents != 0 || (open[i]->ssl && SSL_pending(open[i]->ssl) > 0);
            const Step step = ready ? Advance(*open[i]) : Step::Wait;
            if (step == Step::Wait) {
                still.push_back(std::move(open[i]));
            } else if (step == Step::Whole) {
                Hand(*open[i]);
            }
        }
        // Dropped connections are still in the old list and close as it is replaced; handed ones
        // no longer hold a socket.
        open = std::move(still);
    }
}

}  // namespace velq::testing
