// Files handed to the background sync are all done before Pending() says 0,
// and a file that cannot be synced is counted, never passed over.
#include "engine/core/BackgroundSync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// The deadline is looked at only while something is pending, so a sync that is already empty
// returns true whatever the limit. Yielding between polls leaves the processor to the thread doing
// the work.
bool DrainedWithin(const BackgroundSync& sync, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (sync.Pending() > 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(BackgroundSyncTest, EveryFileIsDoneBeforeNothingIsPendingAndFailuresAreCounted) {
    const std::string dir = Paths::MakeTempFolder("bgsync");
    struct Case {
        std::vector<std::string> names;  // "" marks a file that is not there
        int failed;
    };
    const Case cases[] = {
        {{"a", "sub/b", "sub/c"}, 0},
        {{"a", "", "sub/b"}, 1},
        {{"", ""}, 2},
    };
    for (const Case& c : cases) {
        // Each case gets its own sync, so its failure count starts from zero, while the folder and
        // the files in it stay from case to case.
        BackgroundSync sync;
        EXPECT_EQ(sync.Pending(), 0u);
        for (const auto& name : c.names) {
            // No case ever writes "none", so an empty name hands over a path with no file behind
            // it.
            const std::string path = dir + "/" + (name.empty() ? "none" : name);
            if (!name.empty()) {
                ASSERT_TRUE(Files::WriteText(path, "x"));
            }
            sync.Add(path);
        }
        // The count is read only after the drain, as an earlier look could miss failures still to
        // come.
        ASSERT_TRUE(DrainedWithin(sync, 10));
        EXPECT_EQ(sync.failed(), c.failed);
    }
    Files::RemoveAll(dir);
}

TEST(BackgroundSyncTest, ReleasingItWithFilesQueuedEndsCleanly) {
    const std::string dir = Paths::MakeTempFolder("bgsync");
    {
        // The inner block releases the sync before the folder is removed, with no wait for the
        // queue.
        BackgroundSync sync;
        for (int i = 0; i < 20; ++i) {
            const std::string path = dir + "/f" + std::to_string(i);
            ASSERT_TRUE(Files::WriteText(path, "x"));
            sync.Add(path);
        }
    }
    Files::RemoveAll(dir);
}

}  // namespace
}  // namespace engine
