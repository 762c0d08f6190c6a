/*
 * Keeps one push object alive across scene loads and logs what the push client reports. EnsureOne
 * creates it, Start initialises the client and adds two listeners, and OnDestroy takes them off
 * again.
 */
#include "game/flow/PushSetup.h"

#include "engine/core/Log.h"
#include "engine/platform/Push.h"

PushNotification* PushNotification::EnsureOne() {
    if (!instance_) instance_ = engine::GameObject::Create("PushNotification")->AddComponent<PushNotification>();
    return instance_.get();
}

void PushNotification::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // An object not made through EnsureOne becomes the shared one if there is none yet.
    if (!instance_) instance_ = this;
}

void PushNotification::Start() {
    engine::PushClient& client = engine::PushClient::Current();
    client.Init();
    if (client.initialised())
        engine::Log::Info("push: every dependency is available");
    else
        engine::Log::Error("push: could not resolve all dependencies: not initialised");
    tokenListener_ = client.onToken.AddListener(
        [](const std::string&) { engine::Log::Info("push: received a registration token"); });
    // The port's first value names where the message came from.
    messageListener_ = client.onMessage.AddListener(
        [](const std::string& from, const std::string&) { engine::Log::Info("Received a new message from: " + from); });
    listening_ = true;
}

void PushNotification::OnDestroy() {
    // If Start never ran, the listener IDs are still their initial zeros and there is nothing to
    // remove.
    if (!listening_) return;
    engine::PushClient& client = engine::PushClient::Current();
    client.onToken.RemoveListener(tokenListener_);
    client.onMessage.RemoveListener(messageListener_);
    listening_ = false;
}
