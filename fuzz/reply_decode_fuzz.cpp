// Feeds arbitrary reply bodies to the decoder of every server path. The
// first byte picks the path from the catalogue; the rest is the body.
#include <cstddef>
#include <cstdint>

#include "engine/data/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ApiCatalogue.h"
#include "game/core/VELQMainSystem.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::UsePlainSchedule(argc, argv);
    // The decoders write keys; a store in memory keeps the run fast.
    engine::PlayerPrefs::Open(":memory:");
    fuzz::Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto all = ApiCatalogue::All();
    const ApiEndpoint& endpoint = all[data[0] % all.size()];
    if (!endpoint.decoder) return 0;
    endpoint.decoder(fuzz::Text(data + 1, size - 1));
    // The log's ring of recent lines would hold this input's memory.
    engine::Log::ClearRecent();
    return 0;
}
