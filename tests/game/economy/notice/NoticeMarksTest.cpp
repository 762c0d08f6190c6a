// The notice board's marks and lists without a screen: the stored keys, what
// counts as unread, the rows of a tab and the forced notices still to show.
#include <gtest/gtest.h>

#include "engine/data/Clock.h"
#include "engine/data/PlayerPrefs.h"
#include "game/economy/NoticeBoardRows.h"
#include "tests/game/core/CoreTestSupport.h"

namespace {

using namespace economy;
using VMS = VELQMainSystem;

// Builds an enabled, unforced notice unless told otherwise. The date is fixed at 15:00 universal
// time, so that the local date in the tests falls on the following day.
VMS::Info N(int id, std::string category, int enable = 1, int forceView = 0) {
    VMS::Info n;
    n.id = id;
    n.infoTitle = "n" + std::to_string(id);
    n.infoOpenDate = "2020-01-31 15:00:00";
    n.category = std::move(category);
    n.enable = enable;
    n.forceView = forceView;
    return n;
}

// The limited counterpart of N. It sets no open date and no forced flag, and its rows are expected
// to show no date.
VMS::LimitInfo L(int id, std::string category, int enable = 1) {
    VMS::LimitInfo n;
    n.id = id;
    n.title = "l" + std::to_string(id);
    n.category = std::move(category);
    n.enable = enable;
    return n;
}

class NoticeMarksTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        // Nine hours are 32400 seconds. The offset is shared by the whole process, so TearDown
        // returns to the system's zone; otherwise later tests would get shifted dates.
        engine::Clock::SetUtcOffset(9 * 3600);
    }
    void TearDown() override {
        engine::Clock::UseSystemTimeZone();
        FreshStoreTest::TearDown();
    }
    VMS::InfoGet info;
    VMS::LimitInfoGet limited;
    // Works the marks out afresh from the current lists and the stored read keys, so a test can
    // change either one and simply call it again.
    NoticeMarks Marks() { return UnreadNoticeMarks(&info, &limited); }
};

// These names are stored on players' devices. Changing one would make notices already read or
// dismissed count as new. Only update and bug have a read key of their own.
TEST(NoticeKeys, TheStoredNamesOfTheMarks) {
    EXPECT_EQ(NoticeReadKey("update", 7), "velq_readed_update_info_id_7");
    EXPECT_EQ(NoticeReadKey("bug", 7), "velq_readed_bug_info_id_7");
    EXPECT_EQ(NoticeReadKey("campaign", 7), "");
    EXPECT_EQ(NoticeReadKey("", 7), "");
    EXPECT_EQ(NoticeDontShowKey(12), "velq_info_id_12");
}

TEST_F(NoticeMarksTest, NoNoticesNoMarks) {
    const NoticeMarks m = Marks();
    EXPECT_FALSE(m.button || m.update || m.bug);
    EXPECT_FALSE(UnreadNoticeMarks(nullptr, nullptr).button);
}

// The rows separate two rules. The button treats a notice as read when either key is stored, while
// a tab looks only at its own key. A bug read under the update key therefore leaves the button
// dark and the bug tab marked. A disabled notice still counts in both.
TEST_F(NoticeMarksTest, UnreadRulesOfTheButtonAndTheTabs) {
    struct Case {
        const char* what;
        const char* category;
        int enable;
        const char* readAs;  // the read key stored for the id, "" for none
        bool button, update, bug;
    };
    const Case cases[] = {
        {"not listed, still unread", "update", 0, "", true, true, false},
        {"no category counts as update", "", 1, "", true, true, false},
        {"a bug", "bug", 1, "", true, false, true},
        {"another category: only the button", "campaign", 1, "", true, false, false},
        {"read as update", "update", 1, "update", false, false, false},
        {"a bug read under the update key: the button counts it", "bug", 1, "update", false, false, true},
        {"an update read under the bug key", "update", 0, "bug", false, true, false},
    };
    for (const Case& c : cases) {
        // The cases share id 9, so the keys of the case before are deleted first; otherwise a read
        // mark would leak into the next row.
        for (const char* cat : {"update", "bug"}) engine::PlayerPrefs::DeleteKey(NoticeReadKey(cat, 9));
        if (*c.readAs) MarkNoticeRead(c.readAs, 9);
        info.info = {N(9, c.category, c.enable)};
        NoticeMarks m = Marks();
        EXPECT_EQ(m.button, c.button) << c.what;
        EXPECT_EQ(m.update, c.update) << c.what;
        EXPECT_EQ(m.bug, c.bug) << c.what;
        // The normal list is emptied before the limited one is filled, and the other way round at
        // the end. Each kind is then tested alone against the same expectations.
        info.info.clear();
        limited.limitInfo = {L(9, c.category, c.enable)};
        m = Marks();
        EXPECT_EQ(m.button, c.button) << "limited: " << c.what;
        EXPECT_EQ(m.update, c.update) << "limited: " << c.what;
        EXPECT_EQ(m.bug, c.bug) << "limited: " << c.what;
        limited.limitInfo.clear();
    }
}

