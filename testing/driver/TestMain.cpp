// The main of every test program: GoogleTest with the world reset before and
// after each test, so a test program run whole behaves like one process per
// test.
#include <gtest/gtest.h>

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

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldReset);
    return RUN_ALL_TESTS();
}
