// The main of every test program: GoogleTest with the world reset before and
// after each test, so a test program run whole behaves like one process per
// test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/World.h"
#include "testing/driver/TestDriver.h"

namespace velq::testing {

engine::HeadlessDriver& TestDriver() {
    static auto* driver = new engine::HeadlessDriver();  // never freed: outlives every test
    return *driver;
}

}  // namespace velq::testing

namespace {

void FreshWorld() {
    engine::World::Reset();
    velq::testing::TestDriver().SetFrameSeconds(1.0 / 60.0);
}

class WorldReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FreshWorld(); }
    void OnTestEnd(const ::testing::TestInfo&) override { FreshWorld(); }
};

}  // namespace

// Tests that forget to pick a data folder must not write into the player's
// own: the program gets a fresh one of its own, removed at the end.
std::string PrivateDataFolder() {
    if (const char* set = std::getenv("VELQ_DATA_DIR"); set && *set) return {};
    std::string pattern = (std::filesystem::temp_directory_path() / "velq-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    setenv("VELQ_DATA_DIR", pattern.c_str(), 1);
    return pattern;
}

int main(int argc, char** argv) {
    const std::string dataFolder = PrivateDataFolder();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldReset);
    const int result = RUN_ALL_TESTS();
    if (!dataFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }
    return result;
}
