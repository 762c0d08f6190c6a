#pragma once
// Player of prepared sprite animations: plays a named animation on an object,
// once or looping; onFinished fires when a one-shot play ends (not on Stop).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class SpriteAnimator : public std::enable_shared_from_this<SpriteAnimator> {
public:
    virtual ~SpriteAnimator() = default;
    virtual void Play(Ref<Object> target, const std::string& animation, bool loop) = 0;
    virtual void Stop(Ref<Object> target) = 0;
    virtual bool IsPlaying(Ref<Object> target) const = 0;

    Event<Ref<Object>, std::string> onFinished;  // target, animation

    static SpriteAnimator& Current();
    static void SetCurrent(std::shared_ptr<SpriteAnimator> client);
};

// Without animation data: logs, and a one-shot play ends in the next frame so
// that whatever waits on it goes on. Owned by a shared_ptr.
class LoggingSpriteAnimator : public SpriteAnimator {
public:
    void Play(Ref<Object> target, const std::string& animation, bool loop) override;
    void Stop(Ref<Object> target) override;
    bool IsPlaying(Ref<Object> target) const override;

private:
    struct Playing {
        Ref<Object> target;
        std::string animation;
        bool loop = false;
        unsigned serial = 0;
    };
    std::vector<Playing> playing_;
    unsigned serial_ = 0;
};

class RecordingSpriteAnimator : public SpriteAnimator {
public:
    struct Played {
        Ref<Object> target;
        std::string animation;
        bool loop;
    };
    void Play(Ref<Object> target, const std::string& animation, bool loop) override;
    void Stop(Ref<Object> target) override;
    bool IsPlaying(Ref<Object> target) const override;
    // Ends the target's play as if it ran out; fires onFinished.
    void Finish(Ref<Object> target);

    std::vector<Played> plays;
    std::vector<Ref<Object>> stops;

private:
    std::vector<Played> active_;
};

}  // namespace engine
