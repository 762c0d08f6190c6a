/*
 * Scene components that connect platform clients to the running game, plus the offer wall's client
 * slot. AdEventReceiver subscribes to the ad client current at its Awake and unsubscribes from
 * that same client when destroyed, even if another has been installed since.
 */
#include "engine/platform/PortObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Ads.h"
#include "engine/platform/PortSlot.h"
#include "engine/platform/Share.h"

namespace engine {

void AdEventReceiver::Awake() {
    // The receiver keeps itself, as the client's events come for the whole run.
    DontDestroyOnLoad(gameObject());
    AdClient& ads = AdClient::Current();
    auto line = [](const char* what) {
        return [what](AdKind kind) { Log::Info(std::string("ads: ") + AdKindName(kind) + " " + what); };
    };
    // Held weakly, so the receiver does not keep a replaced client alive.
    client_ = ads.weak_from_this();
    // The order is relied on by OnDestroy, which removes ready, started, completed and closed by
    // index.
    listeners_ = {ads.onReady.AddListener(line("ready")), ads.onStarted.AddListener(line("started")),
                  ads.onCompleted.AddListener(line("completed")), ads.onClosed.AddListener(line("closed"))};
}

void AdEventReceiver::OnDestroy() {
    // A client replaced or gone since keeps its own listeners.
    std::shared_ptr<AdClient> ads = client_.lock();
    // The size differs from four if Awake never filled the list.
    if (!ads || listeners_.size() != 4) return;
    ads->onReady.RemoveListener(listeners_[0]);
    ads->onStarted.RemoveListener(listeners_[1]);
    ads->onCompleted.RemoveListener(listeners_[2]);
    ads->onClosed.RemoveListener(listeners_[3]);
    listeners_.clear();
}

void ShareSetup::Awake() { Log::Info("share: client ready"); }

OfferWallClient& OfferWallClient::Current() { return *detail::PortSlot<OfferWallClient, LoggingOfferWallClient>(); }

void OfferWallClient::SetCurrent(std::shared_ptr<OfferWallClient> client) {
    detail::SetPort<OfferWallClient, LoggingOfferWallClient>(std::move(client));
}

void LoggingOfferWallClient::Init(const std::string&) { Log::Info("offer wall: not available on this platform"); }

// Done in Start so that whoever adds the component can set appKey first.
void OfferWallObject::Start() { OfferWallClient::Current().Init(appKey); }

}  // namespace engine
