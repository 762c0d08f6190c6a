#pragma once
// Keeps a text's rectangle as tall as its text, every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class TextAdjustSizeScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> text;  // the text on the same object

    // Width kept, preferred height taken.
    void AdjustHeight();
    // Preferred width and height taken.
    void AdjustSize();

protected:
    void Awake() override;
    void Update() override { AdjustHeight(); }
};
