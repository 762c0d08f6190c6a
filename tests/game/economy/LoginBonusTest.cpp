// The login-bonus screen: the day table over the first run and the loop,
// the slots of the following days, the pictures, and the video's extra
// present once per bonus day.
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/economy/LoginBonusPaths.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using economy::LoginBonusManager;
using nlohmann::json;
using VMS = VELQMainSystem;
namespace paths = economy::loginbonus_paths;

// Checks the login bonus at two levels: the static day lookup and count text on tables built in
// memory, and the loaded screen against the local server's model. The screen tests take one path:
// SeedTable writes the day table into the model, fetches it into the client and clears the call
// log, then Load brings up the screen. Seeding, of the table and of the atlas, therefore comes
// before Load. The stored video mark and the static atlas outlive a single test, so the fixture
// resets them around each one.
VMS::LoginBonusGet Table(int first, int loop) {
    VMS::LoginBonusGet get;
    for (int i = 0; i < first; ++i) get.loginBonus.push_back({.presentID = "b" + std::to_string(i)});
    for (int i = 0; i < loop; ++i) get.loginLoop.push_back({.presentID = "l" + std::to_string(i)});
    return get;
}

// A null entry becomes "none", so days with and without a present can be compared in the same
// table of strings.
std::string IdOfDay(const VMS::LoginBonusGet& get, int day) {
    const VMS::LoginBonus* e = LoginBonusManager::EntryOfDay(get, day);
    return e ? e->presentID : "none";
}

TEST(LoginBonusDays, FirstRunThenTheLoopOverAndOver) {
    const auto get = Table(7, 3);
    // With 7 first days and 3 in the loop, day 8 is loop index (8 - 7 - 1) % 3 = 0, day 11 wraps
    // to 0 again and day 13 gives 5 % 3 = 2. Days 0 and below have no entry and must not turn into
    // a negative index.
    const std::pair<int, const char*> days[] = {{1, "b0"},  {7, "b6"},  {8, "l0"},   {10, "l2"},
                                                {11, "l0"}, {13, "l2"}, {0, "none"}, {-3, "none"}};
    for (auto [day, id] : days) EXPECT_EQ(IdOfDay(get, day), id) << "day " << day;
    // Without a first run the loop starts on day 1, so day 4 is index 3 % 3 = 0 and day 6 is 5 % 3
    // = 2.
    const auto onlyLoop = Table(0, 3);
    EXPECT_EQ(IdOfDay(onlyLoop, 1), "l0");
    EXPECT_EQ(IdOfDay(onlyLoop, 4), "l0");
    EXPECT_EQ(IdOfDay(onlyLoop, 6), "l2");
}

TEST(LoginBonusDays, AnEmptyLoopShowsNothingPastTheFirstRun) {
    const auto get = Table(7, 0);
    EXPECT_EQ(IdOfDay(get, 7), "b6");
    // Day 8 is the first day past the run. With a loop of length zero there is nothing to wrap
    // into, so the lookup has to give null.
    EXPECT_EQ(IdOfDay(get, 8), "none");
    EXPECT_EQ(IdOfDay(get, 100), "none");
    EXPECT_EQ(IdOfDay(Table(0, 0), 1), "none");
}

TEST(LoginBonusDays, CountText) {
    EXPECT_EQ(LoginBonusManager::CountText(3), "×3");
    // A missing count gives an empty text, not a zero.
    EXPECT_EQ(LoginBonusManager::CountText(std::nullopt), "");
}

class LoginBonusTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The mark is kept in PlayerPrefs, so a 1 left by an earlier test would hide the video
        // offer from the start.
        engine::PlayerPrefs::SetInt(LoginBonusManager::kAdRewardKey, 0);
    }
    void TearDown() override {
        // The atlas is static; dropping it keeps its pictures from reaching a test that did not
        // seed them.
        SpriteAtlasManager::spriteAtlas_InitialData.reset();
        EconomyTest::TearDown();
    }

    // Seven days, then a loop of three; day 5 granted. Day 6 has no count.
    void SeedTable(int currentDay, bool withLoop = true) {
        json first = json::array(), loop = json::array();
        for (int d = 1; d <= 7; ++d) {
            // Odd days name the picture that SeedAtlas provides, even days one it does not have,
            // so both outcomes of the picture lookup appear in one table.
            json e = {{"day", d},
                      {"presentID", "lb" + std::to_string(d)},
                      {"presentDescription", std::to_string(d * 10) + " hearts"},
                      {"presentImagePath", d % 2 ? "present/heart.png" : "present/missing.png"}};
            // Day 6 leaves the field out instead of sending 0, which is the case where the count
            // text must be empty.
            if (d != 6) e["itemCount"] = d * 10;
            first.push_back(e);
        }
        // Without the loop the array is still sent, only empty.
        for (int k = 1; withLoop && k <= 3; ++k)
            loop.push_back({{"day", k},
                            {"presentID", "lp" + std::to_string(k)},
                            {"itemCount", 100 + k},
                            {"presentImagePath", "present/gem"}});
        server->WithModel([&](velq::testing::Model& m) {
            m.data["players"][0]["loginBonusGet"] = {
                {"currentDay", currentDay}, {"loginBonus", first}, {"loginLoop", loop}};
        });
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(Fetch("user/status"));
        ASSERT_TRUE(Fetch("user/loginbonus/get"));
        // Without this the fetch of user/status above would stay in the log and could satisfy
        // WatchVideo's wait before the video's own fetch happened.
        server->ClearCalls();
    }

    static std::string P(const std::string& path) { return engine::ui::Join(paths::kCanvas, path); }
    static std::string TextAt(const std::string& path) {
        auto* t = Get<engine::Text>(P(path));
        // The marker keeps an absent object apart from an empty text, so a test that expects ""
        // also proves that the object exists.
        return t ? t->text : "<missing>";
    }
    // Slot 0 is the day after today. The result is still relative to the canvas and has to go
    // through P.
    static std::string Slot(int i, const char* part) {
        return std::string(paths::kComing) + "/Slot" + std::to_string(i) + "/" + part;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(P(path));
        // A hidden parent counts as hidden. A missing object gives false too, so
        // EXPECT_FALSE(Shown(...)) does not prove that the object exists.
        return go && go->activeInHierarchy();
    }

    // The built-in atlas with pictures "heart" and "gem".
    static void SeedAtlas() {
        // The 64 by 32 texture holds two 32 by 32 pictures side by side: "heart" from x = 0 and
        // "gem" from x = 32.
        auto texture = std::make_shared<engine::Texture>(64, 32, engine::Color(0.9f, 0.3f, 0.4f));
        SpriteAtlasManager::spriteAtlas_InitialData = engine::SpriteAtlas::FromRects(
            "initial", texture, {{.name = "heart", .rect = {0, 0, 32, 32}}, {.name = "gem", .rect = {32, 0, 32, 32}}});
    }

    void WatchVideo() {
        // The ad has to be ready before the tap that asks for it; the true passed to FinishShow
        // below stands for a clip watched to its end.
        ads->MakeReady(engine::AdKind::Rewarded);
        Tap(P(paths::kGetMore));
        ads->FinishShow(engine::AdKind::Rewarded, true);
        // The status fetch follows the use of the present, so once it is seen the add and the use
        // are already in the call log.
        ASSERT_TRUE(WaitForCalls("user/status"));
        ASSERT_TRUE(WaitInput());
        Frames(2);
    }
};

TEST_F(LoginBonusTest, TodayAndTheFollowingDaysAcrossTheLoop) {
    SeedTable(5);
    Load("LoginBonus");
    EXPECT_EQ(TextAt(paths::kTodayDay), "5日目");
    EXPECT_EQ(TextAt(paths::kTodayText), "50 hearts");
    EXPECT_EQ(TextAt(paths::kTodayNum), "×50");
    // Today is day 5, so the slots run from 6 to 11. Days 8 to 10 are the loop's entries with 101
    // to 103, and day 11 wraps round to 101.
    const char* days[] = {"6日目", "7日目", "8日目", "9日目", "10日目", "11日目"};
    const char* counts[] = {"", "×70", "×101", "×102", "×103", "×101"};  // day 6 has no count
    // Both arrays above are indexed up to kSlotCount, so they must have at least that many
    // entries.
    for (int i = 0; i < paths::kSlotCount; ++i) {
        EXPECT_EQ(TextAt(Slot(i, "Day")), days[i]) << i;
        EXPECT_EQ(TextAt(Slot(i, "Count")), counts[i]) << i;
    }
}

TEST_F(LoginBonusTest, PicturesAreLookedUpOneByOne) {
    SeedAtlas();
    SeedTable(5);
    Load("LoginBonus");
    // A missing image object and an image without a sprite both read as "none".
    auto sprite = [](const std::string& path) {
        auto* image = Get<engine::Image>(P(path));
        return image && image->sprite ? image->sprite->name : std::string("none");
    };
    // The table says "present/heart.png" while the atlas knows "heart": folder and extension are
    // dropped for the lookup.
    EXPECT_EQ(sprite(paths::kTodayImage), "heart");  // day 5, odd
    EXPECT_EQ(sprite(Slot(0, "Image")), "none");  // day 6: a picture neither atlas has
    EXPECT_EQ(sprite(Slot(1, "Image")), "heart");
    EXPECT_EQ(sprite(Slot(2, "Image")), "gem");  // the loop's, without an extension
}