// Reading id 2 as a bug clears only the bug tab. The button goes dark once id 1 is read as well,
// since it follows both lists.
TEST_F(NoticeMarksTest, EachTabFollowsItsOwnCategoryAndReadingClearsIt) {
    info.info = {N(1, "update")};
    limited.limitInfo = {L(2, "bug")};
    NoticeMarks m = Marks();
    EXPECT_TRUE(m.button);
    EXPECT_TRUE(m.update);
    EXPECT_TRUE(m.bug);
    MarkNoticeRead("bug", 2);
    m = Marks();
    EXPECT_TRUE(m.update);
    EXPECT_FALSE(m.bug);
    MarkNoticeRead("update", 1);
    EXPECT_FALSE(Marks().button);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_readed_update_info_id_1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_readed_bug_info_id_2"), 1);
}

TEST_F(NoticeMarksTest, ANoticeAndALimitedNoticeWithOneIdShareTheirMark) {
    info.info = {N(5, "update")};
    limited.limitInfo = {L(5, "update")};
    EXPECT_TRUE(Marks().update);
    MarkNoticeRead("update", 5);  // reading either one
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_readed_update_info_id_5"), 1);
    const NoticeMarks m = Marks();
    EXPECT_FALSE(m.update) << "the limited notice is read with it";
    EXPECT_FALSE(m.button);
    for (const NoticeRow& row : NoticeRowsFor(&info, &limited, "update")) EXPECT_FALSE(row.unread) << row.id;
    // The test never saves by itself, so a mark that survives reopening the store must have been
    // saved by MarkNoticeRead.
    Reopen();
    EXPECT_TRUE(IsNoticeRead("update", 5)) << "saved at once";
}

// From eight notices the update tab keeps 6, 1 and 5. Ids 3 and 7 are disabled, 2 and 8 are bugs,
// and 4 has no category: it counts towards the update mark but gets no row. Being read does not
// remove a row, as 5 shows.
TEST_F(NoticeMarksTest, RowsListLimitedNoticesFirstUnderTheExactCategory) {
    info.info = {N(1, "update"), N(2, "bug"), N(3, "update", 0), N(4, ""), N(5, "update")};
    limited.limitInfo = {L(6, "update"), L(7, "update", 0), L(8, "bug")};
    MarkNoticeRead("update", 5);
    const std::vector<NoticeRow> rows = NoticeRowsFor(&info, &limited, "update");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kind, NoticeKind::Limited);
    EXPECT_EQ(rows[0].id, 6);
    EXPECT_EQ(rows[0].date, "");
    EXPECT_EQ(rows[1].id, 1);
    // 15:00 on 31 January plus nine hours is midnight, so day and month both move on.
    EXPECT_EQ(rows[1].date, "2020-02-01 00:00:00") << "universal time shown in local time";
    EXPECT_TRUE(rows[1].unread);
    EXPECT_EQ(rows[2].id, 5);
    EXPECT_FALSE(rows[2].unread);
    const std::vector<NoticeRow> bugs = NoticeRowsFor(&info, &limited, "bug");
    ASSERT_EQ(bugs.size(), 2u);
    EXPECT_EQ(bugs[0].id, 8);
    EXPECT_EQ(bugs[1].id, 2);
}

// Both kinds go through the same bound: 200000 characters are cut to the first 1024, with nothing
// added at the end. The rows themselves stay in the list.
TEST_F(NoticeMarksTest, AHugeTitleIsCutToTheTitleBound) {
    info.info = {N(1, "update")};
    info.info[0].infoTitle = std::string(200000, 't');
    limited.limitInfo = {L(2, "update")};
    limited.limitInfo[0].title = std::string(200000, 'l');
    const std::vector<NoticeRow> rows = NoticeRowsFor(&info, &limited, "update");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, std::string(1024, 'l'));
    EXPECT_EQ(rows[1].title, std::string(1024, 't'));
}

TEST_F(NoticeMarksTest, AMalformedOpenDateShowsNoDate) {
    info.info = {N(1, "update")};
    info.info[0].infoOpenDate = "31/01/2020";
    // The row survives and only its date is dropped. at(0) throws if the row is missing, and the
    // null limited list stands for an answer not yet loaded.
    EXPECT_EQ(NoticeRowsFor(&info, nullptr, "update").at(0).date, "");
}

TEST_F(NoticeMarksTest, ForcedNoticesAreTheListedForcedOnesWithoutTheirDontShowMark) {
    info.info = {N(1, "update", 1, 1), N(2, "bug", 1, 1), N(3, "update", 0, 1), N(4, "update", 1, 0), N(5, "", 1, 1)};
    engine::PlayerPrefs::SetInt("velq_info_id_1", 1);
    // The answers are positions in the list and not ids: 1 is the bug with id 2, and 4 is the
    // notice with id 5, which is forced although it has no category. Id 1 is dismissed, 3 is
    // disabled and 4 is not forced.
    EXPECT_EQ(ForcedNoticeIndexes(info), (std::vector<size_t>{1, 4}));
}

}  // namespace
