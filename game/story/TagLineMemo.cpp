/*
 * Keeps worked-out meanings by the exact text of a tag line. Use comes first, as it empties the
 * memo when its inputs change; Find or FindAt then looks a line up, and Add copies a missing one
 * in. Entries sit in chunks that stay put while the hash table and the entry list hold pointers to
 * them, so growing either leaves returned pointers valid until Clear.
 */
#include "game/story/TagLineMemo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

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

// An empty value gives the span 0, 0. A value that is found lies inside the line, so limiting the
// line to 65,535 bytes makes both fields fit.
bool TagLineMeaning::SpanOf(std::string_view line, std::string_view value, Span& out) {
    const size_t at = value.empty() ? 0 : line.find(value);
    if (at == std::string_view::npos || line.size() > UINT16_MAX) return false;
    out = {static_cast<uint16_t>(at), static_cast<uint16_t>(value.size())};
    return true;
}

// The address alone cannot identify the text, as a new string may reuse a freed one's address; the
// expired weak pointer rules that out. A null text never matches, so Use then clears on each call.
bool TagLineMemo::IsFor(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
                        const std::vector<std::string>& stages, const std::vector<std::string>& times) const {
    // A text that is gone leaves keys into freed memory: they go before any look-up.
    return text && !text_.expired() && textAt_ == text.get() && cast_ == cast && stages_ == stages && times_ == times;
}

void TagLineMemo::Use(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
                      const std::vector<std::string>& stages, const std::vector<std::string>& times) {
    if (IsFor(text, cast, stages, times)) return;
    Clear();
    text_ = text;
    textAt_ = text.get();
    cast_ = cast;
    stages_ = stages;
    times_ = times;
}

const TagLineMeaning* TagLineMemo::Find(std::string_view line) const {
    if (slots_.empty()) return nullptr;
    const uint32_t tag = TagOf(line);
    const size_t mask = slots_.size() - 1;
    // Probing stops at an empty slot, which exists because Add keeps a quarter of the table free.
    for (size_t i = tag & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.meaning) return nullptr;
        if (s.hash == tag && s.size == line.size() && SameBytes(KeyOf(s.meaning), line.data(), line.size()))
            return s.meaning;
    }
}

const TagLineMeaning* TagLineMemo::FindAt(size_t number, std::string_view line) {
    if (number < atLine_.size())
        if (const uint16_t e = atLine_[number]) {
            // The number is only a hint: the text is compared again, and a mismatch falls through
            // to Find.
            const Slot& s = entries_[e - 1];
            if (s.size == line.size() && SameBytes(KeyOf(s.meaning), line.data(), line.size())) return s.meaning;
        }
    const TagLineMeaning* m = Find(line);
    if (m) NoteAt(number, m);
    return m;
}

void TagLineMemo::NoteAt(size_t number, const TagLineMeaning* kept) {
    if (!kept || !kept->kept || number >= kMaxLines) return;
    const uint32_t e = kept->entry;
    // Turns away entry numbers too big for 16 bits and meanings that belong to another memo.
    if (e == 0 || e > UINT16_MAX || e > entries_.size() || entries_[e - 1].meaning != kept) return;
    if (number >= atLine_.size()) atLine_.resize(std::min(std::max(number + 1, atLine_.size() * 2), kMaxLines));
    atLine_[number] = static_cast<uint16_t>(e);
}

void TagLineMemo::ReserveLines(size_t lines) {
    if (lines + 1 > atLine_.size()) atLine_.resize(std::min(lines + 1, kMaxLines));
}

void TagLineMemo::Place(const Slot& slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = slot.hash & mask;
    while (slots_[i].meaning) i = (i + 1) & mask;
    slots_[i] = slot;
}

void TagLineMemo::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.meaning) Place(s);
}

// Entries are made in place in the chunks and never destroyed.
static_assert(std::is_trivially_destructible_v<TagLineMeaning>);

const TagLineMeaning* TagLineMemo::Add(std::string_view line, const TagLineMeaning& meaning) {
    if (count_ >= kMaxEntries || line.size() > UINT32_MAX) return nullptr;
    // A line already kept retains its first meaning; the new one is dropped.
    if (const TagLineMeaning* known = Find(line)) return known;
    // With 1024 slots the 768th entry still fits (3072 is not above 3072); the 769th doubles the
    // table first.
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    constexpr size_t kAlign = alignof(TagLineMeaning), kChunk = size_t{64} << 10;
    // Rounded up so that the next entry starts aligned: with an alignment of 8, 125 bytes take
    // 128.
    const size_t need = (sizeof(TagLineMeaning) + line.size() + kAlign - 1) / kAlign * kAlign;
    // The unused tail of the old chunk is given up; an entry too big for a standard chunk gets one
    // of its own size.
    if (chunks_.empty() || chunkBytes_ - used_ < need) {
        chunkBytes_ = std::max(kChunk, need);
        // Not zero-filled: every byte handed out is written before it is read.
        chunks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(chunkBytes_));
        used_ = 0;
        held_ += chunkBytes_;
    }
    unsigned char* at = chunks_.back().get() + used_;
    used_ += need;
    TagLineMeaning* kept = new (at) TagLineMeaning(meaning);
    kept->kept = true;
    std::memcpy(at + sizeof(TagLineMeaning), line.data(), line.size());
    ++count_;
    const Slot slot{kept, TagOf(line), static_cast<uint32_t>(line.size())};
    entries_.push_back(slot);
    kept->entry = static_cast<uint32_t>(entries_.size());
    Place(slot);
    return kept;
}

void TagLineMemo::Clear() {
    slots_ = {};
    entries_ = {};
    atLine_ = {};
    chunks_.clear();
    chunks_.shrink_to_fit();
    chunkBytes_ = used_ = held_ = count_ = 0;
    text_.reset();
    textAt_ = nullptr;
    cast_.clear();
    stages_.clear();
    times_.clear();
}

size_t TagLineMemo::bytes() const {
    // Whole chunks count, unused tails included; the copied name lists do not.
    return (slots_.size() + entries_.capacity()) * sizeof(Slot) + atLine_.capacity() * sizeof(uint16_t) + held_;
}

}  // namespace story
