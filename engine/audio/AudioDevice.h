#pragma once
// The audio output. Everything that plays is summed by our own mixer into
// 48 kHz stereo float; the device only carries that out.
//
//   Sdl:  an SDL2 audio device whose callback pulls from the mixer.
//   Null: no sound; playback advances by frame time (Time::deltaTime) from a
//         frame-loop hook, so frame-stepped runs see exact playback times.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class AudioMixerGroup;

enum class AudioDeviceKind { Auto, Null, Sdl };

class AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Opens the output once; later calls keep the open device and return its
    // kind. Auto picks Null when VELQ_AUDIO=null, when there is no display,
    // or when SDL cannot open a device; VELQ_AUDIO=sdl forces an SDL try.
    static AudioDeviceKind Open(AudioDeviceKind kind = AudioDeviceKind::Auto);
    static void Close();
    static bool IsOpen();
    static AudioDeviceKind Kind();

    // Null device: mixes and advances playback by seconds. The frame hook
    // calls it with Time::deltaTime; tests may call it directly.
    static void Advance(double seconds);

    // What was mixed in the last block (interleaved stereo).
    static std::vector<float> LastMixed();
    // Peak absolute level in the last block of everything heard through a
    // group (its own sources and its subgroups, after gains); null group:
    // the whole output.
    static float Peak(const AudioMixerGroup* group = nullptr);
};

// Play and stop events, for tests of the game's sound logic.
struct AudioEventRecord {
    enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause, End };
    Kind kind;
    std::string clip;  // clip name ("" when none)
    std::string source;  // name of the source's object
    int sourceId = 0;  // the source's instance ID
    std::string group;  // path of the output group ("" when none)
    int frame = 0;  // Time::frameCount when it happened
};

class AudioRecorder {
public:
    static const std::vector<AudioEventRecord>& Events();
    static void Clear();
    static void Record(AudioEventRecord record);
    // Called for every event as it is recorded.
    static Event<const AudioEventRecord&>& OnEvent();
};

const char* ToString(AudioEventRecord::Kind kind);

}  // namespace engine
