#pragma once
// Small helpers the screens share: transform and rectangle-transform setters,
// the descendants of an object, the full-width converter, the layout chosen
// by the screen's aspect ratio, the parallelogram skew of an interface quad,
// timed showing and hiding of objects and a sprite flip-book.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

// Set replaces the named components and keeps the others; Add adds to them.
// The local x and y of a rectangle transform are its anchored position.
class TransformExtension {
public:
    // World position: the pivot's point on the root canvas (z as the local z,
    // the interface has no world depth).
    static void SetPosition(engine::RectTransform* t, float x, float y, float z);
    static void AddPosition(engine::RectTransform* t, float x, float y, float z);
    static void SetLocalPosition(engine::RectTransform* t, float x, float y, float z);
    static void SetLocalPositionX(engine::RectTransform* t, float x);
    static void SetLocalPositionY(engine::RectTransform* t, float y);
    static void SetLocalPositionZ(engine::RectTransform* t, float z);
    static void AddLocalPosition(engine::RectTransform* t, float x, float y, float z);
    static void AddLocalPositionX(engine::RectTransform* t, float x);
    static void AddLocalPositionY(engine::RectTransform* t, float y);
    static void SetLocalScale(engine::RectTransform* t, float x, float y, float z);
    static void SetLocalScaleX(engine::RectTransform* t, float x);
    static void SetLocalScaleY(engine::RectTransform* t, float y);
    static void AddLocalScale(engine::RectTransform* t, float x, float y, float z);
    static void SetLocalEulerAnglesZ(engine::RectTransform* t, float z);
    // World angles: the interface turns about z only, so x and y have no
    // effect; z is the sum of the object's and its ancestors' turns.
    static void SetEulerAngles(engine::RectTransform* t, float x, float y, float z);
    static void AddEulerAngles(engine::RectTransform* t, float x, float y, float z);

private:
    static inline engine::Vector3 vector3;
};

class RectTransformExtension {
public:
    static void SetAnchoredPosition(engine::RectTransform* t, float x, float y);
    static void SetAnchoredPositionX(engine::RectTransform* t, float x);
    static void SetAnchoredPositionY(engine::RectTransform* t, float y);
    static void AddAnchoredPosition(engine::RectTransform* t, float x, float y);
    static void AddPositionX(engine::RectTransform* t, float x);
    static void AddPositionY(engine::RectTransform* t, float y);

private:
    static inline engine::Vector2 vector2;
};

class GetAllChildren {
public:
    // Every descendant, depth first, children in their order; not obj itself.
    static std::vector<engine::GameObject*> GetAll(engine::GameObject* obj);
    static void GetChildren(engine::GameObject* obj, std::vector<engine::GameObject*>& list);
};

class StringWidthConverter {
public:
    static constexpr int ConvertionConstant = 65248;  // 0xFEE0
    // Adds 0xFEE0 to every UTF-16 unit (wrapping at 16 bits): "12" -> full-width digits.
    static std::string ConvertToFullWidth(const std::string& text);
};

// Shows the layout that fits the screen's aspect ratio, once when created.
class ChangeUICheckDisplay : public engine::MonoBehaviour {
public:
    enum class Layout { UI43, UI32, UI169 };
    engine::Ref<engine::GameObject> UI43, UI32, UI169;

    // The longer side over the shorter, in single precision, compared in double.
    static Layout Choose(int width, int height);

protected:
    void Awake() override;
};

// The skew of one interface quad (six vertices: bottom-left, top-left,
// top-right, top-right, bottom-right, bottom-left); only x changes.
// A mesh effect: the graphic on its object is drawn skewed.
class ChangeUIToParallelogram : public engine::BaseMeshEffect {
public:
    bool isLeft = false;
    int angle = 30;
    void ModifyVertices(std::vector<engine::Vector2>& vertices) const;
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};

// Shows its objects one by one after their delays in frames.
class ObjectActive : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> obj;
    std::vector<int> delayframe;
    bool zeroFrameNoUpdate = false;
    bool endDisable = false;
    int frame = 0;
    bool canUpdate = true;
    bool GetCanUpDate() const { return canUpdate; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override { obj.clear(); }
};

// Hides its objects one by one after their delays in frames.
class ObjectInactive : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> obj;
    std::vector<int> delayframe;
    int frame = 0;
    bool canUpdate = true;

protected:
    void OnEnable() override;
    void Update() override;
};

// Shows or hides its objects with its own enabling.
class InterlockEnableAndDisable : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> obj;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Sprite i stays for animTimeFrame[i] frames, in a loop.
class AutoSpriteChengeAnimation : public engine::MonoBehaviour {
public:
    std::vector<engine::SpritePtr> anim;
    std::vector<int> animTimeFrame;
    int animIndex = 0;
    int framecount = 0;
    engine::Ref<engine::Image> image;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
};
