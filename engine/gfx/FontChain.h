#pragma once
// An ordered list of fonts; each character uses the first font that has it.
#include <string>
#include <vector>

#include "engine/gfx/Font.h"

namespace engine {

class FontChain {
public:
    FontChain() = default;
    explicit FontChain(std::vector<FontPtr> fonts) : fonts_(std::move(fonts)) {}

    // The shared default chain: paths from SetDefaultPaths, else from
    // $VELQ_FONTS (':'-separated), else the fonts of resources/fonts, then
    // the installed Noto Sans CJK, Noto Sans, Noto Naskh / Sans Arabic and
    // DejaVu Sans. Fonts that fail to load are skipped.
    static FontChain& Default();
    static void SetDefaultPaths(std::vector<std::string> paths);
    // The installed system fonts tried for the default chain, existing ones only.
    static std::vector<std::string> SystemFontPaths();

    void Add(FontPtr font);
    bool empty() const { return fonts_.empty(); }
    const std::vector<FontPtr>& fonts() const { return fonts_; }
    const FontPtr& primary() const { return fonts_.front(); }
    // Index of the first font that has the character; `preferred` first when
    // it has it. -1 when no font has it.
    int FontFor(uint32_t codepoint, int preferred = -1) const;

private:
    std::vector<FontPtr> fonts_;
};

}  // namespace engine
