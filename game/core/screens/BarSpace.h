#pragma once
// The room a screen that keeps the header and footer has on the 1920 x 1080
// canvas, as distances down from the top edge: the header's bar is 150 tall,
// the footer's bar starts 930 down and its balloons stand on it from 880.
namespace screens::bars {

constexpr float kTop = 160;
constexpr float kBottom = 870;

// A top offset (y down is negative) inside the room.
constexpr float Below(float fromTop) { return -(kTop + fromTop); }

}  // namespace screens::bars
