/*
 * Reads position, state and show or hide words out of a character tag line, and keeps one body and
 * one face object per character index. The tables come from the caller: stored x in CharaPosXDic
 * decides who shares a spot, and CharaStateDic holds the look records. Resize has to come first,
 * since OnStage reads an index past the slots as off stage. DestroySamePositionChara asks
 * CheckSamePositionChara about each other character, destroys the match's objects and hands its
 * record to InitCharaStateDic.
 */
#include "game/stage/CharaSlots.h"

#include <array>
#include <cmath>
#include <utility>

#include "game/stage/Split.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

struct PositionWord {
    std::string_view word;
    // Multiplied by half the reference width to give the distance from the centre; a value above 1
    // lands farther out than that half.
    float f;
    int side;  // -1 left, +1 right, 0 centre
};

// Tested in this order; a later match overwrites an earlier one.
constexpr std::array<PositionWord, 21> kPositionWords{{
    {"左外７", 2.8125f, -1}, {"左外６", 2.5625f, -1}, {"左外５", 2.2708f, -1}, {"左外４", 1.875f, -1},
    {"左外３", 1.625f, -1},  {"左外２", 1.3333f, -1}, {"左外", 0.9375f, -1},   {"左奥", 0.6875f, -1},
    {"左", 0.39583f, -1},    {"左中", 0.15625f, -1},  {"中", 0.0f, 0},         {"右中", 0.15625f, 1},
    {"右", 0.39583f, 1},     {"右奥", 0.6875f, 1},    {"右外", 0.9375f, 1},    {"右外２", 1.3333f, 1},
    {"右外３", 1.625f, 1},   {"右外４", 1.875f, 1},   {"右外５", 2.2708f, 1},  {"右外６", 2.5625f, 1},
    {"右外７", 2.8125f, 1},
}};

// Each variant is listed whole, because HasWord matches complete words: "出" does not cover "出右".
constexpr const char* kShowHideWords[] = {"出",
                                          "出右",
                                          "出右速",
                                          "出右遅",
                                          "出左",
                                          "出左速",
                                          "出左遅",
                                          "立ち上がり",
                                          "立ち上がり速",
                                          "立ち上がり遅",
                                          "しゃがみ",
                                          "しゃがみ速",
                                          "しゃがみ遅",
                                          "消",
                                          "消右",
                                          "消右速",
                                          "消右遅",
                                          "消左",
                                          "消左速",
                                          "消左遅",
                                          "立ち上がり消",
                                          "立ち上がり消速",
                                          "立ち上がり消遅",
                                          "しゃがみ消",
                                          "しゃがみ消速",
                                          "しゃがみ消遅",
                                          "顔"};

}  // namespace

// Without building the two framed texts: this runs for every position word of every character line.
bool HasWord(std::string_view line, std::string_view word) {
    if (word.empty()) return line.find("  ") != std::string_view::npos || line.find(" ]") != std::string_view::npos;
    for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        const size_t end = at + word.size();
        // A hit inside a longer word is passed over and the search goes on one byte later. A word
        // at the very start or end of the line lacks its frame and does not count.
        if (at > 0 && line[at - 1] == ' ' && end < line.size() && (line[end] == ' ' || line[end] == ']')) return true;
    }
    return false;
}

engine::Vector2 CheckAndGetBustPosition(std::string_view line, float referenceWidth) {
    return CheckAndGetBustPosition(story::TagWords(line), referenceWidth);
}

engine::Vector2 CheckAndGetBustPosition(const story::TagWords& words, float referenceWidth) {
    float x = kNoPosition;
    const int half = static_cast<int>(referenceWidth) / 2;
    // The last word of the table that the line holds wins.
    int last = -1;
    for (size_t w = 0; w < words.size(); ++w) {
        const std::string_view word = words[w];
        // Scans down from the end of the table and stops above the best index so far, so place in
        // the table decides, not place in the line: "右外" beats "左" in either order.
        for (int i = static_cast<int>(kPositionWords.size()) - 1; i > last; --i)
            if (kPositionWords[static_cast<size_t>(i)].word == word) {
                last = i;
                break;
            }
    }
    // Distinct from "中", whose x is a real 0.
    if (last < 0) return {x, kNoPosition};
    const PositionWord& p = kPositionWords[static_cast<size_t>(last)];
    // At width 1920 half is 960, and "左" gives 960 * 0.39583 = 379.9968, cut to 379, so x is -379.
    // Cutting before the sign is applied keeps left and right mirrored.
    const int v = static_cast<int>(static_cast<float>(half) * p.f);
    x = static_cast<float>(p.side * v);
    return {x, kNoPosition};
}

