#pragma once
// Where character art comes from in the preview modes (WebPreViewScript):
// body pictures, per-face layer pictures and the parts tables of the common
// bodies. A player's build (BuildIn) reads only the built-in store.
#include <functional>
#include <optional>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

namespace stage {

// The sources a preview mode tries, in the order server, local development
// folder, built-in content. Any mode value but the first three is BuildIn.
struct PreviewSteps {
    bool server = false;
    bool local = false;
    bool builtIn = true;
};
PreviewSteps PreviewStepsOf(int mode);

// A fully transparent picture, for layers that show nothing.
engine::SpritePtr EmptyPicture();
// Shows sprite on image; without one the image is switched off instead of
// drawing a plain rectangle.
void ShowOrHide(engine::Image* image, engine::SpritePtr sprite);

// Body and layer pictures by name: the server at preViewFileURL +
// preViewFileDir_CharaImage + name, the local file FileManager::URI +
// CharaFilePath(name), then builtIn(), as the current mode allows. With
// autoExtension a name without extension is tried as .png, .jpg, .jpeg.
// Null when every allowed source fails.
engine::SpritePtr CharaPicture(const std::string& name, bool autoExtension,
                               const std::function<engine::SpritePtr()>& builtIn);

// A parts table's text and where it was read, for log lines.
struct PartsTableSource {
    std::string text;
    std::string where;
};
// stem + ".csv" on the server (preViewFileDir_CharaCSV) and in the local
// folder, then the built-in text "characsv/" + stem, as the mode allows.
std::optional<PartsTableSource> PartsTableText(const std::string& stem);

}  // namespace stage
