/*
 * Cuts text into lines in one pass and drops the line ends; blank lines in between are kept, so
 * "a\r\n\nb" gives "a", "" and "b".
 */
#include "game/tools/TextLines.h"

namespace tools {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

}  // namespace tools
