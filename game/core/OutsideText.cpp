/*
 * Shortens text by its size in bytes while keeping UTF-8 characters whole; Bounded returns a view
 * into the caller's text, BoundedCopy a string of its own.
 */
#include "game/core/OutsideText.h"

#include "engine/core/Log.h"

namespace outside_text {

std::string_view Bounded(std::string_view text, size_t maxBytes, std::string_view what) {
    if (text.size() <= maxBytes) return text;
    // Steps back over continuation bytes: with 4 bytes allowed, "ab" plus a three-byte character
    // is cut to 2.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    engine::Log::Warning(std::string(what) + " of " + std::to_string(text.size()) + " bytes cut to " +
                         std::to_string(cut));
    return text.substr(0, cut);
}

std::string BoundedCopy(std::string_view text, size_t maxBytes, std::string_view what) {
    return std::string(Bounded(text, maxBytes, what));
}

}  // namespace outside_text
