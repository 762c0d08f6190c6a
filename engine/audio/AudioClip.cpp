/*
 * Turns encoded sound into interleaved float samples held in memory. A file is read whole and
 * passed to the memory loader, which lets libsndfile pull the bytes through a small set of
 * callbacks over one cursor. Decoding goes block by block, and the clip's length comes from what
 * was really decoded. Generated clips skip the decoder and have their sample buffer fitted to the
 * stated size. Failures are logged and give a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// libsndfile reads through these callbacks, so bytes from an archive or a
// download never need a temporary file.
struct MemoryFile {
    // Borrowed from the caller, so the bytes must stay alive until decoding ends.
    const uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // For 1000 bytes, an offset of -4 from SEEK_END lands on 996. Anything but SEEK_CUR and
    // SEEK_END counts from the start.
    sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    sf_count_t target = base + offset;
    // Standing exactly at the end is allowed, and the next read then returns 0. A refused seek
    // leaves the position as it was.
    if (target < 0 || target > f->size) return -1;
    f->pos = target;
    return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Near the end only the remainder is handed out: at position 990 of 1000, a request for 64
    // bytes gets 10.
    sf_count_t n = std::clamp<sf_count_t>(f->size - f->pos, 0, count);
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

// The stream is opened for reading only; this fills the slot in the callback table.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Clips longer than this (in samples) are refused rather than allocated.
constexpr sf_count_t kMaxSamples = sf_count_t(1) << 30;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0) {
        Log::Error("AudioClip: no data for \"" + name + "\"");
        return nullptr;
    }
    // The decoder keeps a pointer to this local, so it must be closed before the function returns.
    MemoryFile file{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!snd) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        Log::Error("AudioClip: cannot decode \"" + name + "\": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    // A zero or negative channel count or rate would break the sizes and divisions further down.
    // Zero frames is accepted.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames * info.channels > kMaxSamples) {
        Log::Error("AudioClip: bad stream format in \"" + name + "\"");
    } else {
        clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->channels_ = info.channels;
        clip->frequency_ = info.samplerate;
        // Some formats (MP3) only estimate their length, so read in blocks
        // until the decoder runs dry instead of trusting info.frames.
        const sf_count_t block = 4096;
        std::vector<float> buf(static_cast<size_t>(block * info.channels));
        std::vector<float>& out = clip->data_;
        // The header's length only sets the starting capacity; the vector still grows if more
        // arrives.
        out.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
        while (true) {
            sf_count_t got = sf_readf_float(snd, buf.data(), block);
            if (got <= 0) break;
            // The decoder counts in frames: 4096 stereo frames are 8192 floats.
            out.insert(out.end(), buf.begin(), buf.begin() + got * info.channels);
            // The header can understate the length, so the real size is watched as well.
            if (static_cast<sf_count_t>(out.size()) > kMaxSamples) break;
        }
        // An error after some sound was decoded keeps that part; only a clip with nothing in it is
        // dropped.
        if (sf_error(snd) != SF_ERR_NO_ERROR && out.empty()) {
            Log::Error("AudioClip: cannot decode \"" + name + "\": " + sf_strerror(snd));
            clip.reset();
        } else if (info.frames > 0 && static_cast<sf_count_t>(out.size()) < info.frames * info.channels) {
            Log::Warning("AudioClip: \"" + name + "\" is shorter than its header says (damaged or cut off)");
        }
        // 88200 floats in stereo make 44100 frames.
        if (clip) clip->frames_ = static_cast<int>(out.size() / static_cast<size_t>(info.channels));
    }
    // Reached on the failure paths after opening too, so the handle is released in each case.
    sf_close(snd);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        Log::Error("AudioClip: cannot read \"" + path + "\"");
        return nullptr;
    }
    return LoadFromMemory(*bytes, Files::Stem(path));
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int frames, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels <= 0 || frequency <= 0 || frames < 0) {
        Log::Error("AudioClip::Create: bad format for \"" + name + "\"");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = frames;
    // Makes the buffer match the stated length: 4 stereo frames need 8 samples, so 5 given ones
    // get three zeros, and surplus ones are cut off.
    samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    clip->data_ = std::move(samples);
    return clip;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (data_.empty() || offsetSamples < 0 || offsetSamples >= frames_) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // In a stereo clip of 4 frames, offset 3 starts at sample 6 and reads 6, 7, 0, 1 and so on.
    // The empty check above keeps the modulo from dividing by zero.
    for (size_t i = 0; i < data.size(); ++i) data[i] = data_[(start + i) % data_.size()];
    return true;
}

}  // namespace engine
