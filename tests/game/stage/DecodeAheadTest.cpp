// The pictures of the tag lines after a block decode while the block is
// read, so the frame that shows them decodes nothing.
#include "engine/gfx/PictureCache.h"
#include "game/assets/WebPreViewScript.h"
#include "tests/game/stage/StageFixture.h"

using engine::PictureCache::Stats;

class DecodeAheadTest : public StageTest {};

// Decoded ahead before the first block waits: the screen's four pictures and
// the first block's background.
constexpr long kStartPictures = 5;

TEST_F(DecodeAheadTest, TheNextBlocksBackgroundCGAndCutInAreDecodedWhileABlockIsRead) {
    PlayToText(
        "[灯台 昼]\nFirst.\n\n; the next set-up\n[港 夜]\n[ev file=cg_pier time=0]\n"
        "[cutin file=cutin_gull layer=0 time=0]\nSecond.\n");
    EXPECT_EQ(Stats().aheadStarted, kStartPictures + 3);
    const long decodedBefore = Stats().decodedNow;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_c");
    EXPECT_EQ(SpriteName(L().cgimage.get()), "cg_pier");
    EXPECT_EQ(SpriteName(L().cutinimage[0].get()), "cutin_gull");
    EXPECT_EQ(Stats().decodedNow, decodedBefore);
    EXPECT_EQ(Stats().aheadUsed, kStartPictures + 3);
}

// The stage shown is a screen-sized one: with the four pictures decoded ahead it fills the budget.
TEST_F(DecodeAheadTest, OnlyPicturesALaterTagShowsAreDecodedAhead) {
    PlayToText("[港 昼]\nFirst.\n");
    struct Case {
        const char* line;
        int started;  // decodes started by the line
    } cases[] = {
        {"[港 夕]", 1},
        {"[港 夕]", 0},  // under way or decoded already
        {"[港 昼]", 0},  // shown
        {"[教室 夕方]", 1},
        {"[bg file=room.png]", 1},  // the built-in store, with the time of day now
        {"[bg file=color,0x203060,width,1920,height,1080]", 0},
        {"[ev file=cg_letter]", 1},
        {"[ev hide time=300]", 0},
        {"[cutin layer=0 hide]", 0},
        {"[ハル 消]", 0},  // a vanish shows nothing new
        {"[ev file=no_such_cg]", 0},
    };
    for (const Case& c : cases) {
        const long before = Stats().aheadStarted;
        display->DecodeAhead(c.line);
        EXPECT_EQ(Stats().aheadStarted - before, c.started) << c.line;
    }
}

TEST_F(DecodeAheadTest, ACharactersNewLookIsDecodedWhileABlockIsReadSoItsAppearanceDecodesNothing) {
    PlayToText("[ハル 私服 正面 出 中]\nFirst.\n\n[ハル 消]\n[ハル 制服 正面 出 中]\nSecond.\n");
    EXPECT_GT(Stats().aheadStarted, 0);
    const long decodedBefore = Stats().decodedNow;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
    engine::GameObject* haru = display->slots.CharaObjects[0].get();
    ASSERT_TRUE(haru);
    EXPECT_EQ(haru->transform()->Find("base")->gameObject()->GetComponent<engine::Image>()->sprite->name,
              "haru_uniform_front");
    EXPECT_EQ(Stats().decodedNow, decodedBefore);
}

TEST_F(DecodeAheadTest, PreviewModesAskTheirServersFirstSoNothingIsDecodedAhead) {
    PlayToText("[灯台 昼]\nFirst.\n");
    const long before = Stats().aheadStarted;
    WebPreViewScript::preViewMode = WebPreViewScript::LocalAndBuildIn;
    display->DecodeAhead("[港 夜]");
    display->DecodeAhead("[ev file=cg_pier]");
    EXPECT_EQ(Stats().aheadStarted, before);
}

TEST_F(DecodeAheadTest, ARestoresCastDecodesBesideItsPicturesAndComesOnInItsLook) {
    PlayToText("Start.\n");
    story::StageRecord record;
    record.loadbg = "harbor.png";
    record.stagetime = "_c";
    record.layerlist = {"ハル"};
    record.layerCharaDic["ハル"] = true;
    record.CharaStateDic["ハル"] = {"制服", "正面", ""};
    const long before = Stats().aheadStarted;
    engine::Coroutine rebuild = adv->StartCoroutine(display->RebuildStage(record));
    ASSERT_TRUE(driver.StepUntil([&rebuild] { return rebuild.IsDone(); }, 10));
    // The background and the character's own pictures, each started off the frame.
    EXPECT_GT(Stats().aheadStarted - before, 1);
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_c");
    engine::GameObject* haru = display->slots.CharaObjects[0].get();
    ASSERT_TRUE(haru);
    EXPECT_EQ(haru->transform()->Find("base")->gameObject()->GetComponent<engine::Image>()->sprite->name,
              "haru_uniform_front");
}

