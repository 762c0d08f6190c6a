#pragma once
// Rendered faces: the face object's child "Camera" carries a
// CharacterRenderer that draws the face object (its top's rectangle) into its
// own texture, and the body's "base/face" carries a charatest that shows that
// texture on a raw image. The texture is drawn again only when something it
// shows changed (a sprite, a colour, a placement, an object switched on or
// off), before the canvases are drawn.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/RenderTexture.h"

namespace stage {

class CharacterRenderer : public engine::MonoBehaviour {
public:
    static constexpr int kDefaultSize = 200;
    int RenderTextureWidth = kDefaultSize;  // set before the component wakes
    int RenderTextureHeight = kDefaultSize;

    engine::RenderTexturePtr GetRenderTexture() const { return rt; }
    // Times this face was drawn into its texture.
    int renderCount() const { return renderCount_; }
    // Draws every live rendered face whose picture changed; the frame's render step calls it.
    static void RenderChanged();
    // Faces drawn into their textures since the start of the process.
    static inline long totalRenders = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RenderIfChanged();
    engine::RenderTexturePtr rt;
    uint64_t signature_ = 0;
    bool drawn_ = false;
    int renderCount_ = 0;
};

class charatest : public engine::MonoBehaviour {
public:
    // Shows the texture of the CharacterRenderer on obj's child "Camera" on
    // this object's raw image, sized to the texture. A face object without
    // one changes nothing.
    void SetRawImage(engine::GameObject* obj);
};

// Carried by every body on the stage. The tint of the speaking character is
// switched off for the whole run, so it takes no per-frame step at all.
class TalkCharaColorChange : public engine::MonoBehaviour {
public:
    static inline bool ChangeOff = true;
};

}  // namespace stage
