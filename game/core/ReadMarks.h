#pragma once
// The blocks a player has read, keyed "<script>_<block>" as the story writes
// them. A long story reads tens of thousands of blocks: those of one script
// are a bit each, not a map node and a string each. A key of another form
// (no "_", a block number with leading zeros or out of range) is kept as it
// is, so every key reads back as it was marked.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ReadMarks {
public:
    ReadMarks() = default;
    ReadMarks(const std::map<std::string, int>& marks);  // NOLINT: read marks convert both ways
    operator std::map<std::string, int>() const;  // NOLINT: every mark reads 1

    // 1 when the key is marked, else 0 (as a map's count).
    size_t count(std::string_view key) const;
    void insert(std::string_view key);
    void clear();
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }

    // marks[key] = value marks the key (a mark has no other value to keep).
    class Mark {
    public:
        Mark& operator=(int) {
            marks_.insert(key_);
            return *this;
        }
        operator int() const { return static_cast<int>(marks_.count(key_)); }  // NOLINT

    private:
        friend class ReadMarks;
        Mark(ReadMarks& marks, std::string_view key) : marks_(marks), key_(key) {}
        ReadMarks& marks_;
        std::string key_;
    };
    Mark operator[](std::string_view key) { return Mark(*this, key); }

    friend bool operator==(const ReadMarks& a, const ReadMarks& b) {
        return a.size_ == b.size_ && a.others_ == b.others_ && a.Canonical() == b.Canonical();
    }

    // Block numbers past this are kept as keys: a bit set that long is not worth it.
    static constexpr unsigned kMaxBlock = 1u << 22;

private:
    struct Split {
        std::string_view script;
        unsigned block = 0;
        bool ok = false;
    };
    static Split SplitKey(std::string_view key);
    std::map<std::string, std::vector<bool>> Canonical() const;
    std::map<std::string, std::vector<bool>, std::less<>> blocks_;
    std::set<std::string, std::less<>> others_;
    size_t size_ = 0;
};