namespace {

// Where " " + word first is (the space's place), without building it.
size_t FindAfterSpace(std::string_view line, std::string_view word) {
    // Starts at 1 so that line[at - 1] exists.
    for (size_t at = line.find(word, 1); at != std::string_view::npos; at = line.find(word, at + 1))
        if (line[at - 1] == ' ') return at - 1;
    return std::string_view::npos;
}

// token == word once every "]" is taken out of token.
bool SameWithoutBrackets(std::string_view token, std::string_view word) {
    size_t k = 0;
    for (const char c : token) {
        if (c == ']') continue;
        if (k >= word.size() || c != word[k]) return false;
        ++k;
    }
    return k == word.size();
}

}  // namespace

// The piece after the first " " + word, up to the next space and without its
// "]", must be the word itself; read in place, as it runs for every character line.
std::string GetCharaStateWord(std::string_view line, const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        const size_t space = FindAfterSpace(line, w);
        if (space == std::string_view::npos) continue;
        std::string_view token = line.substr(space + 1);
        token = token.substr(0, token.find(' '));
        // With the word "ab", the line " abc ab]" yields the token "abc", so "ab" is given up and
        // the next word of the list is tried.
        if (SameWithoutBrackets(token, w)) return w;
    }
    return {};
}

bool HasShowOrHideWord(std::string_view line) {
    for (const char* w : kShowHideWords)
        if (HasWord(line, w)) return true;
    return false;
}

void CharaSlots::Resize(size_t characters) {
    CharaObjects.assign(characters, nullptr);
    CharaFaceObjects.assign(characters, nullptr);
}

bool CharaSlots::CheckSamePositionChara(const std::vector<std::string>& charaList, const CharaTables& tables,
                                        int charaNo, int checkPosX) const {
    if (!samePositionCharaDeleteMode || charaNo < 0 || charaNo >= static_cast<int>(charaList.size())) return false;
    auto it = tables.CharaPosXDic.find(charaList[static_cast<size_t>(charaNo)]);
    // Stored x is cut to an int, so 379.6 matches 379. A match does not mean on stage: an absent
    // character stored at 0 matches 0 too, which is why DestroySamePositionChara still looks the
    // object up.
    return it != tables.CharaPosXDic.end() && static_cast<int>(it->second) == checkPosX;
}

void CharaSlots::DestroySamePositionChara(const std::vector<std::string>& charaList, CharaTables& tables, int charaNo,
                                          int checkPosX) {
    if (!samePositionCharaDeleteMode) return;
    for (int j = 0; j < static_cast<int>(charaList.size()); ++j) {
        if (j == charaNo) continue;
        const std::string name = "chara" + std::to_string(j);
        // Nobody is removed when charaNo is itself the window face.
        if (name == windowface || "chara" + std::to_string(charaNo) == windowface) continue;
        if (!CheckSamePositionChara(charaList, tables, j, checkPosX)) continue;
        engine::GameObject* body = engine::GameObject::Find(name);
        if (!body) continue;
        engine::Destroy(body);
        if (static_cast<size_t>(j) < CharaFaceObjects.size())
            if (engine::GameObject* face = CharaFaceObjects[static_cast<size_t>(j)].get()) engine::Destroy(face);
        InitCharaStateDic(tables, charaList[static_cast<size_t>(j)], false);
    }
}

void CharaSlots::InitCharaStateDic(CharaTables& tables, const std::string& key, bool force) const {
    // An emptied record has fewer than three entries, which makes StageDisplay::ApplyTagAtOnce
    // build a new one. With the mode off and no force, the last look stays for the next
    // appearance.
    if (initCharaStateMode || force) tables.CharaStateDic[key] = {};
}

bool CharaSlots::OnStage(size_t i) const {
    // A requested destroy counts as gone even while the slot still refers to the object.
    return i < CharaObjects.size() && CharaObjects[i] && !CharaObjects[i]->IsDestroyRequested();
}

void CharaSlots::ResetStoredX(const std::vector<std::string>& charaList, CharaTables& tables, bool all) const {
    for (size_t i = 0; i < charaList.size(); ++i)
        if (all || !OnStage(i)) tables.CharaPosXDic[charaList[i]] = 0;
}

}  // namespace stage
