// Skipping replaces the stage's pictures faster than they are shown: those
// replaced before any frame draws them are never decoded, and the stage the
// skip stops at draws as the one visible play reaches.
#include <set>

#include "engine/gfx/PictureCache.h"
#include "tests/game/stage/StageFixture.h"

namespace {

constexpr const char* kScript =
    "[灯台 昼]\nFirst.\n\nRead one.\n\n[港 夜]\n[ev file=cg_pier time=0]\n[教室 昼]\n[ev file=cg_letter "
    "time=0]\n【ハル】\n"
    "Read before.\n\nUnread.\n";

class SkipPicturesTest : public StageTest {
protected:
    std::vector<uint8_t> Frame() {
        engine::SoftwareRenderer r;
        engine::UI::PrepareFrame();
        r.BeginFrame(480, 270, engine::Color::black());
        engine::UI::DrawCanvases(r);
        r.EndFrame();
        return r.frame().pixels();
    }
    // Lets the fades and the indicator settle.
    void Settle() { driver.Step(120); }
    std::set<engine::TexturePtr> seen;
    void Note() {
        for (const engine::Image* image :
             {L().bgimage.get(), L().bgimage_prev.get(), L().cgimage.get(), L().cgimage_prev.get()})
            if (image && image->sprite) seen.insert(image->sprite->texture);
    }
};

TEST_F(SkipPicturesTest, PicturesReplacedWhileSkippingAreNotDecodedAndTheStageEndsAsVisiblePlayLeavesIt) {
    PlayToText(kScript);
    // The first block looks ahead only as far as the next text.
    for (const char* block : {"_1", "_2"})
        ADVManager::AlreadyRead[std::to_string(ADVManager::ScenarioID["fixture"]) + block] = 1;
    input->Press("Space");
    driver.Step(1);
    ASSERT_TRUE(ADVManager::skip);
    ASSERT_TRUE(driver.StepUntil(
        [this] {
        Note();
        return Shown() == "Unread.";
        },
        600));
    ASSERT_TRUE(StepUntilWaiting());
    Settle();
    Note();
    ASSERT_EQ(SpriteName(L().bgimage.get()), "classroom_a");
    ASSERT_EQ(SpriteName(L().cgimage.get()), "cg_letter");
    const engine::TexturePtr shownBg = L().bgimage->sprite->texture, shownCg = L().cgimage->sprite->texture;
    const std::vector<uint8_t> skipped = Frame();
    EXPECT_TRUE(shownBg->decoded());
    EXPECT_TRUE(shownCg->decoded());
    std::set<std::string> neverDecoded;
    for (const engine::TexturePtr& t : seen)
        if (!t->decoded()) neverDecoded.insert(t->name);
    EXPECT_EQ(neverDecoded, (std::set<std::string>{"harbor_c", "cg_pier"}));

    Play(kScript);
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    ASSERT_EQ(Shown(), "Read one.");
    Advance();
    ASSERT_EQ(Shown(), "Read before.");
    Advance();
    ASSERT_EQ(Shown(), "Unread.");
    Settle();
    const std::vector<uint8_t> visible = Frame();
    ASSERT_EQ(skipped.size(), visible.size());
    EXPECT_TRUE(skipped == visible);
}

// Visible play keeps pictures no longer shown within its budget; a skip that
// has replaced them keeps no more than a share of it.
TEST_F(SkipPicturesTest, PicturesShownBeforeASkipAreLetGoOnceTheSkipReplacesThem) {
    PlayToText(kScript);
    Frame();
    ASSERT_EQ(SpriteName(L().bgimage.get()), "lighthouse_a");
    ASSERT_TRUE(L().bgimage->sprite->texture->decoded());
    const size_t firstBytes = L().bgimage->sprite->texture->pixels().size();
    // Room to keep the first picture after it is replaced, as visible play would.
    const size_t budget = firstBytes * 3 / 2;
    engine::PictureCache::SetBudget(budget);
    for (const char* block : {"_1", "_2"})
        ADVManager::AlreadyRead[std::to_string(ADVManager::ScenarioID["fixture"]) + block] = 1;
    input->Press("Space");
    driver.Step(1);
    ASSERT_TRUE(ADVManager::skip);
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Unread."; }, 600));
    ASSERT_TRUE(StepUntilWaiting());
    Settle();
    Frame();
    const engine::TexturePtr shownBg = L().bgimage->sprite->texture, shownCg = L().cgimage->sprite->texture;
    // What the skip replaced unseen holds only its file's bytes, far less than a decoded picture.
    EXPECT_LT(engine::PictureCache::BytesHeld(), shownBg->pixels().size() + shownCg->pixels().size() + firstBytes);
    EXPECT_EQ(engine::PictureCache::Budget(), budget);
    engine::PictureCache::SetBudget(engine::PictureCache::kDefaultBudget);
}

}  // namespace
