// 200 files of 256 KB from the fake content store on loopback: through the
// whole download scene (version check, list, size question answered YES,
// one file at a time into the enciphered cache), with frames back to back
// and paced at 60 a second, against the curl program fetching the same 200
// addresses in one run. Prints the times, the ratios and the frames per file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/assets/DownloadAssetsScene.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/assets/DownloadClient.h"

namespace {

constexpr int kFiles = 200;
constexpr size_t kFileSize = 256 * 1024;
// Only printed at the end, beside the measured frames per file; no result is checked against it.
constexpr int kPartFramesPerFile = 4;

// What the benchmarks share: the running server with its 200 files, the client's folder and the
// addresses curl fetches. A missing resource or a server that cannot listen ends the program here,
// before anything is timed.
struct Setup {
    velq::testing::FakeGameServer server{velq::testing::Model::FromFixture("mid_story")};
    std::string dir;
    std::vector<std::string> urls;
    Setup() {
        engine::Log::SetQuiet(true);
        dir = engine::Paths::MakeTempFolder("downloadbench");
        if (!download_test::SetUpClient(dir)) {
            std::fprintf(stderr,
                         "download_many: no system texts or common dialog; set VELQ_RESOURCES to the resources "
                         "folder (now \"%s\")\n",
                         engine::Paths::ResourcesPath().c_str());
            std::exit(1);
        }
        if (!server.Start()) {
            std::fprintf(stderr, "download_many: the local server cannot listen on 127.0.0.1\n");
            std::exit(1);
        }
        download_test::UseServer(server);
        for (int i = 0; i < kFiles; ++i) {
            const std::string file = "android/pack" + std::to_string(i);
            std::string content(kFileSize, '\0');
            // Since 131 is odd, the bytes run through all 256 values before repeating, and the
            // file number shifts the start: pack0 begins 0, 131, 6 and pack1 begins 1, 132, 7.
            // With 200 files, no two have the same content.
            for (size_t b = 0; b < kFileSize; ++b) content[b] = static_cast<char>(b * 131 + i);
            download_test::AddAsset(server, "pack" + std::to_string(i) + "_android", file, content);
        }
        for (int i = 0; i < kFiles; ++i) urls.push_back(server.fileUrl("android/pack" + std::to_string(i)));
    }
    // Runs at normal program exit, as the one Setup is a function's static. The server is stopped
    // and the preferences closed before the folder is deleted.
    ~Setup() {
        server.Stop();
        engine::PlayerPrefs::Close();
        engine::Files::RemoveAll(dir);
    }
};

// Built on the first call. main makes that call before the benchmarks run, so the set-up falls
// into no measurement.
Setup& S() {
    static Setup s;
    return s;
}

// Every file of the folder whole: count and total size.
bool AllStored(const std::string& folder) {
    int count = 0;
    for (const auto& name : engine::Files::List(folder)) {
        // A size that cannot be read counts as 0 and fails the check. Names are not compared, so
        // the same test serves the enciphered cache and curl's plainly named folder; contents are
        // not compared either.
        if (engine::Files::Size(engine::Files::Join(folder, name)).value_or(0) != kFileSize) return false;
        ++count;
    }
    return count == kFiles;
}

// Of the last run of each paced scene.
std::map<std::string, double>& FramesPerFile() {
    static std::map<std::string, double> frames;
    return frames;
}

// Null while no such object exists, as before the scene is up or after it has been left, so
// callers must test it every frame.
const DownloadAssrts* Controller() {
    engine::GameObject* obj = engine::GameObject::Find("DownloadAssrts");
    return obj ? obj->GetComponent<DownloadAssrts>() : nullptr;
}

// Called after each frame, it answers the size question as soon as the button can be found, and
// does nothing when there is none.
void PressYes() {
    if (engine::Button* yes = download_test::DialogButton(download_test::ShownDialogPanel(), "YesButton")) yes->Press();
}

// Runs the scene from an empty cache until it hands over to "Loading". A frameSeconds of 0 means
// frames back to back; `name` is the key under which the time and the frames per file are kept for
// the closing summary.
void DownloadScene(benchmark::State& state, double frameSeconds, const char* name) {
    FileManager* files = FileManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Puts every iteration at the same start: the files of the last run go, the folder is made
        // again, the index is refreshed to match the disk, and the saved timestamp is deleted.
        files->DeleteCache();
        engine::Files::CreateDirectories(files->CacheFolderPath());
        files->RefreshFileIndex();
        engine::PlayerPrefs::DeleteKey("velq_timestamp_ja");
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
        auto next = start;
        long frames = 0;
        // From the frame the files are handed to the scheduler to the one the last is stored.
        long firstFileFrame = -1, lastFileFrame = -1;
        for (;;) {
            engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active && active->name() == "Loading") break;
            // A stalled download is given up after 120 seconds. Leaving the loop this way is no
            // error in itself; the check of the stored files below decides.
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) break;
            engine::FrameLoop::Step(1.0 / 60.0);
            ++frames;
            PressYes();
            if (const DownloadAssrts* d = Controller()) {
                if (firstFileFrame < 0 && d->assetCount > 0) firstFileFrame = frames;
                // Before the list arrives both counts may be 0 and so equal; asking for assetCount
                // > 0 keeps that from passing as the end of the download.
                if (lastFileFrame < 0 && d->assetCount > 0 && d->endCount == d->assetCount) lastFileFrame = frames;
            }
            bench::PaceFrame(next, frameSeconds);
        }
        // The time is taken before AllStored looks through the folder, so the check adds nothing
        // to it. An incomplete run breaks off before its time is recorded.
        const double s = bench::SecondsSince(start);
        if (!AllStored(files->CacheFolderPath())) {
            state.SkipWithError("incomplete download");
            break;
        }
        state.SetIterationTime(s);
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["start_frames"] = static_cast<double>(firstFileFrame);
        // If the files are handed over at frame 10 and the last is counted at frame 810, this
        // gives 800 / 200 = 4 frames per file. The counters are overwritten on each iteration, so
        // the last one is what shows.
        state.counters["frames_per_file"] = static_cast<double>(lastFileFrame - firstFileFrame) / kFiles;
        FramesPerFile()[name] = static_cast<double>(lastFileFrame - firstFileFrame) / kFiles;
        bench::Record(name, s);
    }
    // One iteration moves 200 * 262,144 = 52,428,800 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
}

