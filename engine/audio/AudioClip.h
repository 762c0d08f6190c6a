#pragma once
// Decoded sound: interleaved float samples in memory. Clips are shared
// (std::shared_ptr) because the mixer may still be reading one after the
// code that loaded it has let go.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in sample frames (one frame holds one sample per channel).
    int samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }

    // Copies interleaved samples starting at frame offsetSamples into data,
    // as many as fit (wrapping past the end like a looping read). False when
    // the clip is empty or the offset is out of range.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // All samples, interleaved.
    const std::vector<float>& Samples() const { return data_; }

    // Decodes OGG Vorbis, WAV, FLAC, MP3... the format is read from the data,
    // never from the name. Null (and a logged error) when it cannot be decoded.
    static std::shared_ptr<AudioClip> LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
    static std::shared_ptr<AudioClip> LoadFromMemory(const std::vector<uint8_t>& data, const std::string& name) {
        return LoadFromMemory(data.data(), data.size(), name);
    }
    // Named after the file's stem.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);

    // A generated clip; samples are interleaved, frames * channels of them
    // (missing ones read as silence). Null for non-positive channels or rate.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int frames, int channels, int frequency,
                                             std::vector<float> samples = {});

private:
    int channels_ = 0;
    int frequency_ = 0;
    int frames_ = 0;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
