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
// own, and the temporary folders tests make must not pile up in the
// machine's: the program gets a fresh folder of its own for both, removed at
// the end.
std::string PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velq-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    if (const char* set = std::getenv("VELQ_DATA_DIR"); !set || !*set) {
        const std::string data = pattern + "/data";
        std::error_code ignored;
        std::filesystem::create_directory(data, ignored);
        setenv("VELQ_DATA_DIR", data.c_str(), 1);
    }
    setenv("TMPDIR", pattern.c_str(), 1);  // where temp_directory_path() looks first
    return pattern;
}

int main(int argc, char** argv) {
    const std::string folder = PrivateFolder();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldReset);
    const int result = RUN_ALL_TESTS();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
