// Opens arbitrary bytes as an asset archive and reads every entry, through
// the zip reader and through the archive layer with its bare-name lookup.
#include <cstddef>
#include <cstdint>

#include "engine/data/AssetBundle.h"
#include "engine/data/ZipArchive.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto zip = engine::ZipArchive::OpenMemory(fuzz::Bytes(data, size), "fuzz")) {
        for (const std::string& name : zip->EntryNames()) {
            zip->Read(name);
            engine::ZipArchive::BareName(name);
        }
    }
    if (auto bundle = engine::AssetBundle::LoadFromMemory(fuzz::Bytes(data, size))) {
        for (const std::string& name : bundle->GetAllAssetNames()) {
            bundle->Contains(name);
            bundle->LoadText(engine::ZipArchive::BareName(name));
        }
        bundle->LoadAllBytes();
        bundle->Unload(true);
    }
    return 0;
}
