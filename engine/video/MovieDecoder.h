#pragma once
// Frame-stepped decoding of a movie file with ffmpeg's libraries: the caller
// says how far playback has got, the decoder hands back the picture due at
// that time (RGBA) and feeds the sound (48 kHz stereo float) ahead of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioStream;

class MovieDecoder {
public:
    // Null when the file cannot be opened or has no video; error says why.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path, std::string& error);
    ~MovieDecoder();

    int width() const;
    int height() const;
    // Seconds; from the container, else from the frames seen so far.
    double length() const;
    bool hasAudio() const;

    // Decodes up to playback time t. When a newer frame is due, converts it
    // into rgba (width * height * 4) and returns true. Sound is decoded up to
    // t + lead seconds into the stream (when there is one).
    bool Advance(double t, std::vector<uint8_t>& rgba, AudioStream* sound, double lead);
    // Index of the last converted frame (-1 before the first).
    long frame() const;
    // True once no frame remains and t has passed the last frame's end.
    bool Finished(double t) const;

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
