// The face-part atlases of the built stage store as the stage holds them:
// for each, its texture's size, the pixel bytes held once decoded, and the
// bytes its parts' whole pictures would take, then the total.
//
// The packer keeps only each part's box that is not clear (and a clear
// pixel round it); before, each part was packed whole. Held bytes of all
// four atlases, on the shared build machine:
//   cast_haru_face_Atlas  912 x 396 ->  954 x 135   1,444,608 ->   515,160
//   minato_face_Atlas     912 x 396 ->  954 x 135   1,444,608 ->   515,160
//   common_face_Atlas     974 x 230 -> 1010 x  73     896,080 ->   294,920
//   common_kao_Atlas     1012 x 406 -> 1006 x 132   1,643,488 ->   531,168
//   all four                                        5,428,784 -> 1,856,408  (34%)
// The peak of story_scale --real (1080p, fresh process per size) hardly
// moves: the picture cache fills its budget with other pictures whatever
// the atlases leave, and the peak varies from run to run with the timing of
// the decodes (shared machine, load 25-27; before -> after, MB):
//    11,840 lines  72.3        -> 73.4-79.5   (heap peak 52.8 -> 52.1)
//   118,393 lines  75.5        -> 81.4-82.6
//   473,424 lines  90.1        -> 90.5-90.7
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/gfx/SpriteAtlas.h"
#include "game/assets/SpriteAtlasManager.h"

int main() {
    engine::Log::SetQuiet(true);
    engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
    size_t held = 0, whole = 0;
    for (const std::string& entry : engine::Files::List(engine::Files::Join(VELQ_STAGE_STORE, "Atlas"))) {
        if (engine::Files::Extension(entry) != ".json") continue;
        const std::string name = engine::Files::Stem(entry);
        const engine::SpriteAtlasPtr atlas = SpriteAtlasManager::LoadAtlasResource("Atlas/" + name);
        if (!atlas || atlas->spriteCount() == 0) {
            std::printf("%-24s does not load\n", name.c_str());
            continue;
        }
        const std::vector<engine::SpritePtr> sprites = atlas->GetSprites();
        const engine::Texture& texture = *sprites.front()->texture;
        texture.Realize();
        size_t pictures = 0;
        for (const engine::SpritePtr& s : sprites) pictures += static_cast<size_t>(s->size().x * s->size().y) * 4;
        std::printf("%-24s %3d parts | texture %4d x %4d | held %9zu bytes | whole pictures %9zu bytes\n", name.c_str(),
                    atlas->spriteCount(), texture.width(), texture.height(), texture.pixels().size(), pictures);
        held += texture.pixels().size();
        whole += pictures;
    }
    std::printf("all atlases held %zu bytes; their parts' whole pictures %zu bytes\n", held, whole);
    return 0;
}
