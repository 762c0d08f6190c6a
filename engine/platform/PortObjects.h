#pragma once
// The objects the platform clients keep in the scene: the advertising
// client's event receiver, the social-share client's set-up object and the
// offer-wall client's kept object. Start-up creates them; nothing else
// calls them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Hears the advertising client's events and writes them to the log; kept
// across scene loads.
class AdEventReceiver : public MonoBehaviour {
public:
    static constexpr const char* kName = "AdEventReceiver";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::weak_ptr<class AdClient> client_;
    std::vector<size_t> listeners_;
};

// Prepares the social-share client once when created.
class ShareSetup : public MonoBehaviour {
public:
    static constexpr const char* kName = "ShareSetup";

protected:
    void Awake() override;
};

// The offer-wall advertising client: opened with the advertising key.
class OfferWallClient {
public:
    virtual ~OfferWallClient() = default;
    virtual void Init(const std::string& appKey) = 0;

    static OfferWallClient& Current();
    static void SetCurrent(std::shared_ptr<OfferWallClient> client);
};

// No offer wall on this platform: logged only.
class LoggingOfferWallClient : public OfferWallClient {
public:
    void Init(const std::string& appKey) override;
};

// For tests: the keys it was opened with.
class RecordingOfferWallClient : public OfferWallClient {
public:
    void Init(const std::string& appKey) override { inits.push_back(appKey); }
    std::vector<std::string> inits;
};

// The offer-wall client's object, named after the client and kept.
class OfferWallObject : public MonoBehaviour {
public:
    static constexpr const char* kName = "OfferWallClient";
    std::string appKey;

protected:
    void Start() override;
};

}  // namespace engine
