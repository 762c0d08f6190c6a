// Every test program keeps the folders its tests make inside one folder of
// its own, which it removes when it ends, so repeated runs leave nothing
// behind in the machine's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Paths.h"

TEST(TestFolders, TemporaryAndDataFoldersLieInTheProgramsOwnFolder) {
    const std::filesystem::path made = engine::Paths::MakeTempFolder("probe");
    ASSERT_FALSE(made.empty());
    const std::filesystem::path own = made.parent_path();
    EXPECT_EQ(own.filename().string().rfind("velq-test-", 0), 0u) << own;
    const char* data = std::getenv("VELQ_DATA_DIR");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::filesystem::path(data).parent_path(), own);
    EXPECT_TRUE(std::filesystem::is_directory(data));
}
