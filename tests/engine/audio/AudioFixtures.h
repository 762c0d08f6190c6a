#pragma once
// Sound files written by libsndfile for the tests; nothing binary is kept in
// the repository.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"

namespace engine::testing {

// Interleaved samples of a sine tone.
inline std::vector<float> Tone(int frames, int channels, int rate, float hz, float amp) {
    std::vector<float> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i) * channels + c] = amp * std::sin(6.2831853f * hz * i / rate);
    return s;
}

// Encodes samples into a file of the given libsndfile format and returns its
// bytes; nullopt when this libsndfile cannot write that format.
inline std::optional<std::vector<uint8_t>> Encode(int format, const std::vector<float>& samples, int channels,
                                                  int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info)) return std::nullopt;
    std::string path = Files::Join(Paths::MakeTempFolder("audio"), "clip.bin");
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return std::nullopt;
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(f);
    return Files::ReadBytes(path);
}

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

}  // namespace engine::testing
