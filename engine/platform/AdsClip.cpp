/*
 * Plays a local clip as the rewarded video and turns its outcome into ad client events. Show
 * builds an overlay canvas holding a video player and an AdClipOverlay, which starts the clip in
 * Start and watches for a close press in Update. Whichever end comes first goes through
 * AdClipOverlay::End to ClipAdClient::Ended, which frees the client for the next show and posts
 * the events. The client and the overlay refer to each other without owning each other, so either
 * may disappear first.
 */
#include "engine/platform/AdsClip.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

namespace paths = adclip_paths;

// The Screen node has no image of its own, as Show adds the RawImage and the player to it. The
// close mark takes no raycast because CloseAsked reads the input directly: a press anywhere closes
// the clip, not just one on the mark.
ui::Node OverlayTree() {
    return {.name = paths::kCanvas,
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .sortingOrder = ClipAdClient::kSortingOrder}},
            .children = {
                // The shade takes every tap, so nothing under the clip is pressed through it.
                {.name = "Shade",
                 .place = {ui::Anchor::Fill, {0, 0}, {0, 0}},
                 .image = ui::ImageSpec{.color = Color(0, 0, 0, 1)}},
                {.name = paths::kScreen, .place = {ui::Anchor::Center, {0, 0}, {1920, 1080}}},
                {.name = paths::kClose,
                 .place = {ui::Anchor::TopRight, {-30, -30}, {90, 90}},
                 .image = ui::ImageSpec{.color = Color(0, 0, 0, 0.55f), .raycast = false},
                 .children = {{.name = "Text",
                               .place = {ui::Anchor::Fill, {0, 0}, {0, 0}},
                               .text = ui::TextSpec{.text = "×", .size = 60, .align = TextAnchor::MiddleCenter}}}},
            }};
}

bool CloseAsked() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("Cross")) return true;
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

void ClipAdClient::Init(const std::string&, const std::string&) {
    // Neither the key nor the player's token belongs in a log.
    Log::Info("ads: initialised (stand-in clip " + std::string(Files::Exists(clip_) ? "found" : "missing") + ")");
}

void ClipAdClient::Later(std::function<void(AdClient&)> fn) {
    // The client is held weakly while the work waits, so events of a client that has gone are
    // dropped.
    PlatformQueue::Post([self = weak_from_this(), fn = std::move(fn)] {
        if (auto client = self.lock()) fn(*client);
    });
}

bool ClipAdClient::showing() const { return static_cast<bool>(overlay_); }

// Nothing is cached: the file is looked up at each call, and the answer is false while an overlay
// is up, so a second Show cannot stack another clip on the first.
bool ClipAdClient::IsReady(AdKind kind) const {
    return kind == AdKind::Rewarded && !showing() && !clip_.empty() && Files::Exists(clip_);
}

void ClipAdClient::Load(AdKind kind) {
    if (IsReady(kind)) {
        // There is nothing to fetch, so a clip that is present counts as loaded, and only the
        // answer waits for the next frame.
        Later([kind](AdClient& c) { c.onReady.Invoke(kind); });
        return;
    }
    Log::Info(std::string("ads: load ") + AdKindName(kind) + ": not available");
    Later([kind](AdClient& c) { c.onFailed.Invoke(kind, kNoClip, "not available"); });
}

void ClipAdClient::Show(AdKind kind) {
    if (!IsReady(kind)) {
        Log::Info(std::string("ads: show ") + AdKindName(kind) + ": not available");
        Later([kind](AdClient& c) { c.onFailed.Invoke(kind, kNoClip, "not available"); });
        return;
    }
    GameObject* root = nullptr;
    {
        BuildScope scope;
        root = ui::Build(OverlayTree(), nullptr);
        const ui::Binder bind(root);
        GameObject* screen = bind.Object(paths::kScreen);
        auto* picture = screen->AddComponent<RawImage>();
        auto* player = screen->AddComponent<VideoPlayer>();
        // Player and picture share one texture: the player writes its frames there and the
        // RawImage draws them.
        player->targetTexture = std::make_shared<Texture>();
        picture->texture = player->targetTexture;
        player->url = clip_;
        auto* overlay = root->AddComponent<AdClipOverlay>();
        // The overlay needs client and player before its Start runs, since Start ends the show as
        // failed without a player. shared_from_this requires this client to be owned by a
        // shared_ptr.
        overlay->client = std::static_pointer_cast<ClipAdClient>(shared_from_this());
        overlay->player = player;
        overlay_ = overlay;
    }
    // Kept over scene changes: a screen may leave while its video plays.
    DontDestroyOnLoad(root);
    Log::Info("ads: show Rewarded: " + clip_);
    // Posted ahead of anything Ended posts, and the queue keeps its order, so onStarted comes
    // first even when the clip then fails.
    Later([](AdClient& c) { c.onStarted.Invoke(AdKind::Rewarded); });
}

void ClipAdClient::Ended(End end, const std::string& why) {
    // Cleared at once and not in the posted work, so by the time listeners run, showing() is false
    // and they can load or show again.
    overlay_ = nullptr;
    Log::Info("ads: clip ended (" + why + ")");
    Later([end, why](AdClient& c) {
        // A failure reports onFailed alone, without onClosed. A watched clip gives reward,
        // completed, closed; one closed early gives only closed.
        if (end == End::Failed) {
            c.onFailed.Invoke(AdKind::Rewarded, kCannotPlay, why);
            return;
        }
        if (end == End::Watched) {
            c.onRewarded.Invoke(AdKind::Rewarded, 1, "reward_clip");
            c.onCompleted.Invoke(AdKind::Rewarded);
        }
        c.onClosed.Invoke(AdKind::Rewarded);
    });
}

void AdClipOverlay::Start() {
    startFrame_ = Time::frameCount;
    if (!player) return End(ClipAdClient::End::Failed, "no player");
    // The listeners test a Ref instead of capturing a bare this, so a player event that arrives
    // after the overlay is gone does nothing. They are added before Play so that an error raised
    // while starting is heard too.
    Ref<AdClipOverlay> self = this;
    player->errorReceived.AddListener([self](VideoPlayer*, const std::string& error) {
        if (self) self->End(ClipAdClient::End::Failed, error);
    });
    player->loopPointReached.AddListener([self](VideoPlayer*) {
        if (self) self->End(ClipAdClient::End::Watched, "watched");
    });
    player->Play();
}

void AdClipOverlay::Update() {
    // The press that asked for the video is not a close.
    if (ended_ || Time::frameCount == startFrame_ || !CloseAsked()) return;
    if (player) player->Stop();
    End(ClipAdClient::End::Closed, "closed early");
}

// The clip's end, a player error and a close press can fall close together. The first one sets
// ended_ and decides the result, so a reward cannot follow a close. Destroying the game object
// removes the whole canvas, as this component sits on its root.
void AdClipOverlay::End(ClipAdClient::End end, const std::string& why) {
    if (ended_) return;
    ended_ = true;
    if (auto c = client.lock()) c->Ended(end, why);
    Destroy(gameObject());
}

}  // namespace engine
