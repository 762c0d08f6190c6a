#pragma once
// The appear and vanish verbs of a character tag as numbers: frame counts
// (kept as fractions), increments and the rise and squat keyframes, read
// from the tag line at a frame rate.
#include <optional>
#include <string>

#include "game/stage/CharaMotion.h"

namespace stage {

// Longest time= a verb honours; a larger value would step too little per frame to ever end.
inline constexpr float kLongestVerbMs = 600000;

// Frames of 顔, 出, 出右 and 出左 before the side speed words: 0.5 s, or
// time= milliseconds (one frame for 0 or a value that is not a number).
float AppearFrames(const std::string& line, float fps);
// The side speed words of "出右" or "出左": 速 0.2 s, 遅 0.8 s (遅 wins).
float SideAppearFrames(const std::string& line, const std::string& side, float frames, float fps);

struct RiseSquat {
    BustUpShowHideMoveType type = BustUpShowHideMoveType::Rising;
    Keyframes value{}, time{};
};
// The rise or squat appear at stage y `posy`: squat wins when both are named.
RiseSquat RiseSquatKeyframes(const std::string& line, float posy, float fps);

struct VanishPlan {
    float frames = 0;
    float addposx = 0;  // taken off x each frame
};
// 消, 消右, 消左 with their speed words, or time=. Each form keeps its side:
// 消右 drifts right, 消左 left, 消 stays.
VanishPlan PlanVanish(const std::string& line, float fps);

struct ExitPlan {
    Keyframes value{}, time{}, wait{};
    float addalpha = 0;
};
// The rise or squat exit; none when the line names neither.
std::optional<ExitPlan> PlanExit(const std::string& line, float fps);

// Word groups of the verb chain.
bool HasVanishWord(const std::string& line);  // 消, 消右, 消左 with 速 or 遅 (not the exits)
bool HasAnyVanishWord(const std::string& line);  // also the rise and squat exits
bool HasSideWord(const std::string& line, const std::string& side);  // side, side速, side遅
bool HasRiseOrSquatWord(const std::string& line);

}  // namespace stage
