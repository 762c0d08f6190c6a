#pragma once
// PNG and JPEG decoding to RGBA8, PNG encoding to bytes and files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row 0 at the top
};

namespace ImageCodec {

enum class Format { Unknown, Png, Jpeg };
Format Sniff(const std::vector<uint8_t>& bytes);

// The pixel bytes a decode will make (width x height x 4), read from the
// header alone; 0 when the header does not tell.
size_t DecodedSize(const std::vector<uint8_t>& bytes);

// Empty (and a logged error naming `what`) when the data is damaged or of
// another kind.
std::optional<DecodedImage> Decode(const std::vector<uint8_t>& bytes, const std::string& what = "image");
std::optional<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture);
// Atomic write (temporary name, then rename).
bool SavePng(const Texture& texture, const std::string& path);

}  // namespace ImageCodec
}  // namespace engine
