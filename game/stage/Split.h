#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace stage {

// The parts of s between every `sep` (an empty part where two meet).
inline std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(s.substr(start, at - start));
    parts.emplace_back(s.substr(start));
    return parts;
}

}  // namespace stage
