/*
 * Turns script tag lines into a plain record of what the stage shows: background, event picture,
 * effect, cut-ins, icon, camera and the characters with their order. Camera, Event, Colour, Cutin
 * and Icon look for their own tag and leave the record alone without it; AllImage and CharaImage
 * test only that the line hides, so the caller must have picked the right tag. A character line
 * goes from ReadCharaWords through RecordCharaLine to Vanish, Appear or NewLookAt. Those keep two
 * shared members in step: layerCharaDic says who is on, layerlist holds the order from back to
 * front.
 */
#include "game/story/StageRecord.h"

#include <algorithm>
#include <array>
#include <optional>

#include "game/story/ScriptText.h"

namespace story {

namespace {

// OneOf compares whole words, so each direction and speed form needs its own entry: "出右速" is not
// found through "出右".
constexpr std::string_view kAppearWords[] = {"出",       "出右",       "出右速",     "出右遅",       "出左",
                                             "出左速",   "出左遅",     "立ち上がり", "立ち上がり速", "立ち上がり遅",
                                             "しゃがみ", "しゃがみ速", "しゃがみ遅"};
// Some of these begin with an appear word ("立ち上がり消" with "立ち上がり"). Whole-word comparison keeps
// them from counting as both.
constexpr std::string_view kVanishWords[] = {
    "消",           "消右",           "消右速",         "消右遅",     "消左",         "消左速",      "消左遅",
    "立ち上がり消", "立ち上がり消速", "立ち上がり消遅", "しゃがみ消", "しゃがみ消速", "しゃがみ消遅"};

bool OneOf(std::string_view word, const std::string_view* words, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (word == words[i]) return true;
    return false;
}

bool Hides(std::string_view line) { return TagKeys(line).Hides(); }

// The integer after the "=" that follows " key" (up to a space or "]").
bool IntAfter(std::string_view line, std::string_view key, int& out) {
    size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    size_t eq = line.find('=', at + key.size());
    if (eq == std::string_view::npos) return false;
    // In "xpos=-40 ypos=3]" the value runs from after the "=" to the space, "-40"; the last one
    // ends at the "]". Without either, it runs to the end of the line.
    size_t end = line.find_first_of(" ]", eq + 1);
    auto v = ParseInt(line.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1));
    // A failed read leaves `out` untouched, so callers can use one variable for several keys.
    if (!v) return false;
    out = *v;
    return true;
}

std::string FileOrStorage(std::string_view line) { return TagKeys(line).FileOrStorage().value_or(""); }

// Keeps the order of the names that stay, which layerlist depends on; a name not in the list
// changes nothing.
void Erase(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

}  // namespace

// The word needs a space before it and a space or "]" after it: "show" is found in "[icon show
// file=a]" but not in "[icon showy]", nor at the very end of a line without a closing bracket.
bool HasTagWord(std::string_view line, std::string_view word) {
    size_t from = 0;
    while ((from = line.find(word, from)) != std::string_view::npos) {
        size_t end = from + word.size();
        if (from > 0 && line[from - 1] == ' ' && end < line.size() && (line[end] == ' ' || line[end] == ']'))
            return true;
        // One byte on, not a whole word, so an occurrence overlapping a rejected one is still
        // tried.
        ++from;
    }
    return false;
}

// The effect, cut-ins, icon, camera and stagetime stay as they were.
void StageRecord::AllImage(std::string_view line) {
    if (!Hides(line)) return;
    CharaImage(line);
    loadbg.clear();
    loadcg.clear();
}

void StageRecord::CharaImage(std::string_view line) {
    if (!Hides(line)) return;
    // Every character is reset, whatever the scene modes.
    for (auto& [name, state] : CharaStateDic) state.clear();
    layerlist.clear();
    layerCharaDic.clear();
    // Clearing layerCharaDic destroys the flags that an `on` pointer from Appear or Vanish refers
    // to. A pointer kept from before must not be used again; this count changes with each such
    // clear.
    ++layerClears.n;
    windowface.clear();
}

// A channel out of range is ignored; an empty name empties the slot.
void StageRecord::LoopEffect(int channel, std::string name) {
    if (channel < 0 || channel >= kLoopEffectChannels) return;
    loadlsearray[static_cast<size_t>(channel)] = std::move(name);
}

// Positions are stored with the sign turned: xpos=120 gives cameraX -120. An axis that is missing
// or unreadable keeps its earlier value.
void StageRecord::Camera(std::string_view line) {
    if (!Contains(line, " カメラ移動")) return;
    int v = 0;
    if (IntAfter(line, " xpos", v)) cameraX = static_cast<float>(-v);
    if (IntAfter(line, " ypos", v)) cameraY = static_cast<float>(-v);
    if (IntAfter(line, " zpos", v)) cameraZ = static_cast<float>(-v);
}

void StageRecord::Event(std::string_view line) { Event(line, TagOpens(line)); }

void StageRecord::Event(std::string_view line, const TagOpens& opens, const TagKeys* known) {
    if (!opens.Has(line, "[ev") || opens.Has(line, "[evf") || opens.Has(line, "[eval")) return;
    // Filled only when the caller passes no parsed keys. `keys` refers into it, so it has to live
    // until the method ends.
    std::optional<TagKeys> own;
    const TagKeys& keys = known ? *known : own.emplace(line);
    // A hidden CG leaves none, as the layer shows.
    loadcg.clear();
    if (keys.Hides()) return;
    // Read in place: a CG tag comes with every scene.
    keys.FileOrStorageInto(loadcg);
    // Without a file the tag's own word names the picture: "[ev01]" gives "ev01". A bare "[ev ]"
    // gives "ev", which names none and is cleared on the next line.
    if (loadcg.empty()) loadcg = TagFirstWordView(line);
    if (loadcg == "ev") loadcg.clear();
}

void StageRecord::Colour(std::string_view line) {
    if (!Contains(line, "[ef ")) return;
    loadef = Hides(line) ? std::string() : FileOrStorage(line);
}

// A missing or unreadable layer counts as 0, while a readable one out of range drops the whole
// line. A cut-in that hides, or names no file, empties its slot.
void StageRecord::Cutin(std::string_view line) {
    if (!Contains(line, "[cutin ")) return;
    int layer = 0;
    if (auto v = Attribute(line, "layer")) layer = ParseInt(*v).value_or(0);
    if (layer < 0 || layer >= kCutinLayerCount) return;
    loadCutin[static_cast<size_t>(layer)] = Hides(line) ? std::string() : FileOrStorage(line);
}

void StageRecord::Icon(std::string_view line) {
    if (!Contains(line, "[icon ")) return;
    if ((HasTagWord(line, "show")) && Contains(line, " file=")) loadIcon = Attribute(line, "file").value_or("");
    // Comes after the show test, so a line with both words ends hidden. Positions are read later
    // still, so an xpos on a hide line outlasts the reset to 0. Unlike the camera, the sign is
    // kept.
    if (HasTagWord(line, "hide")) {
        loadIcon.clear();
        loadIconPosX = loadIconPosY = 0;
    }
    int v = 0;
    if (IntAfter(line, " xpos", v)) loadIconPosX = static_cast<float>(v);
    if (IntAfter(line, " ypos", v)) loadIconPosY = static_cast<float>(v);
}

void StageRecord::Background(std::string_view line, const std::vector<std::string>& stageList,
                             const std::map<std::string, std::string>& stageDic,
                             const std::vector<std::string>& timeList,
                             const std::map<std::string, std::string>& timeDic) {
    Background(line, TagOpens(line), stageList, stageDic, timeList, timeDic);
}

void StageRecord::Background(std::string_view line, const TagOpens& opens, const std::vector<std::string>& stageList,
                             const std::map<std::string, std::string>& stageDic,
                             const std::vector<std::string>& timeList,
                             const std::map<std::string, std::string>& timeDic) {
    // A stage name stands right after a "[": compared there, its first
    // bytes first, not searched for.
    const bool many = opens.overflow;
    // The loop runs to the end of the list: when a line names two stages, the one later in
    // stageList wins, wherever each stands in the line.
    const std::string* last = nullptr;  // the last stage named
    for (const std::string& s : stageList) {
        bool named = false;
        // The byte after the name must be a space or "]", so stage "room" does not match
        // "[room2]". Testing `end` first also makes sure the name fits in the line.
        auto standsAt = [&](size_t at) {
            const size_t end = at + s.size();
            return end < line.size() && (line[end] == ' ' || line[end] == ']') && SameAt(line, at, s);
        };
        // On overflow the places in `opens` cannot be relied on to cover the line, so each name is
        // searched for in the text and the "[" before it checked by hand.
        if (many) {
            for (size_t at = line.find(s); at != std::string_view::npos && !named; at = line.find(s, at + 1))
                named = at > 0 && line[at - 1] == '[' && standsAt(at);
        } else {
            for (size_t i = 0; i < opens.count && !named; ++i) named = standsAt(opens.at[i] + 1);
        }
        if (!named) continue;
        last = &s;
    }
    NamedBackground(line, opens, last, stageDic, timeList, timeDic);
}

void StageRecord::Background(std::string_view line, const TagOpens& opens, const OpenNames& stages,
                             std::vector<uint32_t>& scratch, const std::vector<std::string>& stageList,
                             const std::map<std::string, std::string>& stageDic,
                             const std::vector<std::string>& timeList,
                             const std::map<std::string, std::string>& timeDic) {
    // With an empty name in the list the index is not used; the plain walk over stageList gives
    // the answer.
    if (stages.hasEmpty()) {
        Background(line, opens, stageList, stageDic, timeList, timeDic);
        return;
    }
    // The indexes found are used on stageList, so `stages` must be built from this same list in
    // the same order. They must also come back ascending, as the last one is taken as the winner.
    stages.Find(line, opens, scratch, [&](uint32_t i, size_t at) {
        const size_t end = at + stageList[i].size();
        return end < line.size() && (line[end] == ' ' || line[end] == ']');
    });
    // The last named in the list's order counts.
    NamedBackground(line, opens, scratch.empty() ? nullptr : &stageList[scratch.back()], stageDic, timeList, timeDic);
}

void StageRecord::NamedBackground(std::string_view line, const TagOpens& opens, const std::string* last,
                                  const std::map<std::string, std::string>& stageDic,
                                  const std::vector<std::string>& timeList,
                                  const std::map<std::string, std::string>& timeDic) {
    if (last) {
        // Every named stage reads the same time word: once is enough.
        StageAt(*last, TimeWord(line, timeList), stageDic, timeDic);
    }
    // Runs after the stage is set, so a file on a "[bg" line replaces the stage's picture, while
    // the stagetime set above stays.
    if (!opens.Opens(line, "bg") || !ContainsSpaced(line, " file")) return;
    if (!AttributeInto(line, "file", loadbg)) loadbg.clear();
}

// The first entry of timeList whose first occurrence follows a space wins, so list order decides
// when several fit. The pointer refers into timeList and is valid only while that list is
// unchanged.
const std::string* StageRecord::TimeWord(std::string_view line, const std::vector<std::string>& timeList) {
    for (const std::string& t : timeList) {
        size_t w = line.find(t);
        if (w == std::string_view::npos || w == 0 || line[w - 1] != ' ') continue;
        return &t;
    }
    return nullptr;
}

// A name missing from its dictionary is passed on as null, which means different things for the
// two: see the overload below.
void StageRecord::StageAt(const std::string& name, const std::string* time,
                          const std::map<std::string, std::string>& stageDic,
                          const std::map<std::string, std::string>& timeDic) {
    const std::string* suffix = nullptr;
    if (time)
        if (auto it = timeDic.find(*time); it != timeDic.end()) suffix = &it->second;
    auto it = stageDic.find(name);
    StageAt(it == stageDic.end() ? nullptr : &it->second, suffix);
}

// A null suffix keeps the stagetime of an earlier line, but a null file empties loadbg, so an
// unknown stage leaves no old background behind.
void StageRecord::StageAt(const std::string* file, const std::string* timeSuffix) {
    if (timeSuffix) stagetime = *timeSuffix;
    if (file)
        loadbg = *file;
    else
        loadbg.clear();
}

void StageRecord::Vanish(const std::string& name) {
    bool* on = nullptr;
    Vanish(name, on);
}

// `on` goes in and out: when null it is set to the character's flag in layerCharaDic, making the
// entry if needed, and the caller can pass it again to skip the look-up. The entry stays, set to
// false.
void StageRecord::Vanish(const std::string& name, bool*& on) {
    if (!on) on = &layerCharaDic[name];
    *on = false;
    Erase(layerlist, name);
}

// `place` counts in the list without the name: moving a to 1 in a,b,c gives b,a,c. Places below 0
// become 0 and those past the end become the end. `name` must not refer into layerlist, as Erase
// shifts its strings before the insert reads it.
void StageRecord::MoveInOrder(const std::string& name, int place) {
    Erase(layerlist, name);
    size_t at = std::min(static_cast<size_t>(std::max(place, 0)), layerlist.size());
    layerlist.insert(layerlist.begin() + static_cast<std::ptrdiff_t>(at), name);
}

void StageRecord::Appear(const std::string& name, bool front, bool back, int absolute) {
    bool* on = nullptr;
    Appear(name, front, back, absolute, on);
}

// Goes to the end of the order, the front, before the layer words apply, even if the name already
// stood elsewhere.
void StageRecord::Appear(const std::string& name, bool front, bool back, int absolute, bool*& on) {
    if (!on) on = &layerCharaDic[name];
    *on = true;
    Erase(layerlist, name);
    layerlist.push_back(name);
    Layer(name, front, back, absolute);
}

// Each later word overrides the earlier ones. For c in a,b,c with front, back and absolute 1: it
// stays last, moves to c,a,b, then ends at a,c,b. A negative absolute means no such word.
void StageRecord::Layer(const std::string& name, bool front, bool back, int absolute) {
    // The order the stage applies the words to a body: front, back, then absolute.
    if (front) MoveInOrder(name, static_cast<int>(layerlist.size()));
    if (back) MoveInOrder(name, 0);
    if (absolute >= 0) MoveInOrder(name, absolute);
}

void StageRecord::NewLookAt(const std::string& name, int absolute) {
    auto it = std::find(layerlist.begin(), layerlist.end(), name);
    if (it == layerlist.end()) return;
    // The new body is placed while the old one still stands in the order,
    // which then goes: one place less when the old one stood before it.
    const int old = static_cast<int>(it - layerlist.begin());
    const int placed = std::min(absolute, static_cast<int>(layerlist.size()));
    // For a in a,b,c with absolute 2, the new body goes in before c, giving a,b,a,c; dropping the
    // old one leaves b,a,c, so the final place is 1. For c with absolute 0 nothing before it goes,
    // and the place stays 0.
    MoveInOrder(name, placed > old ? placed - 1 : placed);
}

CharaWords ReadCharaWords(std::string_view line) { return ReadCharaWords(line, TagWords(line)); }

CharaWords ReadCharaWords(std::string_view line, const TagWords& words) {
    CharaWords w;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (OneOf(word, kAppearWords, std::size(kAppearWords))) w.appear = true;
        if (OneOf(word, kVanishWords, std::size(kVanishWords))) w.vanish = true;
        if (word == "顔") w.windowFace = true;
        if (word == "front") w.front = true;
        if (word == "back") w.back = true;
    }
    int v = 0;
    if (IntAfter(line, " absolute", v)) w.absolute = v;
    // hasX tells xpos=0 from no xpos at all; an unreadable number counts as none.
    if (IntAfter(line, " xpos", v)) {
        w.hasX = true;
        w.x = v;
    }
    if (IntAfter(line, " ypos", v)) {
        w.hasY = true;
        w.y = v;
    }
    return w;
}

