// velq_pack <folder> <archive.zip> [--manifest <file>]: packs a folder into an
// asset archive and, when asked, writes the archive's manifest.
// velq_pack --atlas <atlas name> <output folder> <picture>...: packs pictures
// into one sprite atlas (texture and description).
#include <string>
#include <vector>

#include "engine/data/AssetPacker.h"
#include "engine/gfx/AtlasPacker.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--atlas")
        return engine::AtlasPacker::RunCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    return engine::AssetPacker::RunCommand(args);
}
