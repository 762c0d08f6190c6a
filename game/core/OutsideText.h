#pragma once
// Text that comes from outside (the server's notices, names, help pages) is
// cut to a length where it is read, so no reply can make a text layout or a
// frame take seconds.
#include <cstddef>
#include <string>
#include <string_view>

namespace outside_text {

// Bytes kept of one notice body, one name, one title, one help text.
inline constexpr size_t kNoticeBodyBytes = 32 * 1024;
inline constexpr size_t kNameBytes = 256;
inline constexpr size_t kTitleBytes = 1024;
inline constexpr size_t kHelpBytes = 64 * 1024;

// The text, or its first maxBytes cut back to a whole character, with a
// log line naming what was cut.
std::string_view Bounded(std::string_view text, size_t maxBytes, std::string_view what);
std::string BoundedCopy(std::string_view text, size_t maxBytes, std::string_view what);

}  // namespace outside_text
