#pragma once
// What each distinct tag line means to a silent replay, worked out once for
// a script and kept until the script, the cast or the stage and time lists
// change: the chain steps the line's keywords reach, its "[" places, the
// cast it names, and the values its record steps read (kept as places in
// the line). Kept by the line's text, so a line that comes back costs one
// look-up and the memory grows with the distinct lines only. What hangs on
// the state at the time (macros, variables, skip, the record itself) is
// not kept: the steps read it when they run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/TagWords.h"

namespace story {

struct TagLineMeaning {
    static constexpr size_t kMaxCast = 4;  // a line naming more is worked out each time
    // A part of the line.
    struct Span {
        uint16_t at = 0, size = 0;
        std::string_view In(std::string_view line) const { return line.substr(at, size); }
    };
    // The value that the first record step reading one reads.
    enum class Value : uint8_t {
        None,  // read when the step runs
        SelAddTarget,  // span: the target
        LoopPlay,  // span: the file (wav: ".wav" added), number: the channel
        LoopStop,  // number: the channel
        LoopNone,  // neither a file nor a stop
        MusicPlay,  // span: the name
        MusicStop,  // number: the fade
        Voice,  // span: the file (wav: ".wav" added)
    };
    uint64_t steps = 0;  // the chain steps to run, as bits
    std::array<uint16_t, TagOpens::kMax> at{};  // the "[" places
    uint8_t opens = 0;
    uint8_t castCount = 0;
    bool playerName = false;
    // Set on a memo's own copy only: its place then stands for the line's
    // text until the memo is dropped (a meaning worked out for one look-up
    // stands for nothing).
    bool kept = false;
    uint32_t entry = 0;  // on a memo's own copy: 1 + its place among the memo's entries
    // The picture record: "[ev", "[ef " and "[cutin " at a "[" place.
    bool event = false, colour = false, cutin = false;
    // The event CG the line leaves (`eventKnown`: in `cg`; else read at the time).
    bool eventKnown = false;
    // "[bg file=": `bgFile`; its value in `bg` when `bgKnown`, none when `bgNone`.
    bool bgFile = false, bgKnown = false, bgNone = false;
    Value value = Value::None;
    bool wav = false;
    int16_t stage = -1;  // the last stage named, in the stage list; -1 none
    int16_t time = -1;  // the time word it names, in the time list; -1 none
    int32_t number = 0;
    Span span, cg, bg;
    std::array<uint16_t, kMaxCast> cast{};  // the cast named at "[" places, ascending

    TagOpens Opens() const;
    // Keeps the places of `opens`; false when they do not fit.
    bool SetOpens(const TagOpens& opens);
    // The place of `value` in `line` (any place: the content is what counts);
    // false when the line does not hold it.
    static bool SpanOf(std::string_view line, std::string_view value, Span& out);
};

class TagLineMemo {
public:
    // The memo stops growing here (about 130 bytes an entry).
    static constexpr size_t kMaxEntries = size_t{1} << 16;
    // Lines past this number, and entries past the 65,535th, are found by
    // their text only (2 bytes a line).
    static constexpr size_t kMaxLines = size_t{1} << 22;
    // Room for the numbers of a text of `lines` lines, made at once.
    void ReserveLines(size_t lines);

    // Keeps what was worked out when it was for this text, cast and stage
    // and time lists; drops it all otherwise.
    void Use(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
             const std::vector<std::string>& stages, const std::vector<std::string>& times);
    // Worked out for this text, cast and stage and time lists.
    bool IsFor(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
               const std::vector<std::string>& stages, const std::vector<std::string>& times) const;
    const TagLineMeaning* Find(std::string_view line) const;
    // The same for the line at `number` of the text the memo is for: a
    // replay reads that text in order, so the entry seen at that number last
    // time is read from a list kept in line order, without hashing the line,
    // when its text is the line's; else it is found by the text and noted
    // for that number.
    const TagLineMeaning* FindAt(size_t number, std::string_view line);
    // Notes the memo's own entry `kept` for the line at `number`.
    void NoteAt(size_t number, const TagLineMeaning* kept);
    // Keeps `meaning` for a copy of `line`. Null when the memo is full.
    // What Find and Add return stays where it is until the memo is dropped.
    const TagLineMeaning* Add(std::string_view line, const TagLineMeaning& meaning);
    void Clear();
    size_t size() const { return count_; }
    // The memory the memo holds.
    size_t bytes() const;

private:
    // An entry is a meaning with the line's text right after it, so that a
    // look-up reads one place: entries sit in chunks that never move.
    struct Slot {
        const TagLineMeaning* meaning = nullptr;
        uint32_t hash = 0;
        uint32_t size = 0;
    };
    static const char* KeyOf(const TagLineMeaning* m) { return reinterpret_cast<const char*>(m + 1); }
    // The hash's upper half, kept in the slot: it places the slot too, so
    // that growing the table hashes no line again.
    static uint32_t TagOf(std::string_view line) { return static_cast<uint32_t>(HashLine(line) >> 32); }
    void Grow();
    void Place(const Slot& slot);
    std::weak_ptr<const std::string> text_;
    const std::string* textAt_ = nullptr;
    std::vector<std::string> cast_, stages_, times_;
    std::vector<Slot> slots_;  // open addressing, a power of two long, at most three quarters full
    std::vector<Slot> entries_;  // in the order they were added
    std::vector<uint16_t> atLine_;  // by line number: 1 + the entry's place in `entries_`, 0 for none
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    size_t chunkBytes_ = 0, used_ = 0, held_ = 0;  // bytes of the last chunk, used of it, of all
    size_t count_ = 0;
};

}  // namespace story
