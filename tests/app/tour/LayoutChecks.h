#pragma once
// What a player reads wrong on a screen: a text or control lying under the
// kept header or footer, and a text cut by its box or wrapped inside a word.
// Each fault is one line naming the object.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace tour {

// Every drawn text and usable control of the screen (below `within`, when
// given) that lies under the header or footer that is up; the bars' own parts
// (and layers they hold) are theirs to cover. A list whose view reaches under
// a bar is one too: its rows, and the selection, scroll there.
std::vector<std::string> UnderTheBars(const engine::GameObject* within = nullptr);

// Every drawn text (below `within`, when given) with a line wider than its box,
// a line its masks cut at a side, or a line that ends inside a word.
std::vector<std::string> TextsCutOrSplit(const engine::GameObject* within = nullptr);

// All of the above and the texts too tall for their boxes.
std::vector<std::string> LayoutFaults(const engine::GameObject* within = nullptr);

}  // namespace tour
