#pragma once
// The stage as the tags before a point of the script leave it: what a
// silent replay records and the stage display rebuilds in one go. Visible
// play keeps the same record, so a restore can be checked against play.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/TagWords.h"

namespace story {

inline constexpr int kLoopEffectChannels = 8;
inline constexpr int kCutinLayerCount = 3;

struct StageRecord {
    // The music to start at the rebuild: nothing, a play or a stop.
    struct Music {
        enum class Kind { None, Play, Stop };
        Kind kind = Kind::None;
        std::string name;
        int time = 0;  // fade of a stop, ms
        bool operator==(const Music&) const = default;
    };
    // Dress, direction and face name of a character; all empty = reset.
    using CharaState = std::vector<std::string>;

    std::string loadbg;  // background file or "#RRGGBB,W,H"; "" = none
    std::string stagetime = "昼";  // time suffix of stage backgrounds (the word until a tag names a time)
    std::string loadcg;  // event CG; "" = none
    std::string loadef;  // colour layer value; "" = hidden
    Music loadbgm;
    std::string loadIcon;
    float loadIconPosX = 0, loadIconPosY = 0;
    std::array<std::string, kCutinLayerCount> loadCutin;
    std::array<std::string, kLoopEffectChannels> loadlsearray;
    float cameraX = 0, cameraY = 0, cameraZ = 0;  // camera layer position the pans left
    std::vector<std::string> layerlist;  // characters on the stage, first drawn first
    std::map<std::string, bool> layerCharaDic;
    std::string windowface;  // "chara" + index beside the window; "" = none
    std::map<std::string, CharaState> CharaStateDic;
    std::map<std::string, int> CharaPosXDic, CharaPosYDic, CharaFaceDic, CharaCheekDic;
    // How often layerCharaDic was emptied: a place in it kept from before is
    // gone. Not part of the stage's state (records compare equal whatever it is).
    struct Clears {
        uint32_t n = 0;
        bool operator==(const Clears&) const { return true; }
    } layerClears;

    bool operator==(const StageRecord&) const = default;
    // One field per line, for test messages and logs.
    std::string Describe() const;

    // --- what each tag does to the record (the line as the tag chain sees it) ---
    void AllImage(std::string_view line);  // "[allimage" hide or delete
    void CharaImage(std::string_view line);  // "[charaimage" hide or delete
    void StopAllSounds() { loadlsearray = {}; }  // "[se stop" without channel
    void LoopEffect(int channel, std::string name);  // "" = stopped
    void Bgm(Music music) { loadbgm = std::move(music); }
    void Camera(std::string_view line);  // "[env" with " カメラ移動"
    void Event(std::string_view line);  // "[ev"
    void Event(std::string_view line, const TagOpens& opens, const TagKeys* keys = nullptr);
    void Colour(std::string_view line);  // "[ef "
    void Cutin(std::string_view line);  // "[cutin "
    void Icon(std::string_view line);  // "[icon "
    // Stage-name backgrounds and "[bg file=": the stage words and time words
    // in their search order.
    void Background(std::string_view line, const std::vector<std::string>& stageList,
                    const std::map<std::string, std::string>& stageDic, const std::vector<std::string>& timeList,
                    const std::map<std::string, std::string>& timeDic);
    // The same with the line's "[" places found already.
    void Background(std::string_view line, const TagOpens& opens, const std::vector<std::string>& stageList,
                    const std::map<std::string, std::string>& stageDic, const std::vector<std::string>& timeList,
                    const std::map<std::string, std::string>& timeDic);
    // The same with the stage names sorted once (`stages`, made of
    // stageList) and a list to work in.
    void Background(std::string_view line, const TagOpens& opens, const OpenNames& stages,
                    std::vector<uint32_t>& scratch, const std::vector<std::string>& stageList,
                    const std::map<std::string, std::string>& stageDic, const std::vector<std::string>& timeList,
                    const std::map<std::string, std::string>& timeDic);
    // Takes a character off the stage and resets its state.
    void Vanish(const std::string& name);
    // The same with the character's place in layerCharaDic (null: looked up, then kept).
    void Vanish(const std::string& name, bool*& on);
    // Puts a character on the stage (drawn last) or moves it in the drawing
    // order: front = last, back = first, absolute = that place.
    void Appear(const std::string& name, bool front, bool back, int absolute);
    void Appear(const std::string& name, bool front, bool back, int absolute, bool*& on);
    void MoveInOrder(const std::string& name, int place);
    // The layer words of a tag, in the order the stage applies them.
    void Layer(const std::string& name, bool front, bool back, int absolute);
    // A character on the stage changing dress or direction with an absolute place.
    void NewLookAt(const std::string& name, int absolute);

    // The first of the time words standing after a space in the line; null: none.
    static const std::string* TimeWord(std::string_view line, const std::vector<std::string>& timeList);
    // The background of the stage `name` at the time word `time` (null: none).
    void StageAt(const std::string& name, const std::string* time, const std::map<std::string, std::string>& stageDic,
                 const std::map<std::string, std::string>& timeDic);
    // The same with both looked up already: the stage's file (null: none in
    // the table) and the time word's suffix (null: no time word or none in it).
    void StageAt(const std::string* file, const std::string* timeSuffix);
    // The background of the stage `last` names (null: none), then a "[bg file=".
    void NamedBackground(std::string_view line, const TagOpens& opens, const std::string* last,
                         const std::map<std::string, std::string>& stageDic, const std::vector<std::string>& timeList,
                         const std::map<std::string, std::string>& timeDic);
};

// The tag words of a character line the record reads without the stage's
// tables: appear, vanish and window-face words, layer words and positions.
struct CharaWords {
    bool appear = false, vanish = false, windowFace = false;
    bool front = false, back = false;
    int absolute = -1;  // -1 = not given
    bool hasX = false, hasY = false;
    int x = 0, y = 0;
};
CharaWords ReadCharaWords(std::string_view line);
CharaWords ReadCharaWords(std::string_view line, const TagWords& words);

// The record of a character line without the stage's tables (no dresses,
// directions or face words): the stage display refines it with its own.
// `lookChanged`: the line gives the character a new dress or direction.
void RecordCharaLine(StageRecord& record, std::string_view line, int index, const std::vector<std::string>& charaList,
                     bool lookChanged = false);
// The same with the line's words read already.
void RecordCharaLine(StageRecord& record, std::string_view line, const TagWords& words, int index,
                     const std::vector<std::string>& charaList, bool lookChanged);
// The same with the words read into CharaWords already.
void RecordCharaLine(StageRecord& record, const CharaWords& w, int index, const std::vector<std::string>& charaList,
                     bool lookChanged);
// The same with the character's place in record.layerCharaDic, kept by the
// caller while record.layerClears stays (null: looked up; set once there is one).
void RecordCharaLine(StageRecord& record, const CharaWords& w, int index, const std::vector<std::string>& charaList,
                     bool lookChanged, bool*& on);

// " word " or " word]" in the line, without building a string.
bool HasTagWord(std::string_view line, std::string_view word);

}  // namespace story
