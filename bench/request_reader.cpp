// The request reader's cost for one client that sends its request in small
// pieces, as the reader thread sees it (one whole-request check after each
// read): a chunked body of one-byte chunks read 64 KiB at a time, and a head
// read a byte at a time. Every other client waits while this runs, so it
// must grow with the bytes, not with their square.
//   request_reader [largest body in MiB, default 32]
//
// Before -> after the reader kept its progress between checks (it read the
// request again from its start after every read):
//   chunked body  1 MiB     65.7 ms ->   9.4 ms
//                 8 MiB  2,850   ms ->  74.2 ms
//                32 MiB  about 45 s (not run) -> 285 ms
//   head of 64 KiB a byte at a time  321 ms -> 1.3 ms
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/fakeserver/RequestReader.h"

namespace {

using Clock = std::chrono::steady_clock;
using velq::testing::RequestIsWhole;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Feeds `request` in pieces of `piece` bytes, checking after each; returns the ms taken.
double Feed(const std::string& request, size_t piece, size_t maxBody, bool& whole) {
    std::string bytes;
    velq::testing::RequestProgress progress;
    const auto start = Clock::now();
    whole = false;
    for (size_t at = 0; at < request.size() && !whole; at += piece) {
        bytes.append(request, at, piece);
        whole = RequestIsWhole(bytes, maxBody, progress);
    }
    return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    const size_t largest = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32;
    const std::string head = "POST /user/status HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t mib = 1; mib <= largest; mib *= 2) {
        std::string request = head;
        const size_t chunks = (mib << 20) / 6;  // "1\r\nX\r\n": six bytes a chunk
        request.reserve(head.size() + chunks * 6 + 5);
        for (size_t i = 0; i < chunks; ++i) request += "1\r\nX\r\n";
        request += "0\r\n\r\n";
        bool whole = false;
        const double ms = Feed(request, 64 * 1024, 64u << 20, whole);
        std::printf("chunked body %3zu MiB in one-byte chunks, read 64 KiB at a time: %10.1f ms%s\n", mib, ms,
                    whole ? "" : " (not whole!)");
    }
    std::string longHead = "POST /user/status HTTP/1.1\r\nHost: x\r\n";
    while (longHead.size() < velq::testing::kMaxHeadBytes - 100) longHead += "X-Filler: abcdefghijklmnopqrstuvwxyz\r\n";
    longHead += "\r\n";
    bool whole = false;
    const double ms = Feed(longHead, 1, 1024, whole);
    std::printf("head of %zu bytes read a byte at a time:                       %10.1f ms%s\n", longHead.size(), ms,
                whole ? "" : " (not whole!)");
    return 0;
}
