// The notice board against the local game server: the forced notices once
// per run across two program starts, the don't-show-again marks, the home
// tutorial first, the event-over notice once, and the list with its tabs,
// marks and rows kept in place.
#include "engine/app/World.h"
#include "game/core/EventLimitOver.h"
#include "tests/game/economy/notice/NoticeTestSupport.h"

namespace {

using namespace economy;
namespace paths = economy::notice_paths;
using nlohmann::json;

// The helpers search the widget tree anew on each call and keep no pointers, so they can be used
// again after the list has been rebuilt or a new program has started.
class NoticeBoardTest : public NoticeTest {
protected:
    // The rows of the list, top first, as "TitleText" texts.
    std::vector<std::string> RowTitles() {
        std::vector<std::string> out;
        engine::GameObject* content = Find(P(paths::kListContent));
        // A missing list gives no titles, so the caller's comparison fails with a readable message
        // instead of a crash.
        if (!content) return out;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            engine::GameObject* row = content->transform()->GetChild(i)->gameObject();
            // A destroyed object can still be a child for a while. Rows already marked for
            // destruction are skipped, here and in Row, so that only rows which will remain are
            // seen.
            if (row->IsDestroyRequested()) continue;
            out.push_back(row->transform()->Find(paths::kRowTitle)->gameObject()->GetComponent<engine::Text>()->text);
        }
        return out;
    }
    // Finds a row by its title and answers null when there is none. The first match wins, so
    // notices seeded for one test need different titles.
    engine::GameObject* Row(const std::string& title) {
        engine::GameObject* content = Find(P(paths::kListContent));
        for (int i = 0; content && i < content->transform()->childCount(); ++i) {
            engine::GameObject* row = content->transform()->GetChild(i)->gameObject();
            auto* t = row->transform()->Find(paths::kRowTitle)->gameObject()->GetComponent<engine::Text>();
            if (t->text == title && !row->IsDestroyRequested()) return row;
        }
        return nullptr;
    }
    // False means either a hidden mark or no such row, so a false answer alone does not prove that
    // the row is listed.
    bool RowMark(const std::string& title) {
        engine::GameObject* row = Row(title);
        return row && row->transform()->Find(paths::kRowMark)->gameObject()->activeSelf();
    }
    void OpenList() {
        Tap(P(paths::kButton));
        Frames(3);
    }
};

// Of the five notices 10 is dismissed beforehand, 13 is disabled and 14 is not forced, which
// leaves 11 and 12 to be shown in that order.
TEST_F(NoticeBoardTest, ForcedNoticesShowOncePerRunAndTheToggleKeepsThemAwayInTheNext) {
    SeedNotices(json::array({Notice(10, "Already dismissed", "update", 1), Notice(11, "Maintenance", "update", 1),
                             Notice(12, "Known issue", "bug", 1), Notice(13, "Hidden", "update", 1, 0),
                             Notice(14, "Plain", "update")}));
    engine::PlayerPrefs::SetInt("velq_info_id_10", 1);
    // Saved before the program starts, so that the dismissal of notice 10 is already in the store
    // the new run works with.
    engine::PlayerPrefs::Save();

    // First run: 11, then 12; 11 is dismissed for good, 12 only closed.
    StartProgram();
    EXPECT_EQ(DetailTitle(), "Maintenance");
    EXPECT_TRUE(Shown(paths::kDontDisplay));
    // Closing with true also sets the don't-show-again toggle, which is what writes
    // velq_info_id_11. Notice 12 is closed with false and gets no such key, so it alone comes back
    // in the second run.
    CloseDetail(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_info_id_11"), 1);
    EXPECT_EQ(DetailTitle(), "Known issue") << "the panel stays up for the next forced notice";
    CloseDetail(false);
    EXPECT_FALSE(Shown(paths::kDetail));
    EXPECT_FALSE(Board()->isforceViewing);
    EXPECT_TRUE(InputActive());
    // The home screen opened again in the same run forces nothing.
    OpenBoard();
    EXPECT_FALSE(Shown(paths::kDetail));

    // Second run over the same store: only the notice closed without the toggle.
    StartProgram();
    EXPECT_EQ(DetailTitle(), "Known issue");
    CloseDetail(false);
    EXPECT_FALSE(Shown(paths::kDetail));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_info_id_11"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_info_id_12"), 0);
    // Shown forced notices count as read; the plain one still marks the button.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_readed_update_info_id_11"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_readed_bug_info_id_12"), 1);
    EXPECT_TRUE(Shown(paths::kButtonMark));
}

