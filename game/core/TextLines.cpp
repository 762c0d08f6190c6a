/*
 * Cuts text into lines in one pass without copying; a second form copies those views into strings
 * that own their characters.
 */
#include "game/core/TextLines.h"

std::vector<std::string_view> SplitLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end: "a\r\nb" gives "a" and "b", with no empty line between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLineViews(text)) lines.emplace_back(line);
    return lines;
}
