#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "game/core/VELQMainSystem.h"

// Content files may be larger than 2 GiB; their listed size must survive.
TEST(AssetsRecord, FileSizePastFourGibibytesIsKept) {
    auto j = nlohmann::json::parse(
        R"({"assetID": 7, "lang": "ja", "fileURL": "https://x/files/a", "fileSize": 5000000000})");
    auto a = j.get<VELQMainSystem::Assets>();
    EXPECT_EQ(a.fileSize, 5000000000LL);
    EXPECT_EQ(a.fileURL, "https://x/files/a");
}
