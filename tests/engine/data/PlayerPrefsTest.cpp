/*
 * Runs the settings store against real files in a temporary folder made for each test. PlayerPrefs
 * is used through static calls, so the fixture closes it after each test to keep an open store
 * from reaching the next one. Most tests write, reopen the same file and read again, which shows
 * that the values came from disk. Others kill a child process after its writes, damage the file
 * between a close and an open, or give a path that cannot be created, and then check what the
 * store holds and logs.
 */
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using namespace engine;

namespace {

// Gives each test its own folder and a file path, but does not open the store, so a test can first
// fork, plant a damaged file or rely on the lazy open.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = Paths::MakeTempFolder("velq-prefs-");
        ASSERT_FALSE(dir_.empty());
        file_ = Files::Join(dir_, "prefs.sqlite");
        Log::ClearRecent();
    }
    void TearDown() override {
        // Closes before the folder goes, so the store does not hold a file that is being removed.
        PlayerPrefs::Close();
        Files::RemoveAll(dir_);
    }
    // Closing first makes the next reads come from the file and not from the connection that wrote
    // the values.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file_);
    }
    std::string dir_, file_;
};

TEST_F(PlayerPrefsTest, FreshStoreGivesDefaults) {
    PlayerPrefs::Open(file_);
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_user_token"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("a"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "");
    EXPECT_EQ(PlayerPrefs::GetString("a", "none"), "none");
}

TEST_F(PlayerPrefsTest, OpensLazilyInTheDataFolder) {
    Paths::SetPersistentDataPath(dir_);
    // No Open call comes before this write, so the write itself has to open prefs.sqlite in the
    // folder set above.
    PlayerPrefs::SetInt("velq_first_startup", 1);
    EXPECT_EQ(PlayerPrefs::FilePath(), file_);
    EXPECT_TRUE(Files::Exists(file_));
}

TEST_F(PlayerPrefsTest, GettersOnlyReadTheirOwnType) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    // The fallbacks -1, -1.0f and "-" differ from the stored values, so a fallback in the result
    // means that the getter refused the type. The text "12" must not be read as an int, although
    // it looks like one.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"i", 42, -1.0f, "-"},
        {"f", -1, 2.5f, "-"},
        {"s", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "-"), c.asString);
    }
    // Writing another type replaces the value and its type.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, ValuesSurviveReopenExactly) {
    PlayerPrefs::Open(file_);
    static const char raw[] = "quote ' \" ; -- \0 nul and \xE6\x97\xA5";
    // The length is given because the text has a NUL in the middle; building from the pointer
    // alone would stop there. The -1 drops only the terminator.
    const std::string odd(raw, sizeof raw - 1);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("third", 1.0f / 3.0f);
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetString("odd", odd);
    // The key contains SQL syntax and must be stored as plain data. If it were pasted into a
    // statement, the quote would end the literal early.
    PlayerPrefs::SetString("a'); DROP TABLE prefs; --", "x");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), 1.0f / 3.0f);
    // NaN is not equal to itself, so it needs isnan rather than an equality check.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("odd"), odd);
    EXPECT_EQ(PlayerPrefs::GetString("a'); DROP TABLE prefs; --"), "x");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // Reopening shows that the deletion reached the file and not just the open store.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, StoreFileIsOwnerOnly) {
    ::umask(022);
    // Under the umask of 022 a file created with mode 0666 would end as 0644, so the 0600 below
    // has to come from the store itself.
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetString("velq_user_token", "secret");
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // SQLite has a -wal file only in write-ahead mode and while it is in use, so its absence is
    // accepted, but if it exists group and others must have no access to it.
    if (::stat((file_ + "-wal").c_str(), &st) == 0) {
        EXPECT_EQ(st.st_mode & 0077, 0u);
    }
}

TEST_F(PlayerPrefsTest, TransactionCommitLandsAllWrites) {
    PlayerPrefs::Open(file_);
    {
        // The block ends the transaction before Reopen closes the store.
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetInt("gems", 10);
        PlayerPrefs::SetString("code", "ABC");
        tx.Commit();
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 10);
    EXPECT_EQ(PlayerPrefs::GetString("code"), "ABC");
}

TEST_F(PlayerPrefsTest, UncommittedTransactionRollsBack) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("gems", 1);
    {
        // Commit is never called, so leaving the block undoes all three changes: gems goes from 1
        // to 99, is deleted, and is 1 again afterwards.
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetInt("gems", 99);
        PlayerPrefs::SetInt("new", 5);
        PlayerPrefs::DeleteKey("gems");
        EXPECT_FALSE(PlayerPrefs::HasKey("gems"));  // visible inside
    }
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 1);
}

