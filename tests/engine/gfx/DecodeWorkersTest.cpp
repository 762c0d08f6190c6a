// Picture work handed to a few long-lived threads off the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "engine/gfx/DecodeWorkers.h"

#ifdef __linux__
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace engine;

namespace {

// Generous: only a hang fails on it.
constexpr auto kAtMost = std::chrono::seconds(20);

template <class T>
T Await(std::future<T>& f) {
    if (f.wait_for(kAtMost) != std::future_status::ready) {
        ADD_FAILURE() << "the job did not run";
        return T{};
    }
    return f.get();
}

}  // namespace

TEST(DecodeWorkersTest, EveryJobRunsOnceOffTheHandingThreadOnAFewThreadsThatStay) {
    std::vector<std::future<std::thread::id>> runs;
    for (int i = 0; i < 64; ++i) runs.push_back(DecodeWorkers::Run([] { return std::this_thread::get_id(); }));
    std::set<std::thread::id> threads;
    for (auto& r : runs) threads.insert(Await(r));
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    EXPECT_GE(threads.size(), 1u);
    EXPECT_LE(threads.size(), 4u);  // no thread of its own per job
}

TEST(DecodeWorkersTest, AJobHandedOverAfterTheWorkersWentQuietStillRuns) {
    auto first = DecodeWorkers::Run([] { return 1; });
    EXPECT_EQ(Await(first), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // past the longest pause
    auto later = DecodeWorkers::Run([] { return 2; });
    EXPECT_EQ(Await(later), 2);
}

#ifdef __linux__
// A child of fork has no workers of its parent's: it starts its own.
TEST(DecodeWorkersTest, AForkedChildStartsWorkersOfItsOwn) {
    auto before = DecodeWorkers::Run([] { return 1; });
    ASSERT_EQ(Await(before), 1);
    // Forked while the parent's workers wait idle: a worker forked in the
    // middle of freeing the job may leave an allocator lock held in the child.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t child = fork();
    if (child == 0) {
        auto f = DecodeWorkers::Run([] { return 7; });
        _exit(f.wait_for(kAtMost) == std::future_status::ready && f.get() == 7 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif
