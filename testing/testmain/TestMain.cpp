// The main of every test program: GoogleTest with the world reset before and
// after each test, so a test program run whole behaves like one process per
// test.
#include <gtest/gtest.h>

#include "engine/app/World.h"

namespace {

class WorldReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::World::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::World::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldReset);
    return RUN_ALL_TESTS();
}
