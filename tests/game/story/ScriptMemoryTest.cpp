// A story's text is read once the last story's screen-sized pictures no
// one shows are let go: both held at once would be the peak of a long
// story's start.
#include <string>

#include "StoryTestSupport.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PictureCache.h"

namespace {

engine::PictureCache::ReadBytes Picture() {
    return [bytes = *engine::ImageCodec::EncodePng(engine::Texture(1280, 720, engine::Color(1, 0, 0, 1)))] {
        return std::optional<engine::PictureCache::Bytes>(bytes);
    };
}

}  // namespace

TEST_F(StoryTest, ANewStoryIsReadAfterTheLastStorysUnshownScreenPicturesAreLetGo) {
    engine::PictureCache::Clear();
    engine::TexturePtr shown = engine::PictureCache::Get("still shown", "still shown", Picture());
    engine::PictureCache::Get("last story's", "last story's", Picture()).reset();
    Play("First.\n");
    EXPECT_FALSE(engine::PictureCache::Has("last story's"));
    EXPECT_TRUE(engine::PictureCache::Has("still shown"));
    engine::PictureCache::Clear();
}
