#pragma once
// PNG and JPEG decoding to RGBA8, PNG encoding to bytes and files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture;

// A box of an image's pixels, in image coordinates (row 0 at the top).
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelBox&) const = default;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row 0 at the top; RGB without alpha when channels is 3
    int channels = 4;
    // Set when rgba holds only this box of the image: every pixel outside it is (0, 0, 0, 0).
    std::optional<PixelBox> held;
};

namespace ImageCodec {

enum class Format { Unknown, Png, Jpeg };
Format Sniff(const std::vector<uint8_t>& bytes);

// RGBA always, or RGB for a picture that has no alpha (a JPEG, a PNG
// without an alpha channel or transparency chunk): the same colours in
// three quarters of the bytes. Compact is OpaqueAsRgb, and a picture with
// alpha whose border is fully clear (zero in every channel) keeps only the
// box within, when that leaves out at least a quarter of its bytes: what it
// shows stays the same to the last bit.
enum class Layout { Rgba, OpaqueAsRgb, Compact };

// The pixel bytes a decode will make at most (width x height x 4, or x 3
// for a picture without alpha in OpaqueAsRgb or Compact), read from the chunks or markers
// before the pixel data; 0 when they do not tell.
size_t DecodedSize(const std::vector<uint8_t>& bytes, Layout layout = Layout::Rgba);

// The width and height (at x = y = 0) the header gives before the pixel
// data; nullopt when it gives none or an unusable one.
std::optional<PixelBox> Dimensions(const std::vector<uint8_t>& bytes);

// Empty (and a logged error naming `what`) when the data is damaged or of
// another kind.
std::optional<DecodedImage> Decode(const std::vector<uint8_t>& bytes, const std::string& what = "image",
                                   Layout layout = Layout::Rgba);
// Keeps only the box around the pixels that are not (0, 0, 0, 0) of an RGBA
// image when that leaves out at least a quarter of its bytes (Compact).
void DropClearBorder(DecodedImage& image);
std::optional<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture);
// Atomic write (temporary name, then rename).
bool SavePng(const Texture& texture, const std::string& path);

}  // namespace ImageCodec
}  // namespace engine
