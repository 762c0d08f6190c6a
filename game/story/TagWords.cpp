/*
 * Indexes the words, "[" places and spaces of a tag line, so that repeated tests compare a few
 * bytes instead of searching again. When the fixed room runs out, TagWords spills into a vector,
 * while TagOpens and TagKeys set a flag and search the line. TagWords and TagKeys hold views, so
 * the line must outlive them; TagOpens holds offsets and must be given the same line again.
 * TagKeys fills its index inside const methods, so threads sharing one need a lock.
 */
#include "game/story/TagWords.h"

#include <bit>
#include <cstring>

#include "game/story/ScriptText.h"
#include "game/story/StageRecord.h"

namespace story {

TagWords::TagWords(std::string_view line) : line_(line) {
    for (size_t at = line.find(' '); at != std::string_view::npos;) {
        size_t end = at + 1;
        while (end < line.size() && line[end] != ' ' && line[end] != ']') ++end;
        if (end == line.size()) break;  // a word must end in " " or "]"
        if (end > at + 1) {
            const std::string_view word = line.substr(at + 1, end - at - 1);
            if (count_ < kInline)
                words_[count_++] = word;
            else
                more_.push_back(word);
        }
        // A space that ends a word also opens the next; after "]" the next space is sought. "[ev a
        // b]c d" gives a and b, but not d, which has no end mark.
        at = line[end] == ' ' ? end : line.find(' ', end + 1);
    }
}

bool TagWords::Has(std::string_view word) const {
    for (size_t i = 0; i < count_; ++i)
        if (words_[i].size() == word.size() && words_[i] == word) return true;
    for (std::string_view w : more_)
        if (w == word) return true;
    // A word holding a space or "]" (or none at all) can only be found in the line itself.
    bool plain = !word.empty();
    for (char c : word) plain = plain && c != ' ' && c != ']';
    return !plain && HasTagWord(line_, word);
}

TagOpens::TagOpens(std::string_view line) {
    for (size_t p = line.find('['); p != std::string_view::npos; p = line.find('[', p + 1)) {
        if (count == kMax) {
            overflow = true;
            break;
        }
        at[count++] = p;
    }
}

bool TagOpens::Opens(std::string_view line, std::string_view word) const {
    if (overflow) {
        for (size_t p = line.find('['); p != std::string_view::npos; p = line.find('[', p + 1))
            if (line.compare(p + 1, word.size(), word) == 0) return true;
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (SameAt(line, at[i] + 1, word)) return true;
    return false;
}

bool TagOpens::Has(std::string_view line, std::string_view keyword) const {
    if (keyword.empty() || keyword[0] != '[') return ContainsSpaced(line, keyword);
    return Opens(line, keyword.substr(1));
}

// A counting sort: each bucket's count goes one place up, and the running sum turns counts into
// start places. Counts 2 and 1 in the first two buckets give starts 0, 2, 3. `fill` is a moving
// copy, so `starts_` stays intact for Find. Different heads can share a bucket, which is why Find
// still compares the name.
OpenNames::OpenNames(const std::vector<std::string>& names) : names_(names), starts_(kBuckets + 1, 0) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            hasEmpty_ = true;
        else if (names[i].size() < 3)
            short_.push_back(static_cast<uint32_t>(i));
        else
            ++starts_[Bucket(names[i]) + 1];
    }
    for (size_t b = 0; b < kBuckets; ++b) starts_[b + 1] += starts_[b];
    byHead_.resize(starts_[kBuckets]);
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() >= 3) byHead_[fill[Bucket(names[i])]++] = static_cast<uint32_t>(i);
}

void TagKeys::FindSpaces() const {
    found_ = true;
    const char* d = line_.data();
    const size_t n = line_.size();
    auto add = [&](size_t p) {
        if (count_ == kMax) {
            overflow_ = true;
            return false;
        }
        at_[count_++] = static_cast<uint32_t>(p);
        return true;
    };
    // Eight bytes at a time: a byte that equals ' ' becomes 0, and only a
    // 0 byte keeps its high bit clear after adding 0x7F to its low bits.
    constexpr uint64_t kSpaces = 0x2020202020202020ull, kLow = 0x7F7F7F7F7F7F7F7Full;
    size_t p = 0;
    for (; p + 8 <= n; p += 8) {
        uint64_t v;
        std::memcpy(&v, d + p, 8);
        v ^= kSpaces;
        // Each space leaves 0x80 in its byte, any other byte 0: "a" gives 0x41, plus 0x7F is 0xC0,
        // whose high bit is set and inverts away. No sum passes 0xFE, so nothing carries into the
        // next byte.
        uint64_t zero = ~(((v & kLow) + kLow) | v | kLow);
        if constexpr (std::endian::native == std::endian::big) zero = __builtin_bswap64(zero);
        // Clears the lowest mark each round, so places come out ascending; a mark at bit 23 is
        // byte 2.
        for (; zero; zero &= zero - 1)
            if (!add(p + static_cast<size_t>(std::countr_zero(zero)) / 8)) return;
    }
    for (; p < n; ++p)
        if (d[p] == ' ' && !add(p)) return;
}

