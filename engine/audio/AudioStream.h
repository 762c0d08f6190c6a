#pragma once
// A stream of 48 kHz stereo float frames that a producer (the video player)
// pushes and the mixer drains, routed through a mixer group like a source.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup;

class AudioStream {
public:
    // Registered with the mixer for its whole life.
    static std::shared_ptr<AudioStream> Create(const std::string& name);
    ~AudioStream();

    std::string name() const { return name_; }

    // Appends interleaved stereo frames.
    void Push(const float* interleaved, size_t frames);
    void Clear();
    size_t QueuedFrames() const;
    // Frames the mixer has taken since creation (or the last Clear).
    size_t PlayedFrames() const;

    void SetPlaying(bool playing);
    bool playing() const;
    void SetVolume(float volume);
    void SetGroup(AudioMixerGroup* group);
    AudioMixerGroup* group() const;

private:
    friend class AudioEngine;
    AudioStream() = default;
    std::string name_;
    // Guarded by the audio lock.
    std::deque<float> queue_;
    size_t played_ = 0;
    bool playing_ = false;
    float volume_ = 1.0f;
    AudioMixerGroup* group_ = nullptr;
};

}  // namespace engine
