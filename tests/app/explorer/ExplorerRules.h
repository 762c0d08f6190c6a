#pragma once
// The explorer's limits and the few things it leaves alone, each with why.
#include <string>
#include <vector>

namespace explorer {

// Bounds of one run: the same presses in the same order every time.
struct Budget {
    int stillFrames = 30;  // a place unchanged this long has settled
    int framesPerPress = 300;  // what one press may take to settle (stories are skipped through)
    int presses = 1000;  // every press of the run, roads replayed included
    int pressesPerPlace = 40;
    int pressesPerPopup = 8;  // a list that drops down, a window of answers
    int homeSteps = 5;  // presses on the way home before the program's own way is taken
    int depth = 8;  // presses of a road from home
};

struct Reasoned {
    std::string name;
    std::string why;
};

// Scenes the program registers that no player road is meant to reach.
std::vector<Reasoned> ExemptScenes();
// Controls that would end the run or spoil the rest of it: a path from a
// scene root's child down (any root), or its beginning followed by "*".
const std::vector<Reasoned>& SkippedControls();
// Why the control at path is not pressed, or empty.
std::string SkipReason(const std::string& path);

}  // namespace explorer
