#pragma once
// The program's own slider type; it behaves as the standard slider.
#include "engine/ui/Slider.h"

class MySlider : public engine::Slider {};
