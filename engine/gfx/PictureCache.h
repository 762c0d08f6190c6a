#pragma once
// Decoded pictures by source, kept within a memory budget, and decodes
// started ahead on worker threads, so that the frame which shows a picture
// finds it decoded. Used from the frame loop's thread only; the workers only
// decode.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace engine::PictureCache {

using Bytes = std::vector<uint8_t>;
using ReadBytes = std::function<std::optional<Bytes>()>;

// The texture of `key`: the cached one, the decode ahead of it once done, or
// `read`'s bytes decoded now. Null (logged by the codec) when they do not decode.
TexturePtr Get(const std::string& key, const std::string& name, const ReadBytes& read);
// While one is alive on this thread, Get's pictures that are neither cached
// nor decoded ahead are decoded only once drawn (Texture::Later): a stage
// picture replaced before it is ever shown, as skipping replaces them, costs
// no decode.
class DecodeWhenDrawn {
public:
    DecodeWhenDrawn();
    ~DecodeWhenDrawn();
    DecodeWhenDrawn(const DecodeWhenDrawn&) = delete;
    DecodeWhenDrawn& operator=(const DecodeWhenDrawn&) = delete;
};

// Starts decoding for `key` off the frame unless it is cached or under way;
// `read` is called at once, on this thread.
void DecodeAhead(const std::string& key, const std::string& name, const ReadBytes& read);
// Cached or under way.
bool Has(const std::string& key);
// Decodes ahead not ended yet.
size_t UnderWay();

// Pictures no longer shown are let go, oldest use first, once all held
// pixels pass this many bytes (four 1080p pictures without alpha, held as
// RGB, and a cast); pictures in
// use, and those decoded ahead until asked for, stay however many there are.
// A decode ahead counts the pixels it will make (read from the picture's
// header) with those held and under way: past the budget it first lets go
// of pictures no longer shown, else it does not start. A pixel buffer kept
// for the next decode waits only in the room left (PixelBuffers::SetRoom).
inline constexpr size_t kDefaultBudget = 30u << 20;
void SetBudget(size_t bytes);
size_t Budget();
// Lets go of the screen-sized pictures (720p or more) no one shows and no
// look-ahead waits for: before something big is read, such as a new
// story's text, which they would otherwise be held with. The small ones
// (buttons, faces) stay: the next scene asks for them again at once.
void LetGoUnshown();
// Lets go of pictures no one shows, least recently used first (the big
// ones before the small), until at most `bytes` are held; the budget stays.
void LetGoDownTo(size_t bytes);
// Once the decodes under way have ended.
size_t BytesHeld();
// Now, without waiting: the held pixels and what the decodes under way will make.
size_t HeldNow();

struct Counts {
    long hits = 0;  // found decoded
    long aheadUsed = 0;  // taken from a decode ahead
    long decodedNow = 0;  // decoded in the asking frame
    long left = 0;  // left to be decoded once drawn
    long aheadStarted = 0;
};
Counts Stats();

// Waits for the decodes under way and forgets everything.
void Clear();

}  // namespace engine::PictureCache
