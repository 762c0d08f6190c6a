#pragma once
// Bust-up composition: a character on the story stage is a body object and,
// for designated characters, a separate face object, both copies of object
// templates "chara/" + file stem (CharaTemplates.h). This decides a
// character's kind from its body file, finds the body and face files of its
// current look, makes or reuses the two objects, names them ("chara" + i and
// "chara" + i + "_face"), parents them, puts the body in draw order, writes
// the face and cheek numbers and dresses common bodies from their parts
// table. The composed body is left at group alpha 0: the caller fades it in.
//
// Nothing here writes the slots (CharaSlots::CharaObjects and
// CharaFaceObjects): the appear routine and the cross-fade do when they end.
// CharaCaches::BodyObjDic and FaceObjDic keep the templates a composition
// used, never the objects it made: a made object may be destroyed by the next
// vanish, and a template must outlive it.
//
// Usage from a routine of the stage (display is the StageDisplay):
//   BustUp& b = display.bustup;
//   auto [body, face] = b.BustUpShowCompose(i, x, y, face, cheek, false, 0, false, false);
//   if (!body) { /* nothing composed; the slot stays empty */ }
//   // fade body's group in, then slots.CharaObjects[i] = body; CharaFaceObjects[i] = face;
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace stage {

class StageDisplay;
class ChangeFace;
class ChangeCheek;

// The kind of a character, from the stem of its body file.
enum class CharaPrefabType : int {
    Designated = 0,  // a body and a separate face object
    DesignatedTypeB = 1,  // never assigned
    CommonTypeA = 2,  // "common_typeA": body only, face inside it, "kao" layer from a parts table
    CommonTypeB = 3,  // "common_typeB": body only, five layers from a parts table
    CommonTypeC = 4,  // "common_typeC" .. "common_typeE": recognised, compose nothing
    CommonTypeD = 5,
    CommonTypeE = 6,
};

// The kind the stem of imagefile names (exact, case-sensitive); Designated for any other.
CharaPrefabType CharaPrefabTypeOf(std::string_view imagefile);
// The kinds that make a body (Designated, CommonTypeA, CommonTypeB).
bool ComposesBody(CharaPrefabType kind);
// A body or face file that names an object template (extension ".prefab", any case).
bool IsTemplateFile(std::string_view file);
// The face file of a look: faceFile when given and not "", else the body
// file's stem + "_face" + its extension.
std::string CompleteFaceFileName(const std::string& bodyFile, const std::optional<std::string>& faceFile);

// Face lookups shared with the stand-alone picture. The child kind carries
// ChangeFace on its own top and its cheek on the child "cheek"; the rendered
// kind has them at "Canvas/chara/base/face" and "Canvas/chara/base/cheek".
ChangeFace* OwnChangeFace(engine::GameObject* faceObj);  // on the top only
ChangeFace* FaceRootOf(engine::GameObject* faceObj);  // own top, else the rendered kind's
ChangeCheek* CheekOf(engine::GameObject* faceObj);
// face >= 0 and cheek >= 0 are written; negative numbers leave the template's.
void SetFaceNumbers(engine::GameObject* faceObj, int face, int cheek);
// A rendered face (no ChangeFace on its top) shown by the charatest at the body's "base/face".
void ShowRenderedFace(engine::GameObject* body, engine::GameObject* faceObj);
// The body's "base" (null when the template has none).
engine::RectTransform* BodyBase(engine::GameObject* body);
// The group alpha at the body's top (made when the template has none).
void SetBodyAlpha(engine::GameObject* body, float alpha);

// The story scene's character layers. _CharaLayer sits just above the
// background, _windowCharaLayer in the face window beside the message window; _CharaRenderer is a
// scene root outside every canvas, so rendered faces there are seen only
// through their texture; _CharaLayer_PreLoad holds parked copies.
struct CharaLayers {
    engine::Ref<engine::GameObject> _CharaLayer, _windowCharaLayer, _CharaRenderer, _CharaLayer_PreLoad;
    // Finds or makes the four in the current story scene; false without one.
    bool Attach();
    bool live() const;
};

class BustUp {
public:
    using StateDic = std::map<std::string, std::vector<std::string>>;
    using Objects = std::array<engine::GameObject*, 2>;  // {body, face object}

    explicit BustUp(StageDisplay& stage) : stage_(stage) {}

    // One kind per character of ADVManager::CharaList, all Designated when the tables are read.
    std::vector<CharaPrefabType> CharaPrefabTypeList;
    void Resize(size_t characters);
    CharaPrefabType KindOf(int i) const;

    // The character layers of the current story scene (attached on first use).
    CharaLayers& layers();

    // Sets CharaPrefabTypeList[index] from the stem of imagefile.
    void CheckAndSetCharaPrefabTypeList(int index, const std::string& imagefile);
    // Body / face file of character i's current look (name + dress + direction
    // of its state record), or none when the table has no such look. The
    // second forms read the record from _CharaStateDic (the pre-load's look-ahead).
    std::optional<std::string> GetBustUpFileName(int i) const;
    std::optional<std::string> GetBustUpFileName(int i, const StateDic& _CharaStateDic) const;
    std::optional<std::string> GetBustUpFaceFileName(int i) const;
    std::optional<std::string> GetBustUpFaceFileName(int i, const StateDic& _CharaStateDic) const;

    // The body for slot i: the first parked copy of the pool unless preload
    // asks for a new one; the slot's old body is destroyed unless ischangediff,
    // and its place in the draw order goes to the new body. Named "chara" + i,
    // under _windowCharaLayer for the window face else _CharaLayer, at
    // (trunc startposx, trunc startposy), active, with a TalkCharaColorChange.
    // Null when there is neither a parked copy nor a template.
    engine::GameObject* GetAndInstantiateBustUpObject(int i, float startposx, float startposy,
                                                      const engine::Template* prefab, bool preload, bool ischangediff);
    // The face object for slot i: a parked copy stays under its parent, a new
    // one goes under _CharaRenderer; named "chara" + i + "_face", active.
    engine::GameObject* GetAndInstantiateFaceObject(int i, const engine::Template* prefab, bool preload,
                                                    bool ischangediff);
    // Composes character no: {body, face object}, the face null for the common
    // kinds; {null, face} when no body could be made. The body is at group alpha 0.
    Objects BustUpShowCreateObjectFunc(int no, float startposx, float startposy, int face, int cheek, bool islayer,
                                       int layer, bool frontlayer, bool backlayer, const engine::Template* bodyPrefab,
                                       const engine::Template* facePrefab, bool ischangediff);
    // Draw order among siblings: frontlayer last, then backlayer first, then
    // islayer to index layer; later steps win.
    static void SetBustUpLayer(engine::GameObject* obj, bool islayer, int layer, bool frontlayer, bool backlayer);
    // face_range of the ChangeFace at obj's "base/face" (a common body's face).
    static void SetFaceType(engine::GameObject* obj, int face);

    // The templates an appearing character i needs. Outside skip mode the ones
    // the pre-load stored in BodyObjDic / FaceObjDic (a missing entry is logged
    // "no contains key:" + name); in skip mode they come from the look's files
    // through the caches, loading and caching what is missing. compose is
    // false when nothing may be composed (no template, a body file that is not
    // a template file, a kind that makes nothing).
    struct Templates {
        const engine::Template* body = nullptr;
        const engine::Template* face = nullptr;
        bool compose = false;
    };
    Templates GetBustUpTemplates(int i);
    // The appear routine's composition: templates, composition with
    // ischangediff false, and a child-kind face joined into the body's "base".
    Objects BustUpShowCompose(int i, float startposx, float startposy, int face, int cheek, bool islayer, int layer,
                              bool frontlayer, bool backlayer);

    // The parts tables of common bodies: "common_typeA_" (or B) + name + "_" +
    // dress + "_" + direction, from the preview mode's sources.
    std::string PartsTableStem(CharaPrefabType kind, int i) const;
    // The same for the look `looks` gives the character.
    std::string PartsTableStem(CharaPrefabType kind, int i, const StateDic& looks) const;
    // The resource of the body picture that table names for that look; none without a usable table.
    std::optional<std::string> CommonBodyPicture(CharaPrefabType kind, int i, const StateDic& looks) const;
    void ApplyCommonTypeATable(engine::GameObject* body, const std::string& stem) const;
    void ApplyCommonTypeBTable(engine::GameObject* body, const std::string& stem) const;

private:
    const std::string* NameOf(int i) const;
    std::optional<std::string> LookFile(int i, const StateDic& states, bool face) const;
    StageDisplay& stage_;
    CharaLayers layers_;
};

// A designated body's picture in the preview modes: the picture named like
// the template's from the preview server or the local folder. BuildIn (and
// any unknown mode) leaves it as it is.
void ApplyPreviewBodyPicture(engine::GameObject* body);

// The parts-table rows: lines end at "\n", "\r\n" or "\r"; fields at ",".
std::vector<std::vector<std::string>> ReadPartsTable(std::string_view text);

}  // namespace stage
