/*
 * Recognises a colour given in place of a picture file and reads its values. The test only looks
 * for three words anywhere, while the reader splits at commas and goes by position without
 * checking the labels. Missing or unreadable values fall back to black or to no size.
 */
#include "game/stage/ColourForm.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/stage/Split.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryWidgets.h"

namespace stage {

bool IsColourForm(const std::string& value) {
    return value.find("color") != std::string::npos && value.find("width") != std::string::npos &&
           value.find("height") != std::string::npos;
}

ColourForm ReadColourForm(const std::string& value) {
    const std::vector<std::string> items = Split(value, ',');
    ColourForm form;
    form.colour = engine::Color(0, 0, 0, 1);
    if (items.size() > 1) {
        // "0xff8800" becomes "#ff8800" before the HTML colour parser sees it.
        form.html = story::ReplaceAll(items[1], "0x", "#");
        if (auto c = story::ParseHtmlColor(form.html))
            form.colour = story::ToEngineColor(*c);
        else
            engine::Log::Warning("stage: colour \"" + form.html + "\" is not readable; black is used");
    }
    std::optional<int> w = items.size() > 3 ? story::ParseInt(items[3]) : std::nullopt;
    std::optional<int> h = items.size() > 5 ? story::ParseInt(items[5]) : std::nullopt;
    // Both numbers must be there and not negative, or neither is used; 0 is accepted.
    if (w && h && *w >= 0 && *h >= 0) {
        form.width = *w;
        form.height = *h;
        form.sized = true;
    } else {
        engine::Log::Warning("stage: colour form \"" + value + "\" has no width and height; the layer keeps its size");
    }
    return form;
}

}  // namespace stage
