#pragma once
// The state of one interpreter run, shared by the controller's sources.
#include "engine/core/Log.h"
#include "game/story/ADVManager.h"

// Names every one of those sources reads unqualified.
using engine::Log;
using engine::NextFrame;
using engine::Routine;
using story::Attribute;
using story::Contains;
using story::ParseInt;
using story::ScriptReader;
using story::StoryExit;

// " word " or " word]" in a tag line.
inline bool HasWord(std::string_view line, const std::string& word) {
    return Contains(line, " " + word + " ") || Contains(line, " " + word + "]");
}

// Integer attribute; `fallback` when absent or unreadable.
inline int IntAttr(std::string_view line, const char* key, int fallback) {
    if (auto plain = story::PlainAttribute(line, key)) return ParseInt(*plain).value_or(fallback);
    auto v = Attribute(line, key);
    if (!v) return fallback;
    return ParseInt(*v).value_or(fallback);
}

// A tag line on its way down the chain; a step may rewrite it for the
// steps after it.
struct ADVManager::TagLine {
    std::string line;
};

// State of one run of the interpreter (the main run, a macro body, a silent
// replay); it lives in the run's routine frame.
struct ADVManager::Run {
    ReadScriptMode mode = ReadScriptMode::Normal;
    bool main = false;
    std::shared_ptr<const std::string> whole;
    story::ScriptReader reader;
    std::shared_ptr<const story::LabelIndex> labels;  // the main text's comes with it; a macro body's at its first jump
    std::string buffer;
    bool canAddBlock = true, toTitle = false, preload = false;
    bool ended = false;  // a handler ended the run (scene left, next script)
    bool visible() const { return mode == ReadScriptMode::Normal; }
};

// A step that never waits returns at once; one that may wait is a routine
// whose result is true when the line ends there.
struct ADVManager::TagStep {
    enum class Modes { Both, Visible, VisibleNoConvert };
    const char* name;
    const char* keyword;  // the step looks at lines that hold it; null: every tag line
    Modes modes;
    StepEnd (ADVManager::*now)(Run*, TagLine&);
    Routine (ADVManager::*waits)(Run*, TagLine*);
    // What the step does in a silent replay; without one a `Both` step's
    // `now` runs, and any other step is passed over.
    StepEnd (ADVManager::*silent)(Silent&, std::string_view) = nullptr;
};
