#pragma once
// A loopback proxy in front of a plain-HTTP server for tests of lost replies:
// it forwards each request whole and waits for the server's whole reply, and
// for the first `drops` requests throws that reply away, closing (or
// resetting) the client's connection instead. The server has acted; the
// client has heard nothing.
//
//   ReplyDroppingProxy proxy(server.port(), 1);
//   proxy.Start();
//   VELQMainSystem::apiURL = proxy.baseUrl();
#include <atomic>
#include <string>
#include <thread>

namespace velq::testing {

class ReplyDroppingProxy {
public:
    enum class Drop { Close, Reset };
    ReplyDroppingProxy(int upstreamPort, int drops, Drop how = Drop::Close);
    ~ReplyDroppingProxy();
    ReplyDroppingProxy(const ReplyDroppingProxy&) = delete;
    ReplyDroppingProxy& operator=(const ReplyDroppingProxy&) = delete;

    bool Start();
    void Stop();
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Replies thrown away so far.
    int dropped() const { return dropped_; }

private:
    void Loop();
    void Serve(int client);

    int upstreamPort_;
    int drops_;
    Drop how_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

}  // namespace velq::testing
