#pragma once
// The parts of a character face. The stage writes only the face number
// (ChangeFace::face_range) and the cheek state (ChangeCheek::cheek_range);
// every part reads them itself each frame and swaps its picture. Eyes and
// mouth run their own frame numbers (blink, lip sync); eyebrows and chin
// follow them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/ui/Graphic.h"

namespace stage {

// The random source the blinks draw from, one draw per eye and frame; tests
// seed it or replace it.
struct FaceRandom {
    static double Next();  // uniform in [0, 1)
    static void Seed(uint32_t seed);
    static void SetSource(std::function<double()> source);  // null: back to the seeded one
};

// A sprite by name: the process-wide cache, else "FaceParts/" + name from the
// built-in store, cached under the name (also when missing).
engine::SpritePtr FacePartSprite(const std::string& name);

// The built-in atlas "Atlas/" + name, loaded once per name; null (logged once)
// when the store has none.
engine::SpriteAtlasPtr BuiltInFaceAtlas(const std::string& name);
// The atlas a face object's name gives: "a_b_c" -> a + "_" + b + "_" + c + "_Atlas";
// empty when the name does not have the pieces (exactly three, or at least three).
std::string AtlasNameOf(const std::string& objectName, bool exactlyThree);

class ChangeFace : public engine::MonoBehaviour {
public:
    enum class Type { Render = 0, BaseChild = 1 };
    Type type = Type::BaseChild;
    int face_range = 0;  // 0 and up select a face; -1 becomes 0 at the end of the frame
    int faceCount = 1;  // the length of the template's face list

    void LateUpdate() override;
    // Kept for callers of the face interface; the parts read the face
    // number themselves, so neither changes what is shown.
    void ChangeFaceType() {}
    void InitFaceObject() {}
};

// A part that keeps N frame sprites for the current face and shows the one its
// frame number picks.
template <int N>
class FaceFrames : public engine::MonoBehaviour {
public:
    using Frames = std::array<engine::SpritePtr, N>;
    using Names = std::vector<std::string>;  // N names; eyebrows may have none

    std::vector<Frames> spriteList;  // per face, used while nameList is empty
    std::vector<Names> nameList;  // per face
    engine::SpriteAtlasPtr spriteatlas;  // the template's; replaced in Awake as the part's kind says
    Frames frames{};
    int prev_facerange = -1;
    int prev_range = -1;

    void Awake() override;
    void Update() override;

    // The frame sprite `no` of the current face; null outside 0 .. N-1.
    engine::SpritePtr Ret(int no) const { return no >= 0 && no < N ? frames[static_cast<size_t>(no)] : nullptr; }
    // Puts the named sprites of face `no` into the shared sprite cache, one
    // name a frame; the form without a face does every face but the one
    // shown. Names only: no atlas is asked.
    engine::Routine PreLoadType(int no);
    engine::Routine PreLoadType();

protected:
    virtual int FrameNumber() const = 0;
    virtual int FirstShownFrame() const { return 0; }
    virtual void BeforeFaceStep() {}
    // Eyes, mouth and eyebrows of a rendered face take the atlas of the face
    // object's name; the chin keeps the template's.
    virtual bool AtlasFromObjectName() const { return true; }
    void ResolveAtlas();
    void CheckType();
    void SetType(int no);
    void Display();
    void Show(const engine::SpritePtr& sprite);

    ChangeFace* changeface_ = nullptr;
    engine::Image* image_ = nullptr;
    bool started_ = false;
};

class MoveEye : public FaceFrames<3> {
public:
    static constexpr double kBlinkChance = 0.005;  // per frame
    static constexpr float kBlinkStep = 0.05f;  // seconds per blink frame
    int eye_range = 0;
    bool ismove = false;

    int GetEyeRange() const { return eye_range; }
    void OnEnable() override;
    engine::Routine AutoMoveEye();
    engine::SpritePtr RetEye(int no) const { return Ret(no); }
    engine::Routine PreLoadEyeType(int no) { return PreLoadType(no); }
    engine::Routine PreLoadEyeType() { return PreLoadType(); }

protected:
    int FrameNumber() const override { return eye_range; }
    void BeforeFaceStep() override;
};

class MoveMouse : public FaceFrames<4> {
public:
    static constexpr float kMoveStep = 0.05f;  // seconds per mouth frame of AutoMoveMouse
    int mouse_range = 3;
    bool islipsync = false;
    bool ismove = false;  // set by whoever starts AutoMoveMouse
    std::string parentname;