// Returns an index, not an offset, so that Plain can reach the next space. The key is matched as a
// beginning: "file" also matches "filename".
uint32_t TagKeys::SpaceOf(std::string_view key) const {
    if (!found_) FindSpaces();
    if (!overflow_)
        for (uint32_t i = 0; i < count_; ++i)
            if (SameAt(line_, at_[i] + 1, key)) return i;
    return kNone;
}

std::optional<std::string_view> TagKeys::From(std::string_view key) const {
    if (const uint32_t i = SpaceOf(key); i != kNone) return line_.substr(at_[i]);
    if (!overflow_) return std::nullopt;
    // Starts at 1 so that the byte before a match exists.
    for (size_t p = line_.find(key, 1); p != std::string_view::npos; p = line_.find(key, p + 1))
        if (line_[p - 1] == ' ') return line_.substr(p - 1);
    return std::nullopt;
}

bool TagKeys::HasWord(std::string_view word) const {
    if (!found_) FindSpaces();
    // A word that runs to the end of the line does not count, as in TagWords.
    auto endsAt = [&](size_t end) { return end < line_.size() && (line_[end] == ' ' || line_[end] == ']'); };
    if (overflow_) return HasTagWord(line_, word);
    for (uint32_t i = 0; i < count_; ++i)
        if (SameAt(line_, at_[i] + 1, word) && endsAt(at_[i] + 1 + word.size())) return true;
    return false;
}

// The key's word runs to the next space found: its value is cut from it at
// once. A word with a quote or "@" goes to the attribute readers, given the
// tail that starts at the key's space, where they find the same first
// " " + key as in the whole line and read the same bytes after it.
std::optional<std::string_view> TagKeys::Plain(std::string_view key) const {
    const uint32_t i = SpaceOf(key);
    if (i == kNone) {
        const auto tail = From(key);
        return tail ? PlainAttribute(*tail, key) : std::nullopt;
    }
    const size_t begin = at_[i] + 1, end = i + 1 < count_ ? at_[i + 1] : line_.size();
    const std::string_view word = line_.substr(begin, end - begin);
    // One pass: the first "=" opens the value, the next "=" or a "]" ends it.
    size_t eq = std::string_view::npos, stop = word.size();
    // "file=bg01]" has "=" at 4 and "]" at 9, so the value is the 4 bytes from 5. The loop goes on
    // after the stop because a quote or "@" later in the word still hands it to PlainAttribute.
    for (size_t k = 0; k < word.size(); ++k) {
        const char c = word[k];
        if (c == '"' || c == '@') return PlainAttribute(line_.substr(at_[i]), key);
        if (eq == std::string_view::npos) {
            if (c == '=') eq = k;
        } else if ((c == '=' || c == ']') && stop == word.size()) {
            stop = k;
        }
    }
    // A key without "=" is present with an empty value, which callers must tell apart from none.
    if (eq == std::string_view::npos) return std::string_view();
    return word.substr(eq + 1, stop - eq - 1);
}

bool TagKeys::Into(std::string_view key, std::string& out) const {
    if (const auto plain = Plain(key)) {
        out.assign(plain->data(), plain->size());
        return true;
    }
    const auto tail = From(key);
    return tail && AttributeInto(*tail, key, out);
}

std::optional<std::string> TagKeys::Value(std::string_view key) const {
    if (const auto plain = Plain(key)) return std::string(*plain);
    const auto tail = From(key);
    return tail ? Attribute(*tail, key) : std::nullopt;
}

int TagKeys::Int(std::string_view key, int fallback) const {
    if (const auto plain = Plain(key)) return ParseInt(*plain).value_or(fallback);
    const auto tail = From(key);
    const auto v = tail ? Attribute(*tail, key) : std::nullopt;
    return v ? ParseInt(*v).value_or(fallback) : fallback;
}

bool TagKeys::FileOrStorageInto(std::string& out) const {
    // " file" wins even when its value cannot be read; " storage" is not tried then.
    const std::string_view key = Has("file") ? "file" : Has("storage") ? "storage" : "";
    if (key.empty()) return false;
    Into(key, out);
    return true;
}

bool HoldsPlayerName(std::string_view line, const TagOpens& opens) {
    if (opens.overflow) return CheckTextInPlayerName(line);
    static constexpr std::string_view kStem = "[主人公";
    for (size_t i = 0; i < opens.count; ++i) {
        if (!SameAt(line, opens.at[i] + 1, kStem.substr(1))) continue;
        // The stem's size includes its "[", so adding it to the bracket's place lands just after
        // the stem.
        const std::string_view rest = line.substr(opens.at[i] + kStem.size());
        if (StartsWith(rest, "]") || StartsWith(rest, "氏名]") || StartsWith(rest, "苗字]")) return true;
    }
    return false;
}

bool ContainsSpaced(std::string_view line, std::string_view part) {
    // A lone space would leave an empty rest that matches everywhere, so it takes the plain
    // search.
    if (part.size() < 2 || part[0] != ' ') return line.find(part) != std::string_view::npos;
    const std::string_view rest = part.substr(1);
    for (size_t p = line.find(rest, 1); p != std::string_view::npos; p = line.find(rest, p + 1))
        if (line[p - 1] == ' ') return true;
    return false;
}

}  // namespace story
