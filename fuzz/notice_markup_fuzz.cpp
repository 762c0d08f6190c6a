// Feeds arbitrary bytes to the notice body reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/economy/NoticeMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    economy::NoticeContext ctx;
    ctx.selectedCharaID = "c2";
    auto blocks = economy::ParseNoticeMarkup(input, ctx);
    // Every body starts and ends with a text block.
    if (blocks.empty() || blocks.front().picture || blocks.back().picture) __builtin_trap();
    ctx.onTitle = true;
    economy::ParseNoticeMarkup(input, ctx);
    return 0;
}
