#pragma once
// Push notifications: initialisation, then the device token and incoming
// messages as events (the game only logs them).
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class PushClient {
public:
    virtual ~PushClient() = default;
    virtual void Init() = 0;
    virtual bool initialised() const = 0;

    Event<std::string> onToken;  // device token
    Event<std::string, std::string> onMessage;  // title, body

    static PushClient& Current();
    static void SetCurrent(std::shared_ptr<PushClient> client);
};

// Logs the initialisation; no token or message ever arrives.
class LoggingPushClient : public PushClient {
public:
    void Init() override;
    bool initialised() const override { return initialised_; }

private:
    bool initialised_ = false;
};

class RecordingPushClient : public PushClient {
public:
    void Init() override { ++initCount; }
    bool initialised() const override { return initCount > 0; }
    void DeliverToken(const std::string& token) { onToken.Invoke(token); }
    void DeliverMessage(const std::string& title, const std::string& body) { onMessage.Invoke(title, body); }
    int initCount = 0;
};

}  // namespace engine
