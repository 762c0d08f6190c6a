// The logging implementations of the small ports, which is what the game uses
// on this platform.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/platform/PortSlot.h"
#include "engine/platform/Push.h"
#include "engine/platform/Share.h"
#include "engine/platform/SpriteAnimation.h"

namespace engine {

// --- attribution -------------------------------------------------------------

AttributionClient& AttributionClient::Current() {
    // The slot makes its logging default on first use.
    return *detail::PortSlot<AttributionClient, LoggingAttributionClient>();
}

void AttributionClient::SetCurrent(std::shared_ptr<AttributionClient> client) {
    // Passing null returns to the logging client; the same holds for the other ports here.
    detail::SetPort<AttributionClient, LoggingAttributionClient>(std::move(client));
}

void LoggingAttributionClient::TrackEvent(const std::string& token) { Log::Info("analytics: event " + token); }

// --- push --------------------------------------------------------------------

PushClient& PushClient::Current() { return *detail::PortSlot<PushClient, LoggingPushClient>(); }

void PushClient::SetCurrent(std::shared_ptr<PushClient> client) {
    detail::SetPort<PushClient, LoggingPushClient>(std::move(client));
}

void LoggingPushClient::Init() {
    // Set although no notification will come, so the client counts as initialised.
    initialised_ = true;
    Log::Info("push: initialised (no notifications on this platform)");
}

// --- share -------------------------------------------------------------------

ShareClient& ShareClient::Current() { return *detail::PortSlot<ShareClient, LoggingShareClient>(); }

void ShareClient::SetCurrent(std::shared_ptr<ShareClient> client) {
    detail::SetPort<ShareClient, LoggingShareClient>(std::move(client));
}

void LoggingShareClient::Share(const std::string& text, const std::string& imagePath) {
    Log::Info("share: \"" + text + "\"" + (imagePath.empty() ? "" : " with " + imagePath));
    // The text decides, not the picture: Share("", "a.png") reports SharedPicture, while a text
    // with a picture reports SharedText.
    const ShareResult result = text.empty() ? ShareResult::SharedPicture : ShareResult::SharedText;
    // The result arrives in a later frame, and is dropped if the client has gone by then.
    PlatformQueue::Post([self = weak_from_this(), result] {
        if (auto client = self.lock()) client->onResult.Invoke(result);
    });
}

// --- sprite animation --------------------------------------------------------

SpriteAnimator& SpriteAnimator::Current() { return *detail::PortSlot<SpriteAnimator, LoggingSpriteAnimator>(); }

void SpriteAnimator::SetCurrent(std::shared_ptr<SpriteAnimator> client) {
    detail::SetPort<SpriteAnimator, LoggingSpriteAnimator>(std::move(client));
}

// Nothing is drawn. A looping animation counts as playing until Stop or another Play on the same
// target; any other finishes when the queue next runs.
void LoggingSpriteAnimator::Play(Ref<Object> target, const std::string& animation, bool loop) {
    Log::Info("sprite animation: " + animation + (loop ? " (loop)" : ""));
    // A target has at most one entry, so a new animation replaces the old one, which then never
    // reports onFinished.
    std::erase_if(playing_, [&](const Playing& p) { return p.target == target; });
    // The serial tells apart two plays on one target. If "walk" gets serial 7 and "run" replaces
    // it with 8 in the same frame, the callback for 7 finds no entry and only "run" finishes.
    const unsigned serial = ++serial_;
    playing_.push_back({target, animation, loop, serial});
    if (loop) return;
    PlatformQueue::Post([self = weak_from_this(), serial] {
        // weak_from_this yields the base type, and the cast gives access to playing_. It is valid
        // because this class posted the callback for itself.
        auto me = std::static_pointer_cast<LoggingSpriteAnimator>(self.lock());
        if (!me) return;
        auto it = std::find_if(me->playing_.begin(), me->playing_.end(),
                               [serial](const Playing& p) { return p.serial == serial; });
        if (it == me->playing_.end()) return;  // stopped or replaced meanwhile
        // Copied because erase invalidates the iterator. The entry goes before the event, so a
        // listener sees the target as idle and can start its next animation.
        Playing done = *it;
        me->playing_.erase(it);
        me->onFinished.Invoke(done.target, done.animation);
    });
}

// Raises no onFinished; the callback still waiting for a stopped animation finds its serial gone.
void LoggingSpriteAnimator::Stop(Ref<Object> target) {
    std::erase_if(playing_, [&](const Playing& p) { return p.target == target; });
}

bool LoggingSpriteAnimator::IsPlaying(Ref<Object> target) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.target == target; });
}

void RecordingSpriteAnimator::Play(Ref<Object> target, const std::string& animation, bool loop) {
    // plays keeps the full history for the test, while active_ holds just the current animation of
    // each target.
    plays.push_back({target, animation, loop});
    std::erase_if(active_, [&](const Played& p) { return p.target == target; });
    active_.push_back({target, animation, loop});
}

void RecordingSpriteAnimator::Stop(Ref<Object> target) {
    // Recorded even when the target was not playing.
    stops.push_back(target);
    std::erase_if(active_, [&](const Played& p) { return p.target == target; });
}

bool RecordingSpriteAnimator::IsPlaying(Ref<Object> target) const {
    return std::any_of(active_.begin(), active_.end(), [&](const Played& p) { return p.target == target; });
}

// Lets a test end an animation now, a looping one included. A target with nothing active raises no
// event.
void RecordingSpriteAnimator::Finish(Ref<Object> target) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Played& p) { return p.target == target; });
    if (it == active_.end()) return;
    // Copied and erased before the event, so a listener may call Play on the same target without
    // its new entry being removed.
    Played done = *it;
    active_.erase(it);
    onFinished.Invoke(done.target, done.animation);
}

}  // namespace engine