TEST_F(NoticeBoardTest, TheHomeTutorialComesFirstAndTheForcedNoticesAtTheNextOpening) {
    SeedNotices(json::array({Notice(1, "Welcome", "update", 1)}));
    // The stored 0 leaves the home tutorial still to be shown. Its dialog then takes the place of
    // both the forced notices and the event-over notice at this opening.
    engine::PlayerPrefs::SetInt("velq_tutorial_pop_home", 0);
    engine::PlayerPrefs::SetString(EventLimitOver::kStoredTitleKey, "Winter Festival");
    engine::PlayerPrefs::Save();
    StartProgram();
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs.back().text, Etc(EtcTexts().TutorialAfterInstall));
    EXPECT_FALSE(Shown(paths::kDetail));
    // The once-per-run flag must stay false while the tutorial is up. If it were set here,
    // OpenBoard below would force nothing and "Welcome" would be lost for this run.
    EXPECT_FALSE(InfoManager::forceViewChecked);
    // The event title is still stored, so its notice is put off and not dropped.
    EXPECT_EQ(engine::PlayerPrefs::GetString(EventLimitOver::kStoredTitleKey), "Winter Festival");
    OpenBoard();
    EXPECT_EQ(DetailTitle(), "Welcome");
}

// The order is forced notice, then event dialog, then nothing more. The dialog may appear only
// after CloseDetail, and neither a second opening nor a second program start may bring it back.
TEST_F(NoticeBoardTest, TheEventOverNoticeNamesTheEventOnceAfterTheForcedOnes) {
    SeedNotices(json::array({Notice(1, "Welcome", "update", 1)}));
    engine::PlayerPrefs::SetString(EventLimitOver::kStoredTitleKey, "Winter Festival");
    engine::PlayerPrefs::Save();
    StartProgram();
    EXPECT_FALSE(DialogUp()) << "not over a forced notice";
    CloseDetail();
    ASSERT_TRUE(AnswerDialog());
    EXPECT_NE(seenDialogs.back().text.find("Winter Festival"), std::string::npos) << seenDialogs.back().text;
    // The message text carries the placeholder [event]; finding it would mean that the title had
    // not been put in.
    EXPECT_EQ(seenDialogs.back().text.find("[event]"), std::string::npos);
    // The default "gone" comes back only if the key is no longer there, which shows that the title
    // was removed once it had been told.
    EXPECT_EQ(engine::PlayerPrefs::GetString(EventLimitOver::kStoredTitleKey, "gone"), "gone");
    OpenBoard();
    Frames(10);
    EXPECT_FALSE(DialogUp());
    StartProgram();
    Frames(10);
    EXPECT_FALSE(DialogUp());
    EXPECT_EQ(seenDialogs.size(), 1u);
}

// Walks through both tabs, reading each listed notice. The seeds cover both kinds in both
// categories, together with one disabled and one uncategorised notice that stay out of the rows
// but still count for the marks.
TEST_F(NoticeBoardTest, TheListShowsOneCategoryWithMarksThatReadingClears) {
    SeedNotices(json::array({Notice(1, "Update one", "update"), Notice(2, "Bug two", "bug"),
                             Notice(3, "Disabled", "update", 0, 0), Notice(4, "No category", ""),
                             Notice(5, "Update five", "update")}),
                json::array({LimitedNotice(1, "Limited one", "update"), LimitedNotice(6, "Limited bug", "bug")}));
    StartProgram();
    EXPECT_TRUE(Shown(paths::kButtonMark));
    OpenList();
    EXPECT_TRUE(Shown(paths::kList));
    // The limited notice leads, then come notices 1 and 5 in server order. Notice 3 is disabled
    // and notice 4 has no category, so neither gets a row.
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Limited one", "Update one", "Update five"}));
    EXPECT_TRUE(Shown(paths::kUpdateMark));
    EXPECT_TRUE(Shown(paths::kBugMark));
    EXPECT_TRUE(Shown(paths::kUpdateOn));
    EXPECT_FALSE(Shown(paths::kBugOn));
    EXPECT_EQ(TextAt(std::string(paths::kListContent) + "/Banner_News_S/" + paths::kRowMain), "")
        << "a limited notice has no date";

    // Reading notice 1 reads the limited notice 1 with it: the id names the mark.
    Tap(Row("Update one"));
    Frames(3);
    EXPECT_EQ(DetailTitle(), "Update one");
    EXPECT_FALSE(Shown(paths::kList));
    EXPECT_FALSE(Shown(paths::kDontDisplay));
    CloseDetail();
    EXPECT_TRUE(Shown(paths::kList));
    EXPECT_FALSE(Shown(paths::kDetail));
    EXPECT_FALSE(RowMark("Update one"));
    EXPECT_FALSE(RowMark("Limited one"));
    EXPECT_TRUE(RowMark("Update five"));

    Tap(P(paths::kBugTab));
    Frames(2);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Limited bug", "Bug two"}));
    EXPECT_TRUE(Shown(paths::kBugOn));
    EXPECT_FALSE(Shown(paths::kUpdateOn));
    // Each row is looked up again just before its tap, since opening and closing a notice
    // refreshes the list. Once both are read, no unread bug is left and the tab's mark goes out.
    for (const char* title : {"Limited bug", "Bug two"}) {
        Tap(Row(title));
        Frames(3);
        CloseDetail();
    }
    EXPECT_FALSE(Shown(paths::kBugMark));
    EXPECT_EQ(Board()->prevCategory, "bug");
    Tap(P(paths::kUpdateTab));
    Frames(2);
    // "Limited one" is already read through notice 1, and reading it again must do no harm. After
    // this loop the ids 1 and 5 are read, so what still lights the mark can only be 3 and 4.
    for (const char* title : {"Limited one", "Update five"}) {
        Tap(Row(title));
        Frames(3);
        CloseDetail();
    }
    // The disabled and the uncategorised notice are never listed, yet while
    // their ids have no read mark they keep the update tab's and the button's.
    EXPECT_TRUE(Shown(paths::kUpdateMark));
    Tap(P(paths::kListClose));
    Frames(2);
    EXPECT_FALSE(Shown(paths::kList));
    EXPECT_TRUE(Shown(paths::kButtonMark));
}

