#pragma once
// Internals of the mixer shared by the sources, streams, groups and devices.
// Everything here is guarded by Mutex(): the SDL callback mixes on its own
// thread while the game changes sources on the main thread.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixerGroup;
class AudioSource;
class AudioStream;

namespace audio_detail {

struct Voice {
    AudioClipPtr clip;
    double position = 0.0;  // in clip frames
    bool playing = false;
    bool paused = false;
    float scale = 1.0f;
};

// What the mixer knows of one source; the source copies its settings in.
struct SourceState {
    Voice main;
    std::vector<Voice> oneShots;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    AudioMixerGroup* group = nullptr;
    // Clips that reached their end while mixing; the main thread reports them.
    std::vector<AudioClipPtr> ended;
};

}  // namespace audio_detail

class AudioEngine {
public:
    static std::mutex& Mutex();
    // Product of the linear gains of the group and its ancestors (cached
    // until a group's volume changes).
    static float GroupGainLocked(const AudioMixerGroup* group);
    static void GainsChangedLocked();
    // True when some voice plays (not paused) or a playing stream has sound queued.
    static bool AnythingSoundsLocked();

    // Main thread: sources and streams announce themselves.
    static std::shared_ptr<audio_detail::SourceState> AddSource(AudioSource* source);
    static void RemoveSource(AudioSource* source);
    static void AddStream(AudioStream* stream);
    static void RemoveStream(AudioStream* stream);

    // Mixes frames of output that last `seconds` of playback into out
    // (interleaved stereo, overwritten).
    static void MixLocked(float* out, int frames, double seconds);

    // Main thread: copies every source's settings and reports clips that ended.
    static void SyncSources();
    static void ReportEnded();
};

}  // namespace engine
