/*
 * Stores read marks as one bit vector per script, plus a plain set for keys that do not split into
 * script and block. SplitKey alone decides which store a key belongs to, so count and insert look
 * in the same place. size_ counts marks across both stores and has to move with each new one.
 */
#include "game/core/ReadMarks.h"

#include <charconv>

ReadMarks::ReadMarks(const std::map<std::string, int>& marks) {
    for (const auto& [key, value] : marks) insert(key);
}

ReadMarks::operator std::map<std::string, int>() const {
    std::map<std::string, int> out;
    for (const std::string& key : others_) out.emplace(key, 1);
    for (const auto& [script, bits] : blocks_)
        for (size_t b = 0; b < bits.size(); ++b)
            if (bits[b]) out.emplace(script + "_" + std::to_string(b), 1);
    return out;
}

// Splits at the last "_", so "ch_01_12" gives script "ch_01" and block 12. The script is a view
// into the key and must not outlive it.
ReadMarks::Split ReadMarks::SplitKey(std::string_view key) {
    const size_t cut = key.rfind('_');
    if (cut == std::string_view::npos) return {};
    const std::string_view digits = key.substr(cut + 1);
    // Only the form to_string writes: "07" and "7" are different keys.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return {};
    unsigned block = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), block);
    // A sign, a trailing letter, an overflow or a block of kMaxBlock and above sends the key to
    // others_.
    if (error != std::errc() || end != digits.data() + digits.size() || block >= kMaxBlock) return {};
    return {key.substr(0, cut), block, true};
}

size_t ReadMarks::count(std::string_view key) const {
    const Split s = SplitKey(key);
    if (!s.ok) return others_.count(key);
    const auto it = blocks_.find(s.script);
    return it != blocks_.end() && s.block < it->second.size() && it->second[s.block] ? 1 : 0;
}

void ReadMarks::insert(std::string_view key) {
    const Split s = SplitKey(key);
    if (!s.ok) {
        if (others_.emplace(key).second) ++size_;
        return;
    }
    auto it = blocks_.find(s.script);
    if (it == blocks_.end()) it = blocks_.emplace(std::string(s.script), std::vector<bool>()).first;
    std::vector<bool>& bits = it->second;
    // Marking block 12 first makes 13 bits, the lower 12 unset. A repeated key changes neither the
    // bits nor size_.
    if (s.block >= bits.size()) bits.resize(s.block + 1);
    if (!bits[s.block]) {
        bits[s.block] = true;
        ++size_;
    }
}

void ReadMarks::clear() {
    blocks_.clear();
    others_.clear();
    size_ = 0;
}

std::map<std::string, std::vector<bool>> ReadMarks::Canonical() const {
    std::map<std::string, std::vector<bool>> out;
    for (const auto& [script, bits] : blocks_) {
        // Trailing unset bits are dropped so that vectors of different length with the same marks
        // compare equal.
        std::vector<bool> trimmed = bits;
        while (!trimmed.empty() && !trimmed.back()) trimmed.pop_back();
        if (!trimmed.empty()) out.emplace(script, std::move(trimmed));
    }
    return out;
}
