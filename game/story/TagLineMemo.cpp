#include "game/story/TagLineMemo.h"

#include <cstring>
#include <functional>

namespace story {

TagOpens TagLineMeaning::Opens() const {
    TagOpens o{std::string_view()};
    o.count = opens;
    for (size_t i = 0; i < opens; ++i) o.at[i] = at[i];
    return o;
}

bool TagLineMeaning::SetOpens(const TagOpens& o) {
    if (o.overflow) return false;
    for (size_t i = 0; i < o.count; ++i) {
        if (o.at[i] > UINT16_MAX) return false;
        at[i] = static_cast<uint16_t>(o.at[i]);
    }
    opens = static_cast<uint8_t>(o.count);
    return true;
}

bool TagLineMeaning::SpanOf(std::string_view line, std::string_view value, Span& out) {
    const size_t at = value.empty() ? 0 : line.find(value);
    if (at == std::string_view::npos || line.size() > UINT16_MAX) return false;
    out = {static_cast<uint16_t>(at), static_cast<uint16_t>(value.size())};
    return true;
}

void TagLineMemo::Use(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
                      const std::vector<std::string>& stages, const std::vector<std::string>& times) {
    // A text that is gone leaves keys into freed memory: they go before any look-up.
    const bool same = text && !text_.expired() && textAt_ == text.get() && cast_ == cast && stages_ == stages &&
                      times_ == times;
    if (same) return;
    Clear();
    text_ = text;
    textAt_ = text.get();
    cast_ = cast;
    stages_ = stages;
    times_ = times;
}

uint64_t TagLineMemo::Hash(std::string_view line) {
    // Eight bytes at a time: tag lines are short and differ in few bytes.
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ line.size();
    const char* p = line.data();
    size_t n = line.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 29;
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * 0x94d049bb133111ebULL;
    }
    h ^= h >> 32;
    return h * 0xbf58476d1ce4e5b9ULL;
}

const TagLineMeaning* TagLineMemo::Find(std::string_view line) const {
    if (slots_.empty()) return nullptr;
    const uint64_t h = Hash(line);
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.meaning) return nullptr;
        if (s.hash == tag && s.size == line.size() && std::memcmp(s.data, line.data(), line.size()) == 0)
            return s.meaning;
    }
}

bool TagLineMemo::InText(std::string_view line) const {
    if (!textAt_) return false;
    const std::less<const char*> before;
    const char* from = textAt_->data();
    const char* to = from + textAt_->size();
    return !before(line.data(), from) && !before(to, line.data() + line.size());
}

void TagLineMemo::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.meaning) continue;
        size_t i = static_cast<size_t>(Hash({s.data, s.size})) & mask;
        while (slots_[i].meaning) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

const TagLineMeaning* TagLineMemo::Add(std::string_view line, const TagLineMeaning& meaning) {
    if (meanings_.size() >= kMaxEntries || line.size() > UINT32_MAX) return nullptr;
    if (const TagLineMeaning* known = Find(line)) return known;
    // At most half full: a miss ends soon.
    if ((meanings_.size() + 1) * 2 > slots_.size()) Grow();
    std::string_view key = line;
    if (!InText(line)) {
        key = copies_.emplace_back(line);
        copiedBytes_ += line.size();
    }
    const TagLineMeaning* kept = &meanings_.emplace_back(meaning);
    const uint64_t h = Hash(key);
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(h) & mask;
    while (slots_[i].meaning) i = (i + 1) & mask;
    slots_[i] = {key.data(), static_cast<uint32_t>(key.size()), static_cast<uint32_t>(h >> 32), kept};
    return kept;
}

void TagLineMemo::Clear() {
    slots_ = {};
    meanings_ = {};
    copies_ = {};
    copiedBytes_ = 0;
    text_.reset();
    textAt_ = nullptr;
    cast_.clear();
    stages_.clear();
    times_.clear();
}

size_t TagLineMemo::bytes() const {
    return slots_.size() * sizeof(Slot) + meanings_.size() * sizeof(TagLineMeaning) +
           copies_.size() * sizeof(std::string) + copiedBytes_;
}

}  // namespace story
