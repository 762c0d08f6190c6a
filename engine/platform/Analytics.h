/*
 * Declares the port through which the game reports attribution events, with a client that logs
 * each token and one that collects them for tests. Callers go through Current.
 */
#pragma once
// Attribution analytics: one-shot events named by short event tokens.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void TrackEvent(const std::string& token) = 0;

    static AttributionClient& Current();
    // A null client brings the logging one back.
    static void SetCurrent(std::shared_ptr<AttributionClient> client);
};

class LoggingAttributionClient : public AttributionClient {
public:
    void TrackEvent(const std::string& token) override;
};

class RecordingAttributionClient : public AttributionClient {
public:
    void TrackEvent(const std::string& token) override { tokens.push_back(token); }
    // Tokens in call order, repeats included.
    std::vector<std::string> tokens;
};

}  // namespace engine
