/*
 * Converts the words and time= of a tag line into frame counts, per-frame steps and three-key
 * moves. Durations are written in seconds and multiplied by the frame rate, so results may be
 * fractions. The functions keep no state between calls. Where several words match, the later table
 * row or check wins, whatever their order in the line.
 */
#include "game/stage/CharaVerbs.h"

#include <cmath>

#include "game/stage/CharaSlots.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

// The index is the speed number SpeedOf returns and also picks the column in the tables of seconds
// below, so they must keep the same order.
const char* const kSpeeds[] = {"", "速", "遅"};

bool AnyOf(const std::string& line, const std::string& stem) {
    for (const char* s : kSpeeds)
        if (HasWord(line, stem + s)) return true;
    return false;
}

// time= in decimal milliseconds as frames; one frame for 0, a negative value
// or one that is not a number. None without time=.
std::optional<float> TimeFrames(const std::string& line, float fps) {
    if (!story::Contains(line, " time=")) return std::nullopt;
    auto t = story::ParseFloat(story::Attribute(line, "time=").value_or(""));
    if (!t || !std::isfinite(*t) || *t <= 0) return 1.0f;
    // At 60 frames a second time=250 gives 15 frames, and the cap gives 36000.
    const float ms = std::min(*t, kLongestVerbMs);
    return ms / 1000.0f * fps;
}

// The speed word present last in plain, 速, 遅 order: 0, 1 or 2; -1 for none.
int SpeedOf(const std::string& line, const std::string& stem) {
    int found = -1;
    for (int n = 0; n < 3; ++n)
        if (HasWord(line, stem + kSpeeds[n])) found = n;
    return found;
}

}  // namespace

float AppearFrames(const std::string& line, float fps) { return TimeFrames(line, fps).value_or(0.5f * fps); }

float SideAppearFrames(const std::string& line, const std::string& side, float frames, float fps) {
    // A speed word replaces the incoming count whatever it was based on: 12 or 48 frames at 60 a
    // second.
    if (HasWord(line, side + "速")) frames = 0.2f * fps;
    if (HasWord(line, side + "遅")) frames = 0.8f * fps;
    return frames;
}

RiseSquat RiseSquatKeyframes(const std::string& line, float posy, float fps) {
    struct Row {
        const char* prefix;
        BustUpShowHideMoveType type;
        Keyframes offsets;
        Keyframes seconds[3];  // plain, 速, 遅
    };
    static const Row rows[] = {
        {"立ち上がり",
         BustUpShowHideMoveType::Rising,
         {-100, 5, 0},
         {{0, 0.5f, 0.2f}, {0, 0.3f, 0.1f}, {0, 1.0f, 0.3f}}},
        {"しゃがみ",
         BustUpShowHideMoveType::SquatDown,
         {100, -5, 0},
         {{0, 1.0f, 0.5f}, {0, 0.5f, 0.5f}, {0, 1.5f, 0.5f}}},
    };
    RiseSquat r;
    for (const Row& row : rows) {
        if (!story::Contains(line, std::string(" ") + row.prefix)) continue;
        // SpeedOf gives -1 when the prefix is there but none of the three words is found; that
        // case uses the plain timing.
        const int speed = std::max(0, SpeedOf(line, row.prefix));
        r.type = row.type;
        for (int j = 0; j < 3; ++j) {
            // The last offset is 0, so the move ends at posy: with posy 20 a rise has the keys
            // -80, 25, 20.
            r.value[j] = posy + row.offsets[j];
            r.time[j] = row.seconds[speed][j] * fps;
        }
    }
    return r;
}

VanishPlan PlanVanish(const std::string& line, float fps) {
    struct Word {
        const char* word;
        float seconds;
        float side;  // -1 drifts right (the step is taken off x), +1 left
    };
    static const Word words[] = {{"消右", 0.5f, -1}, {"消右速", 0.2f, -1}, {"消右遅", 0.8f, -1},
                                 {"消左", 0.5f, 1},  {"消左速", 0.2f, 1},  {"消左遅", 0.8f, 1}};
    VanishPlan p{0.5f * fps, 0};
    float side = 0;
    for (const Word& w : words) {
        if (!HasWord(line, w.word)) continue;
        p.frames = w.seconds * fps;
        side = w.side;
    }
    if (auto f = TimeFrames(line, fps)) p.frames = *f;  // time= replaces the speed words
    // Shares 15 units over the frames, so the total drift is the same at any speed: 消右 at 60
    // frames a second has 30 frames and a step of -0.5. It must follow the time= line, which
    // changes frames.
    p.addposx = side * 15.0f / p.frames;
    return p;
}

std::optional<ExitPlan> PlanExit(const std::string& line, float fps) {
    struct Row {
        const char* stem;
        Keyframes value;
        Keyframes seconds[3];
        float waitSeconds[3];
        float fadeSeconds[3];
    };
    static const Row rows[] = {
        {"立ち上がり消",
         {-5, 50, 0},
         {{0.3f, 1.0f, 0}, {0.1f, 0.35f, 0}, {0.3f, 1.5f, 0}},
         {0.3f, 0.15f, 0.3f},
         {1.6f, 0.6f, 2.1f}},
        {"しゃがみ消", {-100, 0, 0}, {{1.0f, 0, 0}, {0.3f, 0, 0}, {1.5f, 0, 0}}, {0, 0, 0}, {1.0f, 0.3f, 1.5f}},
    };
    std::optional<ExitPlan> plan;
    for (const Row& row : rows) {
        if (!story::Contains(line, std::string(" ") + row.stem)) continue;
        const int speed = SpeedOf(line, row.stem);
        // Unlike the rise and squat appear, an exit without a recognised speed word gives no plan.
        if (speed < 0) continue;
        ExitPlan p;
        p.value = row.value;
        for (int j = 0; j < 3; ++j) p.time[j] = row.seconds[speed][j] * fps;
        p.wait = {row.waitSeconds[speed] * fps, 0, 0};
        // The steps add up to 1 over the fade time, which in each row equals the wait plus the key
        // times: 0.3 + 0.3 + 1.0 = 1.6 s for the plain rise, or 96 frames at 60 a second. Change
        // them together.
        p.addalpha = 1.0f / (row.fadeSeconds[speed] * fps);
        plan = p;
    }
    return plan;
}

bool HasVanishWord(const std::string& line) { return AnyOf(line, "消") || AnyOf(line, "消右") || AnyOf(line, "消左"); }

bool HasAnyVanishWord(const std::string& line) {
    return HasVanishWord(line) || AnyOf(line, "立ち上がり消") || AnyOf(line, "しゃがみ消");
}

bool HasSideWord(const std::string& line, const std::string& side) { return AnyOf(line, side); }

bool HasRiseOrSquatWord(const std::string& line) { return AnyOf(line, "立ち上がり") || AnyOf(line, "しゃがみ"); }

}  // namespace stage
