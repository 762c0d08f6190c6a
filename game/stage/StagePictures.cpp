#include "game/stage/StagePictures.h"

#include <vector>

#include "engine/core/Files.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/CharaPictures.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

using Lookup = engine::SpritePtr (*)(const std::string&);
using LocalPath = std::string (FileManager::*)(const std::string&);

engine::SpritePtr ArchiveThenBuiltIn(Lookup archive, const std::string& folder, const std::string& name) {
    const std::string stem = engine::Files::Stem(name);
    if (stem.empty()) return nullptr;
    if (auto sprite = archive(stem)) return sprite;
    return engine::LoadSpriteResource(folder + stem);
}

engine::SpritePtr BuiltInBackground(const std::string& withTime, const std::string& plain) {
    const std::string a = engine::Files::Stem(withTime), b = engine::Files::Stem(plain);
    for (const std::string* stem : {&a, &b})
        if (!stem->empty())
            if (auto sprite = MyAssetBundleManager::GetAssetBundleBG(*stem)) return sprite;
    for (const std::string* stem : {&a, &b})
        if (!stem->empty())
            if (auto sprite = engine::LoadSpriteResource("bg/" + *stem)) return sprite;
    return nullptr;
}

// The preview steps of one picture kind for its names in order: the server
// for every name, then the local development folder for every name, as the
// mode allows. Null when the mode has none or none found it.
engine::TexturePtr PreviewTexture(const std::vector<std::string>& names, const std::string& folder, LocalPath local) {
    const PreviewSteps steps = PreviewStepsOf(WebPreViewScript::preViewMode);
    if (steps.server)
        for (const std::string& name : names)
            if (auto texture = GetTexture2DorSprite::Texture2DFromWebRequestAutoExtention(
                    WebPreViewScript::preViewFileURL + folder + name))
                return texture;
    if (steps.local)
        for (const std::string& name : names) {
            const std::string path = (FileManager::Instance()->*local)(name);
            if (path.empty()) continue;
            if (auto texture = GetTexture2DorSprite::Texture2DFromWebRequest(std::string(FileManager::URI) + path))
                return texture;
        }
    return nullptr;
}

bool BuiltInAllowed() { return PreviewStepsOf(WebPreViewScript::preViewMode).builtIn; }

engine::SpritePtr Shown(const Texture2D_Sprite& found) {
    return found.texture ? GetTexture2DorSprite::SpriteFromTexture2D(found.texture) : found.sprite;
}

// CGs and cut-ins share the archive, the preview folder and the development
// folder; only the built-in folder differs.
Texture2D_Sprite CGKind(const std::string& filename, const std::string& builtInFolder) {
    Texture2D_Sprite result;
    result.texture = PreviewTexture({filename}, WebPreViewScript::preViewFileDir_CG, &FileManager::CGFilePath);
    if (!result.texture && BuiltInAllowed())
        result.sprite = ArchiveThenBuiltIn(&MyAssetBundleManager::GetAssetBundleCG, builtInFolder, filename);
    return result;
}

bool PreviewFirst() {
    const int mode = WebPreViewScript::preViewMode;
    return mode == WebPreViewScript::AllServer || mode == WebPreViewScript::ServerAndLocalAndBuildIn ||
           mode == WebPreViewScript::LocalAndBuildIn;
}

// The source ArchiveThenBuiltIn would take.
void ArchiveThenBuiltInAhead(const std::string& folder, const std::string& name) {
    const std::string stem = engine::Files::Stem(name);
    if (stem.empty() || PreviewFirst()) return;
    if (!MyAssetBundleManager::DecodeAheadCG(stem)) engine::DecodeResourceAhead(folder + stem);
}

}  // namespace

bool HidesPicture(const std::string& line) {
    return story::Contains(line, " hide") || story::Contains(line, " delete");
}

std::string PictureTagFile(const std::string& line) {
    if (auto v = story::Attribute(line, "file")) return *v;
    if (auto v = story::Attribute(line, "storage")) return *v;
    return {};
}

void DecodeBackgroundAhead(const std::string& withTime, const std::string& plain) {
    if (PreviewFirst()) return;
    const std::string a = engine::Files::Stem(withTime), b = engine::Files::Stem(plain);
    for (const std::string* stem : {&a, &b})
        if (!stem->empty() && MyAssetBundleManager::DecodeAheadBG(*stem)) return;
    for (const std::string* stem : {&a, &b})
        if (!stem->empty() && engine::DecodeResourceAhead("bg/" + *stem)) return;
}

void DecodeCGAhead(const std::string& name) { ArchiveThenBuiltInAhead("cg/", name); }

void DecodeCutinAhead(const std::string& name) { ArchiveThenBuiltInAhead("cutin/", name); }

Texture2D_Sprite GetTexture2D_Sprite_BG(const std::string& filename, const std::string& filename_whithout_stagetime) {
    Texture2D_Sprite result;
    result.texture = PreviewTexture({filename, filename_whithout_stagetime}, WebPreViewScript::preViewFileDir_BG,
                                    &FileManager::BGFilePath);
    if (!result.texture && BuiltInAllowed()) result.sprite = BuiltInBackground(filename, filename_whithout_stagetime);
    return result;
}

Texture2D_Sprite GetTexture2D_Sprite_CG(const std::string& filename) { return CGKind(filename, "cg/"); }

Texture2D_Sprite GetTexture2D_Sprite_Cutin(const std::string& filename) { return CGKind(filename, "cutin/"); }

namespace {

// A skip shows no more than the stage holds: the full-screen pictures no
// layer shows any longer (the big ones go first) are let go down to a share
// of the budget kept for visible play's look-ahead. The share left keeps the
// cast's small pictures, which a skip asks for again and again.
constexpr size_t kSkipShare = 2;

void LetGoOfUnshownWhileSkipping() {
    if (ADVManagerStatics::skip) engine::PictureCache::LetGoDownTo(engine::PictureCache::Budget() / kSkipShare);
}

}  // namespace

// The stage's full-screen pictures are decoded once drawn: skipping
// replaces most of them before they are ever shown.
engine::SpritePtr BackgroundPicture(const std::string& withTime, const std::string& plain) {
    LetGoOfUnshownWhileSkipping();
    engine::PictureCache::DecodeWhenDrawn later;
    return Shown(GetTexture2D_Sprite_BG(withTime, plain));
}

engine::SpritePtr CGPicture(const std::string& name) {
    LetGoOfUnshownWhileSkipping();
    engine::PictureCache::DecodeWhenDrawn later;
    return Shown(GetTexture2D_Sprite_CG(name));
}

engine::SpritePtr CutinPicture(const std::string& name) {
    LetGoOfUnshownWhileSkipping();
    engine::PictureCache::DecodeWhenDrawn later;
    return Shown(GetTexture2D_Sprite_Cutin(name));
}

}  // namespace stage