void RecordCharaLine(StageRecord& record, std::string_view line, int index, const std::vector<std::string>& charaList,
                     bool lookChanged) {
    RecordCharaLine(record, line, TagWords(line), index, charaList, lookChanged);
}

void RecordCharaLine(StageRecord& record, std::string_view line, const TagWords& words, int index,
                     const std::vector<std::string>& charaList, bool lookChanged) {
    // Tested before the words are read, so a bad index costs no parsing. The last overload tests
    // again for callers that come straight to it.
    if (index < 0 || static_cast<size_t>(index) >= charaList.size()) return;
    RecordCharaLine(record, ReadCharaWords(line, words), index, charaList, lookChanged);
}

void RecordCharaLine(StageRecord& record, const CharaWords& w, int index, const std::vector<std::string>& charaList,
                     bool lookChanged) {
    bool* on = nullptr;
    RecordCharaLine(record, w, index, charaList, lookChanged, on);
}

// `on` may be null or a flag kept from an earlier call, but then it must belong to this same
// character and record, and no clear of layerCharaDic may lie between.
void RecordCharaLine(StageRecord& record, const CharaWords& w, int index, const std::vector<std::string>& charaList,
                     bool lookChanged, bool*& on) {
    if (index < 0 || static_cast<size_t>(index) >= charaList.size()) return;
    const std::string& name = charaList[static_cast<size_t>(index)];
    // Positions are stored before the vanish and on-stage returns, so they are kept even when the
    // line changes nothing else.
    if (w.hasX) record.CharaPosXDic[name] = w.x;
    if (w.hasY) record.CharaPosYDic[name] = w.y;
    // Vanish wins over any other word on the line.
    if (w.vanish) {
        record.Vanish(name, on);
        // The window face goes only if it is this character's: index 3 clears "chara3" and leaves
        // "chara1".
        if (!record.windowface.empty() && record.windowface == "chara" + std::to_string(index))
            record.windowface.clear();
        return;
    }
    // Looked up without making an entry: the record makes one on first write.
    if (!on)
        if (auto it = record.layerCharaDic.find(name); it != record.layerCharaDic.end()) on = &it->second;
    const bool onStage = on && *on;
    if (onStage) {
        // As play: a character already on the stage does not come on again
        // (an appear or window-face word changes nothing); a new dress or
        // direction brings a new body that takes the old one's place, or the
        // absolute one.
        if (lookChanged && w.absolute >= 0) record.NewLookAt(name, w.absolute);
        return;
    }
    // Somebody else coming on leaves the window face where it is.
    if (w.windowFace) {
        record.windowface = "chara" + std::to_string(index);
        // Overwrites an xpos or ypos stored from this same line: a window face always starts at
        // 0,0.
        record.CharaPosXDic[name] = record.CharaPosYDic[name] = 0;
    }
    // Reached by any line without a vanish word for a character not on the stage; w.appear is not
    // asked for.
    record.Appear(name, w.front, w.back, w.absolute, on);
}

