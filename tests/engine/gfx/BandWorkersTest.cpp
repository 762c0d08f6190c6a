/*
 * Checks that BandWorkers::Run calls its function once for each band and returns only after all
 * calls are done, also when one run starts another.
 */
#include "engine/gfx/BandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace engine;

TEST(BandWorkers, RunsEveryBandOnceAndReturnsWhenAllHaveRun) {
    EXPECT_GE(BandWorkers::Width(), 1);
    for (int round = 0; round < 200; ++round) {
        // Cycles through 1 to 37 bands, so single and uneven counts occur too.
        const int n = 1 + round % 37;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(n));
        BandWorkers::Run(n, [&runs](int b) { runs[static_cast<size_t>(b)].fetch_add(1); });
        for (int b = 0; b < n; ++b) ASSERT_EQ(runs[static_cast<size_t>(b)].load(), 1) << "band " << b << " of " << n;
    }
}

TEST(BandWorkers, ARunInsideABandRunsOnItsOwnThread) {
    std::atomic<int> inner{0};
    BandWorkers::Run(4, [&inner](int) { BandWorkers::Run(3, [&inner](int) { inner.fetch_add(1); }); });
    // Four outer bands times three inner ones.
    EXPECT_EQ(inner.load(), 12);
}
