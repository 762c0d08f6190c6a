// A settings store damaged while in use, and the folder that holds it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/PlayerPrefs.h"

using namespace engine;

namespace {

class StoreDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = Paths::MakeTempFolder("storedamage");
        file = dir + "/prefs.sqlite";
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Files::RemoveAll(dir);
    }

    // Overwrites every page after the first (the schema) with garbage, then
    // lets a second connection commit, which makes the open one drop its
    // page cache and read the damage at its next step.
    void DamageUnderTheOpenStore() {
        PlayerPrefs::Save();  // everything into the main file
        const auto size = Files::Size(file);
        // At least 12288 bytes, so that the overwrite hits two pages or more beyond the first.
        ASSERT_TRUE(size && *size >= 3 * 4096) << "the store needs a few pages";
        {
            // Opening with both in and out does not truncate, so the first page and the file size
            // stay as they were and only the bytes from 4096 on change.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4096);
            const std::string junk(static_cast<size_t>(*size) - 4096, '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        sqlite3_exec(other, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    // Counts set-aside stores and leaves out their companion files. The marker ".damaged-" has 9
    // characters, so the second search starts at the number: "prefs.sqlite.damaged-1" has no later
    // dash and counts, while "prefs.sqlite.damaged-1-wal" has one and does not.
    int DamagedCopies() const {
        int n = 0;
        for (const auto& name : Files::List(dir))
            n += name.find(".damaged-") != std::string::npos &&
                 name.find('-', name.find(".damaged-") + 9) == std::string::npos;
        return n;
    }

    std::string dir, file;
};

}  // namespace

TEST_F(StoreDamageTest, DamageFoundAtRunTimeIsMovedAsideAndLaterWritesAreKept) {
    PlayerPrefs::Open(file);
    // 400 values of 100 bytes come to 40000 bytes, well over the three pages that the damage step
    // needs.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("velq_key_" + std::to_string(i), std::string(100, 'v'));
    DamageUnderTheOpenStore();

    // This write meets the damage, and must itself land in the fresh store rather than be lost in
    // the recovery.
    PlayerPrefs::SetString("velq_user_token", "after-damage");
    PlayerPrefs::SetInt("velq_first_startup", 1);
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "after-damage");
    // One copy for two writes: the second finds a healthy store and moves nothing.
    EXPECT_EQ(DamagedCopies(), 1);
    EXPECT_TRUE(Log::Contains("is damaged"));

    // The writes are in the fresh store on disk, not only in memory.
    EXPECT_EQ(PlayerPrefs::FilePath(), file);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetString("velq_user_token"), "after-damage");
    EXPECT_EQ(PlayerPrefs::GetInt("velq_first_startup"), 1);
}

TEST_F(StoreDamageTest, DamageFoundByAReadOrADeleteRecoversToo) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        PlayerPrefs::Open(file);
        for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("velq_key_" + std::to_string(i), std::string(100, 'v'));
        DamageUnderTheOpenStore();
        // The read finds its page destroyed, so it gives the fallback "gone"; the other round
        // meets the damage in a delete.
        if (which == 0)
            EXPECT_EQ(PlayerPrefs::GetString("velq_key_399", "gone"), "gone");
        else
            PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("velq_after", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("velq_after"), 5);
        PlayerPrefs::Close();
        // Removes the fresh store so that the next round starts empty. The damaged copy has
        // another name and stays, which is why the final count is 2.
        Files::Remove(file);
    }
    EXPECT_EQ(DamagedCopies(), 2);
}

TEST(DataFolderTest, AnExistingFolderIsMadeOwnerOnly) {
    const std::string base = Paths::MakeTempFolder("datafolder");
    const std::string folder = base + "/velq";
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, so chmod sets an exact 0755, which the call below must
    // tighten to 0700.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    Paths::SetPersistentDataPath(folder);
    EXPECT_EQ(Paths::PersistentDataPath(), folder);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The path outlives this test, so it is moved off the folder before that is deleted.
    Paths::SetPersistentDataPath("");
    Files::RemoveAll(base);
}
