// 64 MB from the fake server's file store to disk: through WebRequest pumped by
// the frame loop (as fast as frames go, and paced at 60 frames a second), and
// with the curl program, in the same run. Prints the times and the ratios.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchSupport.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/WebRequest.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

// Both kinds of download fetch the same file from one shared in-process server into one shared
// temporary folder. Each iteration times itself by hand and stops its clock before the stored file
// is checked, so the check costs nothing in the figures. Every time that is taken goes to the
// benchmark library and to the bench's own record, which main sums up once all runs are over.
constexpr size_t kSize = 64u * 1024 * 1024;

struct Setup {
    velq::testing::FakeGameServer server;
    std::string dir;
    std::string url;
    Setup() {
        engine::Log::SetQuiet(true);
        std::string content(kSize, '\0');
        // The shifted term changes the pattern every 4096 bytes; i * 131 alone would repeat every
        // 256. Byte 0 is 0, while byte 4096 is 0 + 1 = 1.
        for (size_t i = 0; i < kSize; ++i) content[i] = static_cast<char>(i * 131 + (i >> 12));
        server.AddFile("content/big.bin", std::move(content));
        if (!server.Start()) std::abort();
        url = server.fileUrl("content/big.bin");
        dir = engine::Paths::MakeTempFolder("netbench");
    }
    ~Setup() {
        server.Stop();
        engine::Files::RemoveAll(dir);
    }
};

Setup& S() {
    // Built on the first call, which both downloads make before their loops, so filling 64 MB and
    // starting the server are never timed.
    static Setup s;
    return s;
}

void CheckStored(benchmark::State& state, const std::string& path) {
    // A missing file counts as size 0. Only the length is compared, not the bytes.
    if (engine::Files::Size(path).value_or(0) != kSize) state.SkipWithError("incomplete download");
}

void Download(benchmark::State& state, double frameSeconds, const char* name) {
    const std::string path = S().dir + "/webrequest.bin";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto req = engine::WebRequest::Get(S().url);
        req->DownloadToFile(path);
        auto op = req->SendWebRequest();
        auto next = start;
        // The request advances with the frames, so this thread has to keep stepping instead of
        // blocking on op.
        while (!op->isDone) {
            engine::FrameLoop::Step();
            bench::PaceFrame(next, frameSeconds);
        }
        const double s = bench::SecondsSince(start);
        if (req->result() != engine::WebRequestResult::Success) {
            state.SkipWithError(req->error().c_str());
            // SkipWithError does not leave the loop by itself; a failed run must not record a
            // time.
            break;
        }
        CheckStored(state, path);
        state.SetIterationTime(s);
        bench::Record(name, s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_WebRequestUnpaced(benchmark::State& state) { Download(state, 0, "WebRequest, frames back to back"); }

void BM_WebRequest60fps(benchmark::State& state) { Download(state, 1.0 / 60.0, "WebRequest, 60 frames a second"); }

void BM_CurlCommand(benchmark::State& state) {
    const std::string path = S().dir + "/curl.bin";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The program's start-up falls inside the timed span.
        bench::CurlCommand curl({"-o", path, S().url});
        if (!curl.Run()) {
            state.SkipWithError("curl failed");
            break;
        }
        const double s = bench::SecondsSince(start);
        CheckStored(state, path);
        state.SetIterationTime(s);
        bench::Record(bench::kCurlRun, s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// Manual time makes the library use the value from SetIterationTime.
BENCHMARK(BM_CurlCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WebRequestUnpaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WebRequest60fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The 64.0 repeats kSize in MiB (67,108,864 / 1,048,576), so the two change together.
    bench::PrintBest("64 MB to disk", 64.0, 34);
    return 0;
}
