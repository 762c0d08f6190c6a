// The stage pictures rendered at build time: opaque drawings are stored
// without alpha (they load as RGB, a quarter smaller) and every row is
// unfiltered, which inflates several times faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tests/engine/gfx/GfxTestUtil.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Pictures(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Folder {
    const char* path;  // under the build folder
    bool opaque;
};

TEST(StageArt, PicturesAreStoredUnfilteredAndOpaqueOnesWithoutAlpha) {
    const Folder kFolders[] = {
        {"stage-art/pack/bg_stage", true}, {"stage-art/pack/cg_stage", true}, {"stage-store/cast", false}};
    for (const Folder& folder : kFolders) {
        const std::vector<std::string> pictures = Pictures(std::string(VELQ_BINARY_DIR) + "/" + folder.path);
        ASSERT_FALSE(pictures.empty()) << folder.path;
        for (const std::string& path : pictures) {
            const std::vector<uint8_t> bytes = engine::Files::ReadBytes(path).value_or(std::vector<uint8_t>{});
            ASSERT_GT(bytes.size(), 26u) << path;
            if (folder.opaque) {
                EXPECT_EQ(bytes[25], 2) << path << " has an alpha channel";
            }
            const std::vector<int> filters = gfxtest::PngRowFilters(bytes);
            ASSERT_FALSE(filters.empty()) << path;
            EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), static_cast<long>(filters.size())) << path;
        }
    }
}

}  // namespace
