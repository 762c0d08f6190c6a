#include "game/story/TagLineMemo.h"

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

void TagLineMemo::Use(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
                      const std::vector<std::string>& stages) {
    // A text that is gone leaves keys into freed memory: they go before any look-up.
    const bool same = text && !text_.expired() && textAt_ == text.get() && cast_ == cast && stages_ == stages;
    if (same) return;
    Clear();
    text_ = text;
    textAt_ = text.get();
    cast_ = cast;
    stages_ = stages;
}

const TagLineMeaning* TagLineMemo::Find(std::string_view line) const {
    auto it = map_.find(line);
    return it == map_.end() ? nullptr : &it->second;
}

bool TagLineMemo::InText(std::string_view line) const {
    if (!textAt_) return false;
    const std::less<const char*> before;
    const char* from = textAt_->data();
    const char* to = from + textAt_->size();
    return !before(line.data(), from) && !before(to, line.data() + line.size());
}

const TagLineMeaning* TagLineMemo::Add(std::string_view line, const TagLineMeaning& meaning) {
    if (map_.size() >= kMaxEntries) return nullptr;
    std::string_view key = line;
    if (!InText(line)) {
        key = copies_.emplace_back(line);
        copiedBytes_ += line.size();
    }
    return &map_.emplace(key, meaning).first->second;
}

void TagLineMemo::Clear() {
    map_.clear();
    map_.rehash(0);
    copies_.clear();
    copiedBytes_ = 0;
    text_.reset();
    textAt_ = nullptr;
    cast_.clear();
    stages_.clear();
}

size_t TagLineMemo::bytes() const {
    // A node holds the key, the meaning, the next pointer and the hash.
    const size_t node = sizeof(std::string_view) + sizeof(TagLineMeaning) + 2 * sizeof(void*);
    return map_.size() * node + map_.bucket_count() * sizeof(void*) + copies_.size() * sizeof(std::string) +
           copiedBytes_;
}

}  // namespace story
