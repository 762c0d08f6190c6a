#pragma once
// Advertising: rewarded and interstitial videos. Events arrive on the main
// thread in a later frame, never inside the call that caused them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class AdKind { Rewarded, Interstitial };
const char* AdKindName(AdKind kind);

class AdClient : public std::enable_shared_from_this<AdClient> {
public:
    virtual ~AdClient() = default;
    virtual void Init(const std::string& appKey, const std::string& userId) = 0;
    virtual void Load(AdKind kind) = 0;
    virtual bool IsReady(AdKind kind) const = 0;
    virtual void Show(AdKind kind) = 0;

    Event<AdKind> onReady;
    Event<AdKind> onStarted;
    // A rewarded video watched to the end (the reward is due) or an
    // interstitial that played through.
    Event<AdKind> onCompleted;
    // The reward of a rewarded video, just before its onCompleted: amount and name.
    Event<AdKind, int, std::string> onRewarded;
    Event<AdKind> onClosed;
    Event<AdKind, int, std::string> onFailed;  // kind, code, message

    // The client the game uses (a LoggingAdClient until replaced).
    static AdClient& Current();
    static void SetCurrent(std::shared_ptr<AdClient> client);
};

// No advertising here: every load and show fails with "not available" in the
// next frame, so the game's fallback paths run. Owned by a shared_ptr (events
// of a client that is gone are dropped).
class LoggingAdClient : public AdClient {
public:
    static constexpr int kNotAvailable = 1;
    void Init(const std::string& appKey, const std::string& userId) override;
    void Load(AdKind kind) override;
    bool IsReady(AdKind) const override { return false; }
    void Show(AdKind kind) override;

private:
    void FailLater(AdKind kind);
};

// For tests: records the calls; the test decides what happens.
class RecordingAdClient : public AdClient {
public:
    void Init(const std::string& appKey, const std::string& userId) override;
    void Load(AdKind kind) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind) override;

    // Marks the kind loaded and fires onReady now.
    void MakeReady(AdKind kind);
    // Started, completed (when watched), closed, in that order, now.
    void FinishShow(AdKind kind, bool watched, int amount = 1, const std::string& reward = "reward");
    void Fail(AdKind kind, int code, const std::string& message);

    std::vector<std::string> calls;  // "Init key user", "Load Rewarded", "Show Interstitial"
    std::string appKey, userId;

private:
    bool ready_[2] = {false, false};
};

}  // namespace engine
