/*
 * Turns the calls of a sound source into edits of a SourceState that it shares with AudioEngine,
 * made under the audio lock. The main clip is one voice that keeps its position between calls;
 * each one-shot is a voice of its own in a list. Public settings are plain fields, which
 * SyncLocked cleans and copies into that state. Playback events are recorded after the lock is
 * released.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSource::AudioSource() : state_(AudioEngine::AddSource(this)), registered_(true) {}

AudioSource::~AudioSource() {
    if (registered_) AudioEngine::RemoveSource(this);
}

// The caller holds the audio lock. NaN would pass through std::clamp unchanged, so it is tested
// first: a NaN volume is silent, a NaN pitch plays at normal rate. A pitch of 5 becomes 3.
void AudioSource::SyncLocked() {
    state_->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    state_->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
    state_->loop = loop;
    state_->mute = mute;
    state_->group = outputAudioMixerGroup;
}

void AudioSource::RecordEvent(AudioEventRecord::Kind kind, const AudioClipPtr& clip) const {
    AudioEventRecord r{kind,
                       clip ? clip->name : "",
                       gameObject() ? gameObject()->name : name,
                       GetInstanceID(),
                       outputAudioMixerGroup ? outputAudioMixerGroup->path() : "",
                       Time::frameCount};
    AudioRecorder::Record(std::move(r));
}

void AudioSource::set_clip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    std::lock_guard lock(AudioEngine::Mutex());
    // Replacing the whole voice drops the old clip's position along with its flags.
    state_->main = audio_detail::Voice{};
}

void AudioSource::Play() {
    if (!clip_) return;
    // A source without a game object may play; isActiveAndEnabled would be false for it, so the
    // object is tested first.
    if (gameObject() && !isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source (" + gameObject()->name + ")");
        return;
    }
    {
        std::lock_guard lock(AudioEngine::Mutex());
        SyncLocked();
        auto& v = state_->main;
        const bool resume = v.paused && v.clip == clip_;
        if (!resume) {
            // A time set while stopped is where the clip starts.
            double start = v.playing ? 0.0 : v.position;
            // With a 1000-sample clip, a stopped voice at 400 starts at 400, a playing one
            // restarts at 0, and a position of 1000 or more falls back to 0.
            if (v.clip != clip_ || start >= clip_->samples()) start = 0.0;
            v.clip = clip_;
            v.position = start;
        }
        v.playing = true;
        v.paused = false;
    }
    RecordEvent(AudioEventRecord::Kind::Play, clip_);
}

void AudioSource::Stop() {
    bool wasSounding;
    AudioClipPtr clip;
    {
        std::lock_guard lock(AudioEngine::Mutex());
        auto& s = *state_;
        wasSounding = s.main.playing || !s.oneShots.empty();
        // The event names the main clip if it was playing or paused, otherwise the newest
        // one-shot. It is copied here because clearing the list drops the voices.
        clip = s.main.playing ? s.main.clip : (s.oneShots.empty() ? nullptr : s.oneShots.back().clip);
        s.main.playing = false;
        s.main.paused = false;
        s.main.position = 0.0;
        s.oneShots.clear();
    }
    if (wasSounding) RecordEvent(AudioEventRecord::Kind::Stop, clip);
}

void AudioSource::Pause() {
    bool changed = false;
    {
        std::lock_guard lock(AudioEngine::Mutex());
        auto& s = *state_;
        if (s.main.playing && !s.main.paused) s.main.paused = changed = true;
        for (auto& v : s.oneShots)
            if (!v.paused) v.paused = changed = true;
    }
    // Carries the main clip even when only one-shots were paused.
    if (changed) RecordEvent(AudioEventRecord::Kind::Pause, clip_);
}

void AudioSource::UnPause() {
    bool changed = false;
    {
        std::lock_guard lock(AudioEngine::Mutex());
        auto& s = *state_;
        if (s.main.playing && s.main.paused) {
            s.main.paused = false;
            changed = true;
        }
        for (auto& v : s.oneShots)
            if (v.paused) {
                v.paused = false;
                changed = true;
            }
    }
    if (changed) RecordEvent(AudioEventRecord::Kind::UnPause, clip_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot without a clip");
        return;
    }
    if (gameObject() && !isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled audio source (" + gameObject()->name + ")");
        return;
    }
    {
        std::lock_guard lock(AudioEngine::Mutex());
        SyncLocked();
        audio_detail::Voice v;
        v.clip = clip;
        v.playing = true;
        // Negative scales become 0, but there is no upper limit. NaN is caught first because
        // std::max would return it.
        v.scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
        state_->oneShots.push_back(std::move(v));
    }
    RecordEvent(AudioEventRecord::Kind::PlayOneShot, clip);
}

bool AudioSource::isPlaying() const {
    std::lock_guard lock(AudioEngine::Mutex());
    const auto& s = *state_;
    if (s.main.playing && !s.main.paused) return true;
    return std::any_of(s.oneShots.begin(), s.oneShots.end(), [](const audio_detail::Voice& v) { return !v.paused; });
}

float AudioSource::time() const {
    std::lock_guard lock(AudioEngine::Mutex());
    const auto& v = state_->main;
    // The position counts samples of the voice's own clip, so that clip's rate is used: 88200
    // samples at 44100 Hz read as 2 seconds.
    const AudioClipPtr& c = v.clip ? v.clip : clip_;
    if (!c || c->frequency() <= 0) return 0.0f;
    return static_cast<float>(v.position / c->frequency());
}

void AudioSource::set_time(float seconds) {
    if (!clip_ || std::isnan(seconds)) return;
    set_timeSamples(static_cast<int>(std::lround(static_cast<double>(seconds) * clip_->frequency())));
}

int AudioSource::timeSamples() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return static_cast<int>(state_->main.position);
}

void AudioSource::set_timeSamples(int samples) {
    if (!clip_) return;
    std::lock_guard lock(AudioEngine::Mutex());
    auto& v = state_->main;
    // Binds the voice to the clip before seeking; Play resets the start to 0 when the two differ,
    // which would lose the time set here.
    if (v.clip != clip_) {
        v = audio_detail::Voice{};
        v.clip = clip_;
    }
    // The last valid sample is the limit, 999 for 1000 samples. The inner max keeps the upper
    // bound at 0 for an empty clip, since std::clamp needs ordered bounds.
    v.position = std::clamp<double>(samples, 0.0, std::max(clip_->samples() - 1, 0));
}

void AudioSource::OnEnable() {
    // Runs on every enable, not just the first, so switching the source off and on starts the clip
    // again.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // Clearing the flag afterwards keeps the destructor from removing the source a second time.
    if (registered_) AudioEngine::RemoveSource(this);
    registered_ = false;
}

}  // namespace engine
