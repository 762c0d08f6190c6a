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

void Copy(const DecodedImage& from, Packed& to, int atX, int atY) {
    const size_t row = static_cast<size_t>(from.width) * 4;
    for (int y = 0; y < from.height; ++y) {
        const uint8_t* src = from.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* dst = to.rgba.data() + (static_cast<size_t>(atY + y) * to.width + atX) * 4;
        std::copy(src, src + row, dst);
    }
}

std::string Description(const std::string& atlasName, const Packed& packed) {
    nlohmann::json sprites = nlohmann::json::array();
    for (const Placement& p : packed.placements)
        sprites.push_back({{"name", p.name}, {"rect", {p.x, packed.height - p.y - p.height, p.width, p.height}}});
    return nlohmann::json{{"texture", atlasName + "_tex"}, {"sprites", sprites}}.dump(1) + "\n";
}

}  // namespace

Packed Pack(const std::vector<Picture>& pictures, int maxWidth) {
    Packed packed;
    packed.placements.resize(pictures.size());
    // Tallest first, so each shelf wastes little height; equal heights keep their order.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a].image.height > pictures[b].image.height; });
    int x = kGutter, y = kGutter, shelf = 0;
    for (size_t i : order) {
        const DecodedImage& image = pictures[i].image;
        if (x > kGutter && x + image.width + kGutter > maxWidth) {
            x = kGutter;
            y += shelf + kGutter;
            shelf = 0;
        }
        packed.placements[i] = {pictures[i].name, x, y, image.width, image.height};
        x += image.width + kGutter;
        shelf = std::max(shelf, image.height);
        packed.width = std::max(packed.width, x);
    }
    packed.height = pictures.empty() ? 0 : y + shelf + kGutter;
    packed.rgba.assign(static_cast<size_t>(packed.width) * packed.height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i)
        Copy(pictures[i].image, packed, packed.placements[i].x, packed.placements[i].y);
    return packed;
}

bool PackFiles(const std::string& atlasName, const std::string& folder, const std::vector<std::string>& files) {
    std::vector<Picture> pictures;
    std::set<std::string> names;
    for (const std::string& file : files) {
        const std::string stem = Files::Stem(file);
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
    return png && Files::WriteBytes(folder + "/" + atlasName + "_tex.png", *png) &&
           Files::WriteText(folder + "/" + atlasName + ".json", Description(atlasName, packed));
}

int RunCommand(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::cerr << "usage: velq_pack --atlas <atlas name> <output folder> <picture>...\n";
        return 2;
    }
    return PackFiles(args[0], args[1], std::vector<std::string>(args.begin() + 2, args.end())) ? 0 : 1;
}

}  // namespace engine::AtlasPacker
