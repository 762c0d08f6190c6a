#pragma once
// One run of a character tag line for one character: what its first step
// leaves for the cross-fade and the verbs.
#include <string>

#include "game/stage/CharaMotion.h"

namespace stage {

struct TagRun {
    int i = 0;
    std::string name, tmp;
    int face = -1, cheek = -1;
    std::string facestr, dress, dir;
    BustUpLayering layering;
    float posx = 0, posy = 0;
};

}  // namespace stage
