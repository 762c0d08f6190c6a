#pragma once
// The place of an announced choice label in its script, as the jump to the
// next choice counts it: the label's line and the text blocks before it in
// file order.
#include <string>
#include <string_view>

class ADVManager;

namespace story {

struct ChoiceLabelScan {
    bool found = false;
    int line = 0;  // 1-based line of the label
    int block = 0;  // text blocks before it
};

// Reads `text` from the top for `label` (a name beginning with "*"). A
// label without the "*" is emptied at the first line that is not blank and
// nothing is found; `label` is emptied when it is found.
ChoiceLabelScan ScanChoiceLabel(std::string_view text, std::string& label);

// The next-choice button: the jump waits for the end of a skip, otherwise asks now.
void Button_SelectJump(ADVManager& adv);
// A next choice is announced and may be jumped to in this play.
bool NextChoiceAnnounced();

}  // namespace story
