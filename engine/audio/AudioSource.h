#pragma once
// A component that plays clips: one main clip (play, stop, pause, loop,
// playback time) and any number of one-shots that overlap it and each other.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerGroup;
namespace audio_detail {
struct SourceState;
}

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    // Settings; the mixer takes them up from its next block (and at once on
    // Play and PlayOneShot).
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;  // playback rate, 0 to 3
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the main clip (one-shots go on).
    void set_clip(AudioClipPtr clip);

    // From the start, or from the time set while stopped; resumes a paused
    // main clip instead; restarts a playing one.
    void Play();
    // Stops the main clip and every one-shot; the time returns to 0.
    void Stop();
    // Pauses everything that sounds on this source, keeping its time.
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // True while the main clip or a one-shot sounds (false while paused).
    bool isPlaying() const;
    // Playback time of the main clip in seconds.
    float time() const;
    void set_time(float seconds);
    int timeSamples() const;
    void set_timeSamples(int samples);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioEngine;
    void SyncLocked();
    void RecordEvent(AudioEventRecord::Kind kind, const AudioClipPtr& clip) const;

    AudioClipPtr clip_;
    std::shared_ptr<audio_detail::SourceState> state_;
    bool registered_ = false;
};

}  // namespace engine