// The look-ahead goes on where a jump takes the story, as the interpreter will.
TEST_F(DecodeAheadTest, TheSetUpAfterAJumpsLabelIsDecodedWhileTheBlockBeforeTheJumpIsRead) {
    PlayToText(
        "[灯台 昼]\nFirst.\n\n[next target=*meet]\n*other\nNot read.\n\n*meet\n[ev file=cg_pier time=0]\n"
        "[ミナト 作業着 正面 出 中]\nSecond.\n");
    const long decodedBefore = Stats().decodedNow;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
    EXPECT_EQ(SpriteName(L().cgimage.get()), "cg_pier");
    // The fade-in ends after the text shows.
    EXPECT_TRUE(driver.StepUntil([this] { return display->slots.CharaObjects[1].get() != nullptr; }, 300));
    EXPECT_EQ(Stats().decodedNow, decodedBefore);
}

// A skip shows none of the pictures after the blocks it passes, a jump's
// set-up included: it decodes none of them early, and stops on the stage
// visible play reaches.
TEST_F(DecodeAheadTest, ASkipDecodesNothingAheadAndEndsOnTheSetUpAfterTheJump) {
    PlayToText(
        "[灯台 昼]\nFirst.\n\nSecond.\n\n[next target=*meet]\n*other\nNot read.\n\n*meet\n[ev file=cg_pier time=0]\n"
        "[ミナト 作業着 正面 出 中]\nThird.\n\n[港 夜]\nUnread.\n");
    for (const char* block : {"_1", "_2"})
        ADVManager::AlreadyRead[std::to_string(ADVManager::ScenarioID["fixture"]) + block] = 1;
    const long before = Stats().aheadStarted;
    input->Press("Space");
    driver.Step(1);
    ASSERT_TRUE(ADVManager::skip);
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Unread."; }, 600));
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FALSE(ADVManager::skip);
    EXPECT_EQ(Stats().aheadStarted, before);
    EXPECT_EQ(SpriteName(L().cgimage.get()), "cg_pier");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_c");
    EXPECT_TRUE(driver.StepUntil([this] { return display->slots.CharaObjects[1].get() != nullptr; }, 300));
}

TEST_F(DecodeAheadTest, AJumpIsFollowedToItsOwnLabelAheadOrAboveInTheSameScript) {
    PlayToText(
        "[next target=*start]\nNot read.\n\n*above\n[ev file=cg_letter time=0]\nAbove.\n\n*start\n[灯台 昼]\nFirst.\n\n"
        "Text ends the look-ahead.\n\n*ahead\n[ev file=cg_pier time=0]\nAhead.\n\n*ahead2|the second\n[ev "
        "file=cg_ferry]\n"
        "Other.\n");
    ASSERT_EQ(Shown(), "First.");
    struct Case {
        const char* line;
        int started;
    } cases[] = {
        {"[next target=*nowhere]", 0},
        {"[next target=*ahea]", 0},  // a label's whole head names it
        {"[next file=other.txt target=*ahead]", 0},  // another script's label
        {"[next target=*ahead]", 1},
        {"[next target=*above]", 1},
        {"[next target=*ahead2 eval=f.seen]", 1},  // whether it is taken shows later
    };
    for (const Case& c : cases) {
        const long before = Stats().aheadStarted;
        display->DecodeAhead(c.line);
        EXPECT_EQ(Stats().aheadStarted - before, c.started) << c.line;
    }
}

// A body's face parts take sprites from atlases, and a shared body wears the
// picture its parts table names: those decode ahead with the rest.
class FirstAppearanceTest : public StageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstAppearanceTest, ACharactersFirstAppearanceAfterABlockDecodesNothingInItsFrames) {
    PlayToText(std::string("[灯台 昼]\nFirst.\n\n") + GetParam() + "\nSecond.\n");
    const long decodedBefore = Stats().decodedNow;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
    EXPECT_EQ(Stats().decodedNow, decodedBefore);
}

INSTANTIATE_TEST_SUITE_P(Cast, FirstAppearanceTest,
                         ::testing::Values("[ミナト 作業着 正面 出 中]", "[ソラ 私服 正面 出 中]"));

// Nothing was looked ahead at before a story's first block: the first scan
// decodes its pictures, the screen's own among them, while templates load.
class FirstBlockTest : public StageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstBlockTest, TheFirstBlocksPicturesDecodeOffTheFrame) {
    PlayToText(std::string(GetParam()) + "First.\n");
    EXPECT_EQ(Stats().decodedNow, 0);
    EXPECT_GT(Stats().aheadUsed, 0);
}

INSTANTIATE_TEST_SUITE_P(Start, FirstBlockTest,
                         ::testing::Values("[灯台 昼]\n[ev file=cg_pier time=0]\n", "[ハル 私服 正面 出 中]\n",
                                           "[ミナト 作業着 正面 出 中]\n", "[ソラ 私服 正面 出 中]\n"));
