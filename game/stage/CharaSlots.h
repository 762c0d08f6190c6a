#pragma once
// Per-character stage state: slots, state records, stored positions, the
// scene modes, the position words and the tag-word readers the character tag
// and a restore use.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/stage/CharaTables.h"
#include "game/story/TagWords.h"

namespace stage {

inline constexpr float kNoPosition = 9999;

// A word W stands in the line as " W " or " W]".
bool HasWord(std::string_view line, std::string_view word);

// x of the line's position word at reference width W (kNoPosition when it
// has none); y is always kNoPosition.
engine::Vector2 CheckAndGetBustPosition(std::string_view line, float referenceWidth);
engine::Vector2 CheckAndGetBustPosition(const story::TagWords& words, float referenceWidth);

// The first word of the list whose first " " + word occurrence is the word
// itself; "" when none.
std::string GetCharaStateWord(std::string_view line, const std::vector<std::string>& words);

// An appear, vanish or window-face word.
bool HasShowOrHideWord(std::string_view line);

struct CharaSlots {
    // Scene modes, with the controller's defaults.
    bool initDefaultPositionMode = true;
    bool samePositionCharaDeleteMode = true;
    bool initCharaStateMode = false;
    std::string windowface;  // "chara" + index beside the message window, "" for none

    // One slot per character of the table (destroyed objects read as none).
    std::vector<engine::Ref<engine::GameObject>> CharaObjects, CharaFaceObjects;

    // Sized to the table's characters.
    void Resize(size_t characters);
    bool CheckSamePositionChara(const std::vector<std::string>& charaList, const CharaTables& tables, int charaNo,
                                int checkPosX) const;
    // Removes at once every other character standing at checkPosX (never the window face).
    void DestroySamePositionChara(const std::vector<std::string>& charaList, CharaTables& tables, int charaNo,
                                  int checkPosX);
    void InitCharaStateDic(CharaTables& tables, const std::string& key, bool force) const;
    // The body of slot i is on stage (a destroyed one is not).
    bool OnStage(size_t i) const;
    // Stored x back to 0 for every character off stage, and with `all` for
    // those on stage too (a clear that removes them).
    void ResetStoredX(const std::vector<std::string>& charaList, CharaTables& tables, bool all) const;
};

}  // namespace stage
