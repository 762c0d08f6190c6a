/*
 * Walks a script line by line to find a choice label and counts the text blocks above it, and lets
 * a button ask for the jump through the manager's skip-end hook. The button and the manager share
 * the inputed flag: a press sets it, and further presses are dropped while it stays set.
 */
#include "game/story/NextChoice.h"

#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"

namespace story {

ChoiceLabelScan ScanChoiceLabel(std::string_view text, std::string& label) {
    ChoiceLabelScan out;
    int blocks = 0;
    bool blockStart = true;
    size_t pos = 0;
    for (int number = 1; pos < text.size(); ++number) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // A "\r\n" pair is one line break, otherwise the line numbers would run ahead of the
        // script.
        if (end != std::string_view::npos && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        if (TrimStart(line).empty()) {
            blockStart = true;
            continue;
        }
        if (label.empty()) continue;
        if (label[0] != '*') {
            label.clear();
            continue;
        }
        if (line.substr(0, line.find('|')) == label) {
            label.clear();
            out.found = true;
            out.line = number;
            out.block = blocks;
            return out;
        }
        const char c = line[0];
        // Only the first text line after a blank line opens a block; command lines neither open
        // nor close one. Text, text, blank, text counts as 2.
        if (c == ';' || c == '*' || c == '#' || c == '@' || c == '[' || !blockStart) continue;
        ++blocks;
        blockStart = false;
    }
    return out;
}

void Button_SelectJump(ADVManager& adv) {
    if (adv.inputDisable || adv.inputed || adv.systemmenuobj || (adv.backlogui && adv.backlogui->activeSelf())) return;
    adv.inputed = true;
    adv.SetSkipEndAfterFunction("StartCoroutine(SelectJump())");
}

bool NextChoiceAnnounced() { return !ADVManager::selJumpScenario.empty() && ADVManager::isNormalPlay; }

}  // namespace story
