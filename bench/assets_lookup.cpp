// Cost of the file store's lookups over a large download cache, and of
// registering a long archive list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Routine.h"
#include "engine/data/AssetPacker.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"

namespace {

// A cache written earlier: folder times in the past, as after a download.
void Age(const std::string& folder) {
    namespace fs = std::filesystem;
    // Only folder times are moved back an hour; the files keep theirs. The root is set by its own
    // call because the recursive listing covers what lies below it, not the folder itself.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(folder, old);
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_directory()) fs::last_write_time(e.path(), old);
}

// Builds a throwaway cache: the log is silenced, a temporary folder becomes the persistent data
// path, and `files` three-byte files are written to its Cache folder under enciphered names.
// Returns the data folder, which the caller has to remove.
std::string MakeCache(int files) {
    engine::Log::SetQuiet(true);
    std::string data = engine::Paths::MakeTempFolder("bench_cache");
    engine::Paths::SetPersistentDataPath(data);
    std::vector<uint8_t> bytes{1, 2, 3};
    for (int i = 0; i < files; ++i)
        engine::Files::WriteBytes(data + "/Cache/" + Encrypt_Decrypt::EncryptionString("file" + std::to_string(i)),
                                  bytes);
    // Has to come after the last write, since adding a file to a folder renews that folder's
    // modification time and would undo the ageing.
    Age(data);
    return data;
}

// 10,000 lookups as the readers make them: the plain name (a miss), then
// the enciphered name (a hit), over a cache of 5,000 files.
void BM_CacheLookups(benchmark::State& state) {
    std::string data = MakeCache(5000);
    FileManager* files = FileManager::Instance();
    // Both name lists are made ahead of the timed loop, so the cost of enciphering stays out of
    // the lookup figure; BM_CacheNames measures that cost by itself.
    std::vector<std::string> names, enciphered;
    for (int i = 0; i < 5000; ++i) {
        names.push_back("file" + std::to_string(i));
        enciphered.push_back(Encrypt_Decrypt::EncryptionString(names.back()));
    }
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 10000; ++i) {
            // A scattered but repeatable order: 7919 shares no factor with 5000, so 10,000 steps
            // reach every index exactly twice, going 0, 2919, 838 and so on. The largest product,
            // 9999 * 7919 = 79,182,081, still fits an int.
            size_t k = (i * 7919) % names.size();
            if (files->FileExists(names[k]))
                ++found;
            else if (files->FileExists(enciphered[k]))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    // An item is one name looked up, though a plain miss followed by an enciphered hit makes two
    // FileExists calls.
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Files::RemoveAll(data);
}
BENCHMARK(BM_CacheLookups)->Unit(benchmark::kMillisecond);

// For comparison: one listing of the whole tree per lookup (100 lookups).
void BM_ListTreePerLookup(benchmark::State& state) {
    std::string data = MakeCache(5000);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < 100; ++i) {
            auto all = engine::Files::ListRecursive(data);
            // Summing the sizes and passing the sum to DoNotOptimize gives the listings a visible
            // use, so the compiler cannot drop them.
            found += static_cast<int>(all.size());
        }
        benchmark::DoNotOptimize(found);
    }
    // An item here is one full listing, so items per second can be set beside the figure of
    // BM_CacheLookups.
    state.SetItemsProcessed(state.iterations() * 100);
    engine::Files::RemoveAll(data);
}
BENCHMARK(BM_ListTreePerLookup)->Unit(benchmark::kMillisecond);

// The counter gives every call a new name, so no result can be reused from an earlier call.
// Building the short plain string is part of the measured time.
void BM_CacheNames(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Encrypt_Decrypt::EncryptionString("name" + std::to_string(i++)));
}
BENCHMARK(BM_CacheNames);

// Registration of 500 archives (250 picture, 250 sound) and the wait until
// every sound archive is open.
void BM_Register500Archives(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::string data = engine::Paths::MakeTempFolder("bench_reg");
    std::string res = engine::Paths::MakeTempFolder("bench_res");
    engine::Paths::SetPersistentDataPath(data);
    engine::Paths::SetResourcesPath(res);
    std::string src = engine::Paths::MakeTempFolder("bench_src");
    engine::Files::WriteText(src + "/a/x.txt", "x");
    std::string json = "{\"list\":[";
    for (int i = 0; i < 500; ++i) {
        std::string name = "arc" + std::to_string(i);
        std::string folder = src + "/" + name;
        engine::Files::WriteText(folder + "/" + name + ".txt", name);  // distinct bytes per archive
        engine::AssetPacker::PackFolder(folder, data + "/Cache/" + name);
        // Even numbers become "bg" and odd ones "voice", which gives the 250 of each; the comma
        // goes before every entry but the first, so the list has no trailing one.
        json += (i ? "," : "") + std::string("{\"fileName\":\"") + name + "\",\"category\":\"" +
                (i % 2 ? "voice" : "bg") + "\"}";
    }
    json += "]}";
    engine::Files::WriteText(src + "/list/AssetBundleList.json", json);
    // The list goes into the cache as a packed archive like the others, and has to be there before
    // LoadInitialAssetBundle is called below.
    engine::AssetPacker::PackFolder(src + "/list", data + "/Cache/assetbundlelist");
    Age(data);
    MyAssetBundleManager::LoadInitialAssetBundle();
    for (auto _ : state) {
        // Both clears sit inside the timed loop, so their cost is part of the figure along with
        // the registration.
        MyAssetBundleManager::CacheClear();
        MyAssetBundleManager::LoadedDataCacheClear();
        // The registration is a routine carried on by frames, so frames are stepped with no pacing
        // between them until isDone is set. The time is therefore the work of those frames, not
        // waits for a display rate.
        engine::RoutineScheduler::Start(MyAssetBundleManager::RegisterAssetBundleList(), nullptr);
        while (!MyAssetBundleManager::isDone) engine::FrameLoop::Step();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    MyAssetBundleManager::CacheClear();
    engine::Files::RemoveAll(data);
    engine::Files::RemoveAll(res);
    engine::Files::RemoveAll(src);
}
BENCHMARK(BM_Register500Archives)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