void BM_DownloadSceneUnpaced(benchmark::State& state) {
    DownloadScene(state, 0, "download scene, frames back to back");
}

void BM_DownloadScene60fps(benchmark::State& state) {
    DownloadScene(state, 1.0 / 60.0, "download scene, 60 frames a second");
}

// One curl run for all 200 addresses, one after the other on one connection.
void BM_CurlCommand(benchmark::State& state) {
    const std::string folder = S().dir + "/curl";
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied first, because a file left from the previous run would pass the count and size
        // check in place of one that curl failed to fetch.
        engine::Files::RemoveAll(folder);
        engine::Files::CreateDirectories(folder);
        // Three arguments per file, 600 in all: curl pairs each -o with an address in order, so
        // every path must stand with its own address. They are put together before the clock
        // starts.
        std::vector<std::string> args;
        for (int i = 0; i < kFiles; ++i) {
            args.push_back("-o");
            args.push_back(folder + "/pack" + std::to_string(i));
            args.push_back(S().urls[static_cast<size_t>(i)]);
        }
        bench::CurlCommand curl(args);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        if (!curl.Run()) {
            state.SkipWithError("curl failed");
            break;
        }
        const double s = bench::SecondsSince(start);
        if (!AllStored(folder)) {
            state.SkipWithError("incomplete curl download");
            break;
        }
        state.SetIterationTime(s);
        bench::Record(bench::kCurlRun, s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFiles * kFileSize));
}

BENCHMARK(BM_CurlCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DownloadSceneUnpaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// At four frames a file, 200 files need 800 frames, over 13 seconds at 60 a second, which is why
// this one has a single iteration against five for the others.
BENCHMARK(BM_DownloadScene60fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; anything left ends the program before the server
    // and its files are set up.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    S();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The second argument is the payload in megabytes: 200 files of 256 KB make 50.
    bench::PrintBest(std::to_string(kFiles) + " files of " + std::to_string(kFileSize / 1024) + " KB to disk",
                     kFiles * static_cast<double>(kFileSize) / (1024.0 * 1024.0), 38);
    // The scheduler starts a file, the file waits a frame and sends, the
    // next frame sees it stored, the one after counts it done and the next
    // starts the following file.
    std::printf("  the download's own waits allow %d frames per file\n", kPartFramesPerFile);
    // Only scenes that finished a run have an entry, so one that was filtered out or failed prints
    // no line.
    for (const auto& [name, frames] : FramesPerFile())
        std::printf("  %-38s %.2f frames per file\n", name.c_str(), frames);
    return 0;
}
