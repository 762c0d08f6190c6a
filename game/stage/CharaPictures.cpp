/*
 * Finds character pictures and parts tables by trying the sources the current preview mode allows,
 * in a fixed order: server, local file, built-in content. Both lookups turn the mode into three
 * flags on each call, and a source that yields nothing hands over to the next. Local files go
 * through the same web request functions as the server, under a file address. The remaining
 * helpers supply a transparent picture and show or hide an image.
 */
#include "game/stage/CharaPictures.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/gfx/Texture.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetText.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/assets/WebPreViewScript.h"

namespace stage {

namespace {

engine::SpritePtr Fetch(const std::string& url, bool autoExtension) {
    return autoExtension ? GetTexture2DorSprite::SpriteFromWebRequestAutoExtention(url)
                         : GetTexture2DorSprite::SpriteFromWebRequest(url);
}

// An empty path stays empty, so callers can tell that there is no local file; with the prefix
// added it would look like a real address.
std::string LocalAddress(const std::string& path) { return path.empty() ? path : FileManager::URI + path; }

}  // namespace

PreviewSteps PreviewStepsOf(int mode) {
    switch (mode) {
        case WebPreViewScript::AllServer: return {true, false, false};
        case WebPreViewScript::ServerAndLocalAndBuildIn: return {true, true, true};
        case WebPreViewScript::LocalAndBuildIn: return {false, true, true};
        default: return {false, false, true};
    }
}

engine::SpritePtr EmptyPicture() {
    // Built on the first call and shared by all later ones, so a change to the returned sprite
    // would show wherever it is used.
    static const engine::SpritePtr empty = [] {
        engine::SpritePtr s = engine::Sprite::Create(std::make_shared<engine::Texture>(1, 1, engine::Color::clear()));
        s->name = "none";
        return s;
    }();
    return empty;
}

void ShowOrHide(engine::Image* image, engine::SpritePtr sprite) {
    if (!image) return;
    // Must come before the move below, which leaves sprite null.
    image->set_enabled(sprite != nullptr);
    image->sprite = std::move(sprite);
}

engine::SpritePtr CharaPicture(const std::string& name, bool autoExtension,
                               const std::function<engine::SpritePtr()>& builtIn) {
    const PreviewSteps steps = PreviewStepsOf(WebPreViewScript::preViewMode);
    if (steps.server)
        if (auto sprite = Fetch(WebPreViewScript::preViewFileURL + WebPreViewScript::preViewFileDir_CharaImage + name,
                                autoExtension))
            return sprite;
    if (steps.local) {
        const std::string address = LocalAddress(FileManager::Instance()->CharaFilePath(name));
        if (!address.empty())
            if (auto sprite = Fetch(address, autoExtension)) return sprite;
    }
    // The callback may be empty, and calling an empty std::function throws, so it is tested first.
    if (steps.builtIn && builtIn) return builtIn();
    return nullptr;
}

std::optional<PartsTableSource> PartsTableText(const std::string& stem) {
    const PreviewSteps steps = PreviewStepsOf(WebPreViewScript::preViewMode);
    const std::string file = stem + ".csv";
    if (steps.server) {
        const std::string url = WebPreViewScript::preViewFileURL + WebPreViewScript::preViewFileDir_CharaCSV + file;
        // The address is kept with the text, so a log line can name the source that answered.
        if (auto text = GetText::TextFromWebRequest(url)) return PartsTableSource{std::move(*text), url};
    }
    if (steps.local) {
        const std::string address = LocalAddress(FileManager::Instance()->CharaCSVFilePath(file));
        if (!address.empty())
            if (auto text = GetText::TextFromWebRequest(address)) return PartsTableSource{std::move(*text), address};
    }
    // The built-in name carries no ".csv", unlike the other two sources.
    if (steps.builtIn)
        if (auto text = engine::Resources::LoadText("characsv/" + stem))
            return PartsTableSource{std::move(*text), "characsv/" + stem};
    return std::nullopt;
}

}  // namespace stage