TEST_F(PlayerPrefsTest, NestedTransactionRollsBackAlone) {
    PlayerPrefs::Open(file_);
    {
        PlayerPrefs::Transaction outer;
        PlayerPrefs::SetInt("a", 1);
        {
            // Ends without Commit while outer is still open. Only b is undone; a, written before
            // it in outer, is still committed.
            PlayerPrefs::Transaction inner;
            PlayerPrefs::SetInt("b", 2);
        }
        outer.Commit();
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, WriteSurvivesProcessKilledRightAfter) {
    // The fork comes before any Open because an SQLite connection must not be carried across a
    // fork. The child opens its own, and the parent opens the file only after the child is dead.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::Open(file_);
        PlayerPrefs::SetInt("velq_resume_count", 3);
        {
            PlayerPrefs::Transaction tx;
            PlayerPrefs::SetString("velq_user_token", "tok");
            PlayerPrefs::SetFloat("vol", 0.25f);
            tx.Commit();
        }
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Confirms that the child died from the signal, which allows no destructor or Close to run, so
    // the values read below were on disk already.
    ASSERT_TRUE(WIFSIGNALED(status));
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_resume_count"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "tok");
    EXPECT_EQ(PlayerPrefs::GetFloat("vol"), 0.25f);
}

TEST_F(PlayerPrefsTest, WriteSurvivesKillFromOutside) {
    // The pipe lets the child report that both writes have returned, so the parent never kills it
    // too early.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        PlayerPrefs::Open(file_);
        PlayerPrefs::SetInt("count", 41);
        PlayerPrefs::SetInt("count", 42);
        char done = 1;
        if (::write(fds[1], &done, 1) != 1) ::_exit(1);
        // Keeps the store open and idle until the kill arrives.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    // Blocks until the byte comes. The parent has closed its own write end, so if the child dies
    // early this returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(fds[0], &done, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    PlayerPrefs::Open(file_);
    // 41 would mean that the last finished write was lost.
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 42);
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndStoreStartsFresh) {
    Log::SetQuiet(true);
    const std::string garbage = "this is not a database, just some bytes \x01\x02\x03 repeated repeated";
    ASSERT_TRUE(Files::WriteText(file_, garbage));
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(Log::Contains("prefs: cannot read the settings store"));
    EXPECT_TRUE(Log::Contains("prefs.sqlite.damaged-1"));
    // The damaged bytes are kept unchanged under the new name, so nothing the user had is thrown
    // away.
    EXPECT_EQ(Files::ReadText(file_ + ".damaged-1"), garbage);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    PlayerPrefs::SetInt("a", 6);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 6);

    // A second damage keeps the first copy.
    PlayerPrefs::Close();
    ASSERT_TRUE(Files::WriteText(file_, "garbage again"));
    PlayerPrefs::Open(file_);
    EXPECT_EQ(Files::ReadText(file_ + ".damaged-1"), garbage);
    // The suffix -1 is taken, so the second copy gets -2 and the first is not overwritten.
    EXPECT_EQ(Files::ReadText(file_ + ".damaged-2"), "garbage again");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, DamagedPageInsideARealStoreIsDetected) {
    Log::SetQuiet(true);
    PlayerPrefs::Open(file_);
    // 200 values of 100 bytes make at least 20000 bytes, enough to fill more than the two
    // 4096-byte pages needed below.
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::Close();
    auto bytes = Files::ReadBytes(file_);
    ASSERT_TRUE(bytes && bytes->size() > 8192);
    // The first page, which holds the SQLite header, stays intact, so the file still looks like a
    // database and the damage is found only by looking further in.
    for (size_t i = 4096; i < 8192; ++i) (*bytes)[i] = 0xA5;  // the second page
    ASSERT_TRUE(Files::WriteBytes(file_, *bytes));
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(Log::Contains("prefs: cannot read the settings store"));
    EXPECT_TRUE(Files::Exists(file_ + ".damaged-1"));
    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PlayerPrefsTest, MissingFolderIsCreated) {
    Log::SetQuiet(true);
    std::string nested = Files::Join(dir_, "a/b/prefs.sqlite");
    // Both a and b are missing, so more than one folder level has to be created.
    PlayerPrefs::Open(nested);
    EXPECT_TRUE(Log::Contains("was missing and has been created"));
    PlayerPrefs::SetInt("x", 3);
    PlayerPrefs::Close();
    PlayerPrefs::Open(nested);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
}

TEST_F(PlayerPrefsTest, UncreatableFileFallsBackToMemory) {
    Log::SetQuiet(true);
    std::string blocker = Files::Join(dir_, "blocker");
    ASSERT_TRUE(Files::WriteText(blocker, "a file where a folder should be"));
    // The parent of this path is a regular file, so no folder or database can be made there.
    PlayerPrefs::Open(Files::Join(blocker, "prefs.sqlite"));
    EXPECT_TRUE(Log::Contains("prefs: cannot create the settings store"));
    EXPECT_EQ(PlayerPrefs::FilePath(), ":memory:");
    PlayerPrefs::SetInt("x", 3);
    // The store still works for this run, but only in memory, and the blocking file keeps its
    // text.
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    EXPECT_EQ(Files::ReadText(blocker), "a file where a folder should be");
}

}  // namespace
