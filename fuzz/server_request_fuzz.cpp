// The local server's request reader on arbitrary bytes: the first byte sets
// the size of the pieces they arrive in and the second the body bound; the
// check after each piece, which keeps what it found so far, must give what a
// check of all the bytes at once gives, and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "testing/fakeserver/RequestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t piece = 1 + data[0] % 64;
    const size_t maxBody = static_cast<size_t>(data[1]) * 16;
    const std::string request(reinterpret_cast<const char*>(data + 2), size - 2);
    velq::testing::RequestProgress progress;
    std::string bytes;
    for (size_t at = 0; at < request.size(); at += piece) {
        bytes.append(request, at, piece);
        const bool whole = velq::testing::RequestIsWhole(bytes, maxBody, progress);
        if (whole != velq::testing::RequestIsWhole(bytes, maxBody)) std::abort();
        if (whole) break;
    }
    return 0;
}
