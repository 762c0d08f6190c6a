/*
 * Builds an atlas in memory and writes it out as a PNG and a JSON file. RunCommand passes its
 * arguments to PackFiles, which decodes the pictures and gives them to Pack; Pack trims each with
 * KeptBox, assigns places, then copies the pixels. Rows count from the top throughout, and only
 * Description turns them to count from the bottom.
 */
#include "engine/gfx/AtlasPacker.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine::AtlasPacker {

namespace {

// Copies box row by row at four bytes a pixel. Nothing is clipped: box must lie inside from, and
// to must already be sized to hold it at (atX, atY).
void Copy(const DecodedImage& from, const PixelBox& box, Packed& to, int atX, int atY) {
    const size_t row = static_cast<size_t>(box.width) * 4;
    for (int y = 0; y < box.height; ++y) {
        const uint8_t* src = from.rgba.data() + (static_cast<size_t>(box.y + y) * from.width + box.x) * 4;
        uint8_t* dst = to.rgba.data() + (static_cast<size_t>(atY + y) * to.width + atX) * 4;
        std::copy(src, src + row, dst);
    }
}

// All four channels count, so a pixel with alpha 0 but some colour left is not clear and stays in
// the kept box.
bool Clear(const uint8_t* pixel) { return (pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0; }

std::string Description(const std::string& atlasName, const Packed& packed) {
    nlohmann::json sprites = nlohmann::json::array();
    for (const Placement& p : packed.placements) {
        // The sprite's bottom edge counted from the bottom: in a texture 100 high, a sprite at y 2
        // and 30 high gets 100 - 2 - 30 = 68.
        nlohmann::json sprite = {{"name", p.name}, {"rect", {p.x, packed.height - p.y - p.height, p.width, p.height}}};
        if (p.trimmed()) {
            sprite["offset"] = {p.kept.x, p.pictureHeight - p.kept.y - p.kept.height};
            sprite["size"] = {p.pictureWidth, p.pictureHeight};
        }
        sprites.push_back(std::move(sprite));
    }
    return nlohmann::json{{"texture", atlasName + "_tex"}, {"sprites", sprites}}.dump(1) + "\n";
}

}  // namespace

PixelBox KeptBox(const DecodedImage& image) {
    // The bounds start inside out, so the first pixel found sets all four; x1 still at -1 means
    // none was found.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            if (Clear(row + static_cast<size_t>(x) * 4)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // The min keeps the box inside a picture that has no width or height.
    if (x1 < 0) return {0, 0, std::min(1, image.width), std::min(1, image.height)};
    // Visible columns 5 to 9 of a picture 10 wide become 4 to 9: the left side gains one, the
    // right is already at the edge.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(image.width - 1, x1 + 1);
    y1 = std::min(image.height - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Packed Pack(const std::vector<Picture>& pictures, int maxWidth) {
    Packed packed;
    std::vector<PixelBox> kept;
    for (const Picture& p : pictures) kept.push_back(KeptBox(p.image));
    packed.placements.resize(pictures.size());
    // Tallest first, so each shelf wastes little height; equal heights keep their order.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices rather than pictures, so kept and pictures still match by index.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return kept[a].height > kept[b].height; });
    int x = kGutter, y = kGutter, shelf = 0;
    for (size_t i : order) {
        const PixelBox& box = kept[i];
        // An empty shelf is never left, so a picture that is too wide is still placed. At x 1000
        // with maxWidth 1024, a box 22 wide just fits (1000 + 22 + 2) and one 23 wide starts a new
        // shelf.
        if (x > kGutter && x + box.width + kGutter > maxWidth) {
            x = kGutter;
            y += shelf + kGutter;
            shelf = 0;
        }
        const DecodedImage& image = pictures[i].image;
        // Stored under the picture's own index, not its turn in the sorted order.
        packed.placements[i] = {pictures[i].name, x, y, box.width, box.height, box, image.width, image.height};
        x += box.width + kGutter;
        shelf = std::max(shelf, box.height);
        // x has already moved past the right-hand gutter, so the width includes it.
        packed.width = std::max(packed.width, x);
    }
    packed.height = pictures.empty() ? 0 : y + shelf + kGutter;
    // The zero fill is what makes the gutters clear, and it has to come before the copies.
    packed.rgba.assign(static_cast<size_t>(packed.width) * packed.height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i)
        Copy(pictures[i].image, kept[i], packed, packed.placements[i].x, packed.placements[i].y);
    return packed;
}

bool PackFiles(const std::string& atlasName, const std::string& folder, const std::vector<std::string>& files) {
    std::vector<Picture> pictures;
    std::set<std::string> names;
    for (const std::string& file : files) {
        const std::string stem = Files::Stem(file);
        // The stem becomes the sprite's name, so a repeat stops the run before anything is
        // written.
        if (!names.insert(stem).second) {
            Log::Error("AtlasPacker: two pictures named " + stem + " in " + atlasName);
            return false;
        }
        auto bytes = Files::ReadBytes(file);
        auto image = bytes ? ImageCodec::Decode(*bytes, file) : std::nullopt;
        if (!image) {
            Log::Error("AtlasPacker: cannot read " + file);
            return false;
        }
        pictures.push_back({stem, std::move(*image)});
    }
    if (pictures.empty()) {
        Log::Error("AtlasPacker: no pictures for " + atlasName);
        return false;
    }
    const Packed packed = Pack(pictures);
    auto png = ImageCodec::EncodePng(packed.width, packed.height, packed.rgba);
    // The texture goes first: if it fails no description is written, but a failed description
    // leaves the new texture behind.
    return png && Files::WriteBytes(folder + "/" + atlasName + "_tex.png", *png) &&
           Files::WriteText(folder + "/" + atlasName + ".json", Description(atlasName, packed));
}

// args starts at the atlas name. Exit codes are 0 for success, 1 for a failed pack and 2 for too
// few arguments.
int RunCommand(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::cerr << "usage: velq_pack --atlas <atlas name> <output folder> <picture>...\n";
        return 2;
    }
    return PackFiles(args[0], args[1], std::vector<std::string>(args.begin() + 2, args.end())) ? 0 : 1;
}

}  // namespace engine::AtlasPacker
