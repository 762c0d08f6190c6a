/*
 * Serves HTTP and HTTPS through httplib's request processing, but lets a separate reader collect
 * each request first. The accepting thread passes a new socket and its deadline to the
 * RequestReader, which hands back an Arrival: descriptor, TLS session if there is one, bytes read
 * so far and deadline. A pool task then wraps the Arrival in a stream that replays those bytes,
 * runs one request over it and closes the connection. Both server kinds share one template, and
 * only the TLS one gives the reader a context.
 */
#include "testing/fakeserver/DeadlineServer.h"

#include "testing/fakeserver/RequestReader.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <type_traits>

namespace velq::testing {

namespace {

using Clock = std::chrono::steady_clock;

// False on time-out or error; a hang-up counts as ready (the read sees it).
bool WaitFor(int fd, short events, Clock::time_point until) {
    for (;;) {
        // The cast drops fractions, so less than one millisecond left already counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        // The cap keeps the value within poll's int. With 90 s left it polls for 60 s, gets 0, and
        // goes round again for the remaining 30 s.
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// What a non-blocking TLS call waits for before it is tried again.
bool AwaitTls(int fd, int sslError, Clock::time_point until) {
    // The direction comes from the TLS error, not from the caller: a TLS read may have to send
    // first, and a write may have to receive.
    if (sslError == SSL_ERROR_WANT_READ) return WaitFor(fd, POLLIN, until);
    if (sslError == SSL_ERROR_WANT_WRITE) return WaitFor(fd, POLLOUT, until);
    return false;
}

// Looks at errno, so it must be called straight after the failed recv or send. An interrupted call
// counts too, as trying again is the right answer to both.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

void Endpoint(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    auto* any = reinterpret_cast<sockaddr*>(&addr);
    // On failure ip and port keep whatever the caller put in them.
    if ((peer ? ::getpeername(fd, any, &len) : ::getsockname(fd, any, &len)) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// Reads give what the reader read first, then end at the request's deadline;
// each write waits the write time-out.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int fd, SSL* ssl, std::string read, Clock::time_point readUntil, Clock::duration writeWait)
        : fd_(fd), ssl_(ssl), read_(std::move(read)), readUntil_(readUntil), writeWait_(writeWait) {}

    bool is_readable() const override {
        // Bytes OpenSSL has already decrypted no longer show on the socket, so polling alone could
        // wait for data that is here.
        return taken_ < read_.size() || (ssl_ && SSL_pending(ssl_) > 0) || WaitFor(fd_, POLLIN, readUntil_);
    }
    bool is_writable() const override { return WaitFor(fd_, POLLOUT, Clock::now() + writeWait_); }

    ssize_t read(char* ptr, size_t size) override {
        if (taken_ < read_.size()) {
            const size_t n = std::min(size, read_.size() - taken_);
            std::memcpy(ptr, read_.data() + taken_, n);
            taken_ += n;
            if (taken_ == read_.size()) {
                std::string().swap(read_);  // the body's bytes go back at once
                // With read_ empty and taken_ at 0 the first branch is never entered again, and
                // later reads go to the socket.
                taken_ = 0;
            }
            return static_cast<ssize_t>(n);
        }
        const int chunk = static_cast<int>(std::min<size_t>(size, INT_MAX));
        for (;;) {
            // Checked before every try, so a peer that always has another byte ready still cannot
            // read past the deadline.
            if (Clock::now() >= readUntil_) return -1;
            if (ssl_) {
                const int n = SSL_read(ssl_, ptr, chunk);
                if (n > 0) return n;
                const int e = SSL_get_error(ssl_, n);
                // The peer's orderly TLS close is reported as 0, the same end of stream that recv
                // gives.
                if (e == SSL_ERROR_ZERO_RETURN) return 0;
                if (!AwaitTls(fd_, e, readUntil_)) return -1;
            } else {
                const ssize_t n = ::recv(fd_, ptr, size, 0);
                if (n >= 0) return n;
                if (!WouldBlock() || !WaitFor(fd_, POLLIN, readUntil_)) return -1;
            }
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        const auto until = Clock::now() + writeWait_;
        const int chunk = static_cast<int>(std::min<size_t>(size, INT_MAX));
        for (;;) {
            if (ssl_) {
                // OpenSSL wants a write that could not finish repeated with the same arguments, so
                // ptr and chunk stay unchanged through the loop.
                const int n = SSL_write(ssl_, ptr, chunk);
                if (n > 0) return n;
                if (!AwaitTls(fd_, SSL_get_error(ssl_, n), until)) return -1;
            } else {
                // Without MSG_NOSIGNAL, writing to a client that hung up would raise SIGPIPE and
                // could end the process. A short count is returned as it is.
                const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
                if (n >= 0) return n;
                if (!WouldBlock() || !WaitFor(fd_, POLLOUT, until)) return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Endpoint(fd_, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Endpoint(fd_, false, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    // The descriptor and the TLS session are borrowed; Serve releases them once the request is
    // done.
    int fd_;
    SSL* ssl_;
    std::string read_;
    size_t taken_ = 0;
    Clock::time_point readUntil_;
    Clock::duration writeWait_;
};

using Process = std::function<bool(httplib::Stream&)>;

// One request per connection (the fake server answers "Connection: close").
bool Serve(std::unique_ptr<Arrival> arrival, Clock::duration writeWait, const Process& process) {
    DeadlineStream stream(arrival->fd, arrival->ssl, std::move(arrival->bytes), arrival->readUntil, writeWait);
    const bool ok = process(stream);
    // The TLS close notice needs the open socket, so the session is ended and freed before the
    // descriptor is closed.
    if (arrival->ssl) {
        SSL_shutdown(arrival->ssl);
        SSL_free(arrival->ssl);
    }
    ::shutdown(arrival->fd, SHUT_RDWR);
    ::close(arrival->fd);
    return ok;
}

// Runs each task on the accepting thread: handing a connection to the reader
// takes no time, and a pool in between would only add a wake-up.
class Inline final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

template <typename Base>
class DeadlineServer final : public Base {
public:
    template <typename... Args>
    explicit DeadlineServer(const ServerLimits& limits, Args&&... args)
        : Base(std::forward<Args>(args)...),
          limits_(limits),
          workers_(std::make_unique<httplib::ThreadPool>(std::max<size_t>(limits.workers, 1))) {
        // httplib asks for its queue when it starts listening and owns the object it gets.
        this->new_task_queue = [] { return new Inline; };
        SSL_CTX* tls = nullptr;
        // Only SSLServer has ssl_context(), so the test must be made at compile time for the plain
        // server to build.
        if constexpr (std::is_same_v<Base, httplib::SSLServer>) tls = this->ssl_context();
        reader_ = std::make_unique<RequestReader>(
            tls, [this] { return this->payload_max_length_; },
            [this](std::unique_ptr<Arrival> arrival) {
            // std::function needs a copyable callable, which a captured unique_ptr would prevent.
            // The raw pointer crosses the queue and is owned again as soon as the task runs.
            auto* a = arrival.release();
            workers_->enqueue([this, a] { Work(std::unique_ptr<Arrival>(a)); });
            });
    }
    ~DeadlineServer() override {
        // The reader goes first because its callback enqueues on workers_. The pool then finishes
        // its tasks here, while the Base that Work calls into still exists.
        reader_.reset();
        workers_->shutdown();
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        // The clock starts as the socket is handed over, and a limit of 0 or less becomes one
        // second.
        reader_->Add(sock, Clock::now() + std::chrono::seconds(std::max(limits_.requestReadSeconds, 1)));
        return true;
    }

    void Work(std::unique_ptr<Arrival> arrival) {
        const auto writeWait =
            std::chrono::seconds(this->write_timeout_sec_) + std::chrono::microseconds(this->write_timeout_usec_);
        Serve(std::move(arrival), writeWait, [this](httplib::Stream& stream) {
            bool closed = false;
            // The true asks httplib to close after this request; closed is not looked at because
            // Serve closes the connection in any case.
            return this->process_request(stream, true, closed, nullptr);
        });
    }

    ServerLimits limits_;
    std::unique_ptr<httplib::ThreadPool> workers_;
    std::unique_ptr<RequestReader> reader_;
};

}  // namespace

std::unique_ptr<httplib::Server> MakeDeadlineServer(const ServerLimits& limits) {
    return std::make_unique<DeadlineServer<httplib::Server>>(limits);
}

std::unique_ptr<httplib::Server> MakeDeadlineTlsServer(const std::string& certFile, const std::string& keyFile,
                                                       const ServerLimits& limits) {
    auto server = std::make_unique<DeadlineServer<httplib::SSLServer>>(limits, certFile.c_str(), keyFile.c_str());
    // Returning null destroys the server, which also takes down the reader and the pool its
    // constructor made.
    if (!server->is_valid()) return nullptr;
    return server;
}

}  // namespace velq::testing
