#pragma once
// The colour form of a picture tag's file value:
// "color,0xRRGGBB,width,W,height,H".
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace stage {

struct ColourForm {
    std::string html;  // item 1 with "0x" as "#"
    engine::Color colour;  // black when the colour does not parse
    int width = 0, height = 0;
    bool sized = false;  // items 3 and 5 are numbers
};

// Holds "color", "width" and "height" somewhere.
bool IsColourForm(const std::string& value);
// The parsed form; a form without a numeric width and height keeps the
// layer's size (logged).
ColourForm ReadColourForm(const std::string& value);

}  // namespace stage