std::string StageRecord::Describe() const {
    std::string s;
    auto line = [&s](const std::string& key, const std::string& value) { s += key + "=" + value + "\n"; };
    auto join = [](const auto& list) {
        std::string out;
        for (const auto& v : list) out += (out.empty() ? "" : ",") + std::string(v);
        return out;
    };
    line("loadbg", loadbg);
    line("stagetime", stagetime);
    line("loadcg", loadcg);
    line("loadef", loadef);
    // The kind is written as its number, so reordering its enum changes this text.
    line("loadbgm",
         std::to_string(static_cast<int>(loadbgm.kind)) + ":" + loadbgm.name + ":" + std::to_string(loadbgm.time));
    line("loadIcon", loadIcon + "@" + std::to_string(loadIconPosX) + "," + std::to_string(loadIconPosY));
    line("loadCutin", join(loadCutin));
    line("loadlsearray", join(loadlsearray));
    line("camera", std::to_string(cameraX) + "," + std::to_string(cameraY) + "," + std::to_string(cameraZ));
    line("layerlist", join(layerlist));
    line("windowface", windowface);
    for (const auto& [name, on] : layerCharaDic) line("on:" + name, on ? "1" : "0");
    for (const auto& [name, st] : CharaStateDic) line("state:" + name, join(st));
    // Pointers keep the dictionaries from being copied. The braced list needs one pair type, so
    // all four must have the same map type.
    for (auto [key, dic] : {std::pair{"x:", &CharaPosXDic}, std::pair{"y:", &CharaPosYDic},
                            std::pair{"face:", &CharaFaceDic}, std::pair{"cheek:", &CharaCheekDic}})
        for (const auto& [name, v] : *dic) line(key + name, std::to_string(v));
    return s;
}

}  // namespace story
