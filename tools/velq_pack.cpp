// velq_pack <folder> <archive.zip> [--manifest <file>]: packs a folder into an
// asset archive and, when asked, writes the archive's manifest.
#include <string>
#include <vector>

#include "engine/data/AssetPacker.h"

int main(int argc, char** argv) {
    return engine::AssetPacker::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
