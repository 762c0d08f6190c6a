#pragma once
// Rich-text tags (<color>, <size>, <b>, <i>) parsed once into plain text and style runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextStyle {
    std::optional<Color> color;  // none: the text's own colour
    int size = 0;  // 0: the text's own size
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct StyleRun {
    size_t start = 0;  // byte range in the plain text
    size_t length = 0;
    TextStyle style;
};

struct RichText {
    std::string plain;
    std::vector<StyleRun> runs;  // cover `plain` in order
    std::vector<size_t> sourceIndex;  // plain byte -> source byte (size plain+1)

    // Tags that do not parse are kept as text. richText false keeps everything as text.
    static RichText Parse(const std::string& source, bool richText = true);
};

// "#RRGGBB", "#RRGGBBAA", or a name (red, white, black, ...).
std::optional<Color> ParseHtmlColor(const std::string& text);

}  // namespace engine
