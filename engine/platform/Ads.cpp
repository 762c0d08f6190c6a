/*
 * Implements the ad client port: one slot holds the client in use, and the clients either answer
 * each request with a failure or record it for a test. The logging client posts its failures to
 * PlatformQueue, so listeners hear them in a later frame. The recording client raises events only
 * when its MakeReady, FinishShow or Fail is called, and does so at once.
 */
#include "engine/platform/Ads.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/platform/PortSlot.h"

namespace engine {

const char* AdKindName(AdKind kind) { return kind == AdKind::Rewarded ? "Rewarded" : "Interstitial"; }

AdClient& AdClient::Current() { return *detail::PortSlot<AdClient, LoggingAdClient>(); }

// A null client puts a new LoggingAdClient in the slot, so Current has an object to return.
void AdClient::SetCurrent(std::shared_ptr<AdClient> client) {
    detail::SetPort<AdClient, LoggingAdClient>(std::move(client));
}

void LoggingAdClient::FailLater(AdKind kind) {
    // The weak reference lets a client that was replaced before the next frame be destroyed; its
    // failure is then dropped.
    PlatformQueue::Post([self = weak_from_this(), kind] {
        if (auto client = self.lock()) client->onFailed.Invoke(kind, kNotAvailable, "not available");
    });
}

void LoggingAdClient::Init(const std::string&, const std::string&) {
    // Neither the key nor the player's token belongs in a log.
    Log::Info("ads: initialised (no advertising on this platform)");
}

void LoggingAdClient::Load(AdKind kind) {
    Log::Info(std::string("ads: load ") + AdKindName(kind) + ": not available");
    FailLater(kind);
}

void LoggingAdClient::Show(AdKind kind) {
    Log::Info(std::string("ads: show ") + AdKindName(kind) + ": not available");
    FailLater(kind);
}

void RecordingAdClient::Init(const std::string& key, const std::string& user) {
    appKey = key;
    userId = user;
    calls.push_back("Init " + key + " " + user);
}

void RecordingAdClient::Load(AdKind kind) { calls.push_back(std::string("Load ") + AdKindName(kind)); }

// The enum value is the index: Rewarded reads slot 0, Interstitial slot 1. A further kind would
// need a larger array.
bool RecordingAdClient::IsReady(AdKind kind) const { return ready_[static_cast<int>(kind)]; }

void RecordingAdClient::Show(AdKind kind) { calls.push_back(std::string("Show ") + AdKindName(kind)); }

void RecordingAdClient::MakeReady(AdKind kind) {
    ready_[static_cast<int>(kind)] = true;
    onReady.Invoke(kind);
}

void RecordingAdClient::FinishShow(AdKind kind, bool watched, int amount, const std::string& reward) {
    // Cleared before the events, so a listener that asks IsReady sees the video as used up.
    ready_[static_cast<int>(kind)] = false;
    onStarted.Invoke(kind);
    if (watched && kind == AdKind::Rewarded) onRewarded.Invoke(kind, amount, reward);
    if (watched) onCompleted.Invoke(kind);
    onClosed.Invoke(kind);
}

void RecordingAdClient::Fail(AdKind kind, int code, const std::string& message) {
    ready_[static_cast<int>(kind)] = false;
    onFailed.Invoke(kind, code, message);
}

}  // namespace engine
