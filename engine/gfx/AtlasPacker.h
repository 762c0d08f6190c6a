#pragma once
// Packs pictures into one sprite atlas: a texture and the description the
// atlas loaders read,
//   {"texture": "<atlas>_tex", "sprites": [{"name": "<stem>", "rect": [x, y, w, h],
//                                           "offset": [left, bottom], "size": [w, h]}]}
// with rects in pixels, y up from the bottom row. Each picture keeps only the
// box around its pixels that are not (0, 0, 0, 0), one clear pixel wider so
// that filtering at its edge reads what the whole picture gives; "offset"
// places rect in the whole picture of "size" (both left out when nothing was
// cut). Pictures sit on shelves with a clear gutter, so a sprite never
// samples its neighbour.
#include <string>
#include <vector>

#include "engine/gfx/ImageCodec.h"

namespace engine::AtlasPacker {

struct Picture {
    std::string name;
    DecodedImage image;
};

struct Placement {
    std::string name;
    int x = 0, y = 0;  // top-left corner in the texture, rows counted from the top
    int width = 0, height = 0;
    PixelBox kept;  // the part of the picture placed there (row 0 at its top)
    int pictureWidth = 0, pictureHeight = 0;
    bool trimmed() const { return kept != PixelBox{0, 0, pictureWidth, pictureHeight}; }
};

struct Packed {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row 0 at the top
    std::vector<Placement> placements;  // in the pictures' order
};

constexpr int kGutter = 2;

// The box of image worth keeping: its pixels that are not (0, 0, 0, 0) and
// one more on each side within the picture; a single pixel when all are clear.
PixelBox KeptBox(const DecodedImage& image);

// Shelves no wider than maxWidth (a wider picture gets a shelf of its own).
Packed Pack(const std::vector<Picture>& pictures, int maxWidth = 1024);

// Writes <folder>/<atlasName>.json and <folder>/<atlasName>_tex.png from the
// picture files, each sprite named by its file's stem. False (logged) when a
// picture does not decode, two share a stem, or a file cannot be written.
bool PackFiles(const std::string& atlasName, const std::string& folder, const std::vector<std::string>& files);

// velq_pack --atlas <atlas name> <output folder> <picture>...; the exit code.
int RunCommand(const std::vector<std::string>& args);

}  // namespace engine::AtlasPacker