    int GetMouseRange() const { return mouse_range; }
    void OnEnable() override;
    // The mouth's twin of the blink: 0, 1, 2, 1, 0, then back to rest (3).
    engine::Routine AutoMoveMouse();
    engine::SpritePtr RetMouse(int no) const { return Ret(no); }
    engine::Routine PreLoadMouseType(int no) { return PreLoadType(no); }
    engine::Routine PreLoadMouseType() { return PreLoadType(); }
    engine::Routine LipSyncStart(std::string voice);
    engine::Routine LipSync(std::vector<std::string> values, std::string voice);
    engine::Routine SyncFileLoadFailed();

protected:
    int FrameNumber() const override { return mouse_range; }
    int FirstShownFrame() const override { return 3; }
    void BeforeFaceStep() override;

private:
    bool named_ = false;
};

class ChangeEyebrow : public FaceFrames<3> {
public:
    MoveEye* moveeye = nullptr;  // set by the template

    engine::SpritePtr RetEyebrow(int no) const { return Ret(no); }
    engine::Routine PreLoadEyebrowType(int no) { return PreLoadType(no); }
    engine::Routine PreLoadEyebrowType() { return PreLoadType(); }

protected:
    int FrameNumber() const override { return moveeye ? moveeye->GetEyeRange() : prev_range; }
};

class ChangeChin : public FaceFrames<4> {
public:
    void Awake() override;
    engine::SpritePtr RetAgo(int no) const { return Ret(no); }
    engine::Routine PreLoadChinType(int no) { return PreLoadType(no); }
    engine::Routine PreLoadChinType() { return PreLoadType(); }

protected:
    int FrameNumber() const override { return mouse_ ? mouse_->GetMouseRange() : prev_range; }
    bool AtlasFromObjectName() const override { return false; }

private:
    MoveMouse* mouse_ = nullptr;
};

class ChangeCheek : public engine::MonoBehaviour {
public:
    bool base = false;  // a master following cheek_range
    bool copy = false;  // mirrors the master "cheek" of the third ancestor
    engine::SpritePtr cheek_00, cheek_01;
    int cheek_range = 0;
    int prev_range = -1;

    int GetCheekRange() const { return cheek_range; }
    // The picture of cheek state `no` (0 or 1); null for any other state.
    engine::SpritePtr RetCheek(int no) const { return no == 0 ? cheek_00 : no == 1 ? cheek_01 : nullptr; }

    void Update() override;
    void LateUpdate() override;

private:
    void FirstFrame();
    engine::Image* image_ = nullptr;
    ChangeCheek* master_ = nullptr;
    bool started_ = false;
};

// A picture that changes only with the face: one sprite per face, or one
// sprite name per face looked up by the preview mode.
class ChangeEXTRAParts : public engine::MonoBehaviour {
public:
    std::vector<engine::SpritePtr> parts;  // per face; null shows noneSprite
    std::vector<std::string> parts2;  // used while parts is empty; "" shows noneSprite
    engine::SpritePtr noneSprite;
    engine::Ref<engine::GameObject> parentObj;  // names the atlas; unset: the sixth ancestor
    std::string spriteAtlasFileName;  // an explicit atlas name
    engine::SpriteAtlasPtr spriteatlas;
    int prev_facerange = -1;

    void Awake() override;
    void Update() override;

private:
    engine::SpritePtr Named(const std::string& name) const;
    engine::SpritePtr BuiltIn(const std::string& name) const;
    ChangeFace* changeface_ = nullptr;
};

// The lip-sync values of a voice: comma-separated, one per 1/60 s.
std::vector<std::string> SplitLipSync(const std::string& text);
// Value i as a frame number; false for a value that is not an integer.
bool ParseLipSyncValue(const std::string& value, int& out);

}  // namespace stage
