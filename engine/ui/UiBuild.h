#pragma once
// Small builders for widget trees made in code. Two placements recur: a
// child centred at pos on the default centred anchors (Rect), and a child
// pinned to its parent's top-left corner (Place, Box, LabelAt).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::UiBuild {

// A child of parent whose centre sits at pos from the parent's centre.
GameObject* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size);
// Anchors at the parent's top-left corner: pos is the offset of the
// object's top-left corner (y down is negative).
RectTransform* Place(GameObject* go, Vector2 pos, Vector2 size);

Image* AddImage(GameObject* go, Color color, bool raycastTarget = true);
// Texts never take taps, so a text over a button leaves the tap to it.
Text* AddText(GameObject* go, int fontSize, Color color, TextAnchor align, const std::string& text = {});

// A coloured image child placed from the parent's top-left corner.
Image* Box(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, Color color);
// A text child that fills its parent.
Text* Label(RectTransform* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            TextAnchor align = TextAnchor::MiddleLeft);
// A text child placed from the parent's top-left corner.
Text* LabelAt(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& text,
              int fontSize, Color color, TextAnchor align = TextAnchor::MiddleLeft);
// Makes the image's object a button with a centred caption in a child
// "Text" that fills it.
Button* AddLabelledButton(Image* face, const std::string& caption, int fontSize, Color textColor);

// A canvas scaled with the screen from its reference size.
CanvasScaler* AddScaledCanvas(GameObject* go, Vector2 referenceResolution, float matchWidthOrHeight,
                              int sortingOrder = 0);

}  // namespace engine::UiBuild
