#pragma once
// One entry of the system-text table: a title and a text per language. A
// language member absent from the table stays empty (std::nullopt), so the
// lookup can fall back instead of showing nothing.
#include <optional>
#include <string>

namespace systemtext {

struct SystemText {
    std::string title;
    std::string text;
};

struct SystemLanguage {
    std::optional<SystemText> en, fr, de, pt, es, ru, id, ko, ar, it, ja;
};

}  // namespace systemtext