// The object pointers taken at the start are compared after each refresh. Equal pointers show that
// the rows were reused and not built again with the same titles.
TEST_F(NoticeBoardTest, RowsAreUpdatedWhereTheyStand) {
    SeedNotices(json::array({Notice(1, "First", "update"), Notice(2, "Second", "update")}));
    StartProgram();
    OpenList();
    engine::GameObject* first = Row("First");
    engine::GameObject* second = Row("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Tap(second);
    Frames(3);
    CloseDetail();
    EXPECT_EQ(Row("First"), first);
    EXPECT_EQ(Row("Second"), second);
    EXPECT_FALSE(RowMark("Second"));
    // A new notice arrives: the old rows stay, the new one joins in server order.
    SeedNotices(
        json::array({Notice(1, "First", "update"), Notice(3, "Third", "update"), Notice(2, "Second", "update")}));
    // The fetch brings in the new server list, and the tap on the tab that is already open makes
    // the board draw from it.
    ASSERT_TRUE(Fetch("info/get"));
    Tap(P(paths::kUpdateTab));
    Frames(2);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"First", "Third", "Second"}));
    EXPECT_EQ(Row("First"), first);
    EXPECT_EQ(Row("Second"), second);
    // childCount also counts rows waiting to be destroyed, so exactly 3 means that no old row was
    // replaced behind the titles.
    EXPECT_EQ(Find(P(paths::kListContent))->transform()->childCount(), 3);
}

// Two row layouts are told apart by object name: Banner_News_M with a picture and Banner_News_S
// without. Only bn_news is created, so the notice naming bn_none falls back to the plain row
// instead of showing an empty picture.
TEST_F(NoticeBoardTest, ABannerPictureMakesTheRowWithAPicture) {
    Banner("bn_news", 720, 270, {0.9f, 0.5f, 0.2f});
    json withBanner = Notice(1, "With banner", "update");
    withBanner["imagePath"] = "banner/bn_news.png";
    json missing = Notice(2, "Missing banner", "update");
    missing["imagePath"] = "banner/bn_none.png";
    SeedNotices(json::array({withBanner, missing}));
    StartProgram();
    OpenList();
    EXPECT_EQ(Row("With banner")->name, "Banner_News_M");
    EXPECT_EQ(Row("Missing banner")->name, "Banner_News_S");
    auto* image = Row("With banner")->transform()->Find(paths::kRowBanner)->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "bn_news");
}

TEST_F(NoticeBoardTest, OnTheTitleScreenNothingIsForced) {
    SeedNotices(json::array({Notice(1, "Welcome", "update", 1)}));
    // The forced notice is loaded before the board opens. Without it the test would pass merely
    // because there was nothing to show.
    ASSERT_TRUE(Fetch("info/get"));
    engine::SceneManager::Register("Top", [](engine::Scene& s) { s.CreateRoot("Title"); });
    Load("Top");
    ASSERT_NE(engine::SceneManager::LoadScene(paths::kScene, engine::LoadSceneMode::Additive), nullptr);
    Frames(3);
    EXPECT_FALSE(Shown(paths::kDetail));
    // The flag is not used up on the title screen, so the home screen of the same run can still
    // show its forced notices.
    EXPECT_FALSE(InfoManager::forceViewChecked);
}

// A restarted program shows its forced notices again.
TEST(NoticeBoardRun, AWorldResetForgetsThatTheForcedNoticesWereShown) {
    // Set by hand, as no board is opened here. A static outlives scenes and fixtures, so a restart
    // inside one process has to clear it through World::Reset.
    InfoManager::forceViewChecked = true;
    engine::World::Reset();
    EXPECT_FALSE(InfoManager::forceViewChecked);
}

}  // namespace
