/*
 * Builds and queries the ordered font list that text drawing falls back through. Default() picks
 * one source of paths, loads what it can from it and keeps the result for the rest of the program.
 * FontFor() then maps a code point to an index into that list, which callers can pass back as
 * `preferred` to stay on one font. SetDefaultPaths() only has an effect before the first Default()
 * call, because the chain is built once.
 */
#include "engine/gfx/FontChain.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {
std::vector<std::string>& OverridePaths() {
    static std::vector<std::string> paths;
    return paths;
}

bool IsFontFile(const std::string& name) {
    std::string ext = Files::Extension(name);
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}
}  // namespace

std::vector<std::string> FontChain::SystemFontPaths() {
    // Japanese first (the story text), then Latin, Arabic, and a wide Latin/Cyrillic last.
    static const char* kCandidates[] = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    std::vector<std::string> out;
    for (const char* p : kCandidates)
        if (Files::Exists(p)) out.emplace_back(p);
    return out;
}

void FontChain::SetDefaultPaths(std::vector<std::string> paths) { OverridePaths() = std::move(paths); }

FontChain& FontChain::Default() {
    static FontChain chain = [] {
        // The next source is tried only while no path has been collected, not when loading fails:
        // an override whose files are all unusable gives an empty chain.
        std::vector<std::string> paths = OverridePaths();
        if (paths.empty()) {
            if (const char* env = std::getenv("VELQ_FONTS"); env && *env) {
                std::stringstream ss(env);
                // Empty pieces are dropped, so "a.ttf::b.ttf" gives two paths.
                for (std::string p; std::getline(ss, p, ':');)
                    if (!p.empty()) paths.push_back(p);
            }
        }
        if (paths.empty()) {
            std::string folder = Files::Join(Paths::ResourcesPath(), "fonts");
            for (const auto& name : Files::List(folder))
                if (IsFontFile(name)) paths.push_back(Files::Join(folder, name));
            for (auto& p : SystemFontPaths()) paths.push_back(p);
        }
        FontChain c;
        for (const auto& p : paths)
            if (auto f = Font::Load(p)) c.Add(f);
        if (c.empty()) Log::Error("FontChain: no usable font found; text will not be drawn");
        return c;
    }();
    return chain;
}

void FontChain::Add(FontPtr font) {
    if (font) fonts_.push_back(std::move(font));
}

// An out-of-range `preferred`, such as the default -1, goes straight to the ordered search. With
// preferred = 2, font 2 wins if it has the glyph, even when font 0 has it too.
int FontChain::FontFor(uint32_t codepoint, int preferred) const {
    if (preferred >= 0 && preferred < static_cast<int>(fonts_.size()) && fonts_[preferred]->HasGlyph(codepoint))
        return preferred;
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i]->HasGlyph(codepoint)) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