TEST_F(LoginBonusTest, AnEmptyLoopLeavesTheLaterSlotsEmpty) {
    // Day 9 is past the seven first days, so with no loop today's own entry is missing as well as
    // the following ones.
    SeedTable(9, false);
    Load("LoginBonus");
    EXPECT_EQ(TextAt(paths::kTodayText), "");
    EXPECT_EQ(TextAt(Slot(0, "Day")), "");
    EXPECT_EQ(TextAt(Slot(0, "Count")), "");
}

TEST_F(LoginBonusTest, VideoAddsOneExtraPresentPerBonusDay) {
    SeedAtlas();
    SeedTable(5);
    Load("LoginBonus");
    EXPECT_TRUE(Shown(paths::kWatchPOP));
    EXPECT_FALSE(Shown(paths::kWatchedPOP));
    // Copied out before the video, because the later status fetch changes the client's value that
    // it is compared with.
    const int coin = *VMS::userStatus->coin;
    WatchVideo();
    EXPECT_EQ(server->CallsTo("user/present/add")[0].Field("presentID"), "login_reward_item001");
    EXPECT_FALSE(Shown(paths::kWatchPOP));
    EXPECT_TRUE(Shown(paths::kWatchedPOP));
    EXPECT_EQ(TextAt(paths::kRewardText), "1 gem");
    EXPECT_EQ(TextAt(paths::kRewardNum), "×1");
    auto* picture = Get<engine::Image>(P(paths::kRewardImage));
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->name, "gem");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LoginBonusManager::kAdRewardKey, 0), 1);
    EXPECT_EQ(VMS::userStatus->coin, coin + 1) << "the present was used and the status fetched";
    EXPECT_EQ(ServerInt("coin"), coin + 1);

    // Back on the same day: no second offer.
    Load("Blank");
    // The detour through Blank leaves the screen, so this load has to work out from kept data, not
    // from objects still in the scene, that today's video was watched.
    Load("LoginBonus");
    EXPECT_FALSE(Shown(paths::kGetMore));
}

TEST_F(LoginBonusTest, ARefusedUseIsSentAgainWithoutAddingTwice) {
    SeedTable(5);
    Load("LoginBonus");
    // Only the first use fails; the add before it goes through, which leaves a present added but
    // not yet used.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/present/use");
    ads->MakeReady(engine::AdKind::Rewarded);
    Tap(P(paths::kGetMore));
    ads->FinishShow(engine::AdKind::Rewarded, true);
    ASSERT_TRUE(AnswerDialog());  // told, then sent again
    ASSERT_TRUE(WaitForCalls("user/status"));
    ASSERT_TRUE(WaitInput());
    Frames(2);
    // One add in the log shows that the retry resumed at the use. Starting over from the add would
    // give a second present.
    EXPECT_EQ(server->CallsTo("user/present/add").size(), 1u);
    EXPECT_TRUE(Shown(paths::kWatchedPOP));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LoginBonusManager::kAdRewardKey, 0), 1);
}

// The program's stand-in client: a clip watched to its end adds the one present; one closed early adds none.
TEST_F(LoginBonusTest, TheClipPaysOnlyWhenWatched) {
    clip_videos::Use();
    SeedTable(5);
    Load("LoginBonus");
    Tap(P(paths::kGetMore));
    ASSERT_TRUE(clip_videos::Playing(Driver()));
    PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(clip_videos::Gone(Driver()));
    // These frames give a reward that arrives late the time to show up before the log is checked
    // for none.
    Frames(200);
    EXPECT_TRUE(server->CallsTo("user/present/add").empty());
    EXPECT_TRUE(Shown(paths::kWatchPOP));
    // Closing early must also give the input back, or the second attempt below could not be
    // tapped.
    EXPECT_TRUE(InputActive());

    Tap(P(paths::kGetMore));
    ASSERT_TRUE(clip_videos::Playing(Driver()));
    ExpectOneRewardAfterClip("login_reward_item001");
    // A fatal failure inside the helper ends only the helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Shown(paths::kWatchedPOP));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LoginBonusManager::kAdRewardKey, 0), 1);
}

class LoginBonusPictureTest : public LoginBonusTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LoginBonusPictureTest, Screen) {
    Config::SetLanguageType(GetParam().language);
    SeedAtlas();
    SeedTable(5);
    Load("LoginBonus");
    // The parameter's name ends the file name, so the names must differ or one language would
    // overwrite the other's picture.
    SaveFrame(std::string("economy_login_bonus_") + GetParam().name);
    // More than six distinct colours rules out an empty or barely drawn frame without comparing it
    // to a stored picture.
    EXPECT_GT(DistinctColours(), 6u);
    WatchVideo();
    SaveFrame(std::string("economy_login_bonus_reward_") + GetParam().name);
    EXPECT_GT(DistinctColours(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginBonusPictureTest,
                         ::testing::Values(PictureCase{Config::Japanese, "ja"}, PictureCase{Config::English, "en"}),
                         PictureName);

}  // namespace
