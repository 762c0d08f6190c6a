#pragma once
// Shows on its own image the sprite that another image shows, at the
// sprite's own size; copied again each time the component is enabled.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class SpriteCopy : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> copyImage;  // the image to copy from
    engine::Ref<engine::Image> image;  // its own, taken at creation

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Copy();
};
