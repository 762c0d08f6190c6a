// The pictures of the tag lines after a block decode while the block is
// read, so the frame that shows them decodes nothing.
#include "engine/gfx/PictureCache.h"
#include "game/assets/WebPreViewScript.h"
#include "tests/game/stage/StageFixture.h"

using engine::PictureCache::Stats;

class DecodeAheadTest : public StageTest {};

TEST_F(DecodeAheadTest, TheNextBlocksBackgroundCGAndCutInAreDecodedWhileABlockIsRead) {
    PlayToText(
        "[灯台 昼]\nFirst.\n\n; the next set-up\n[港 夜]\n[ev file=cg_pier time=0]\n"
        "[cutin file=cutin_gull layer=0 time=0]\nSecond.\n");
    EXPECT_EQ(Stats().aheadStarted, 3);
    const long decodedBefore = Stats().decodedNow;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
    EXPECT_EQ(SpriteName(L().bgimage.get()), "harbor_c");
    EXPECT_EQ(SpriteName(L().cgimage.get()), "cg_pier");
    EXPECT_EQ(SpriteName(L().cutinimage[0].get()), "cutin_gull");
    EXPECT_EQ(Stats().decodedNow, decodedBefore);
    EXPECT_EQ(Stats().aheadUsed, 3);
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
    WebPreViewScript::preViewMode = WebPreViewScript::LocalAndBuildIn;
    display->DecodeAhead("[港 夜]");
    display->DecodeAhead("[ev file=cg_pier]");
    EXPECT_EQ(Stats().aheadStarted, 0);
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
