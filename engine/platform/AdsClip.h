#pragma once
// A stand-in advertising client for a platform without an advertising SDK:
// a rewarded video is a short clip played full screen over every screen
// through the video player. Watched to its end it reports started, completed
// and closed; a tap, Escape or the pad's "Cross" closes it early, which
// reports started and closed only (no reward). Interstitials are never
// available. Events arrive in a later frame, as with a real SDK.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Ads.h"

namespace engine {

class VideoPlayer;

// Names of the overlay's objects (shared by the client and its tests).
namespace adclip_paths {
constexpr const char* kCanvas = "AdClipCanvas";
constexpr const char* kScreen = "Screen";  // the clip's picture
constexpr const char* kClose = "Close";  // the close mark
}  // namespace adclip_paths

class AdClipOverlay;

class ClipAdClient : public AdClient {
public:
    static constexpr int kNoClip = 2;
    static constexpr int kCannotPlay = 3;
    static constexpr int kSortingOrder = 32000;  // above every screen and dialog

    explicit ClipAdClient(std::string clipPath) : clip_(std::move(clipPath)) {}

    void Init(const std::string& appKey, const std::string& userId) override;
    void Load(AdKind kind) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind) override;

    const std::string& clip() const { return clip_; }
    bool showing() const;

    // The overlay's end: watched to the end, closed early, or not playable.
    enum class End { Watched, Closed, Failed };
    void Ended(End end, const std::string& why);

private:
    void Later(std::function<void(AdClient&)> fn);

    std::string clip_;
    Ref<AdClipOverlay> overlay_;
};

// Plays the clip and hears the close input; destroys itself at the end.
class AdClipOverlay : public MonoBehaviour {
public:
    std::weak_ptr<ClipAdClient> client;
    Ref<VideoPlayer> player;

protected:
    void Start() override;
    void Update() override;

private:
    void End(ClipAdClient::End end, const std::string& why);
    int startFrame_ = -1;
    bool ended_ = false;
};

}  // namespace engine
