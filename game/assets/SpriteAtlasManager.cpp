/*
 * Loads sprite atlases into statics and, as a component, puts a named sprite from them on the
 * Image beside it. An atlas is built from a JSON description that names one texture and the rects
 * in it, taken from an archive or the built-in resources. The cache routines raise processingCount
 * before they wait and lower it as they finish; isDone turns true at zero. SetSprite, run by Awake
 * and OnEnable, reads whatever atlases are loaded by then and, for the UI type, falls back to the
 * atlas shipped with the app and the banner archive.
 */
#include "game/assets/SpriteAtlasManager.h"

#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/AssetBundleCreateRequest.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/Config.h"

using engine::Log;
using engine::NextFrame;
using engine::Routine;
using engine::SpriteAtlasPtr;
using engine::SpritePtr;

// Each name serves as key in spriteAtlasDic and, by its stem, as asset name in the archive. The
// length of this array is also what the ADVBT loads add to processingCount.
const std::array<std::string, 10> SpriteAtlasManager::files = {
    "aabBT_01b00_FR_SpriteAtlas", "aabBT_02b00_FR_SpriteAtlas", "aabBT_03b00_FR_SpriteAtlas",
    "aabBT_04b00_FR_SpriteAtlas", "aabBT_05b00_FR_SpriteAtlas", "aabBT_06b00_FR_SpriteAtlas",
    "aabBT_07b00_FR_SpriteAtlas", "aabBT_08b00_FR_SpriteAtlas", "aabBT_09b00_FR_SpriteAtlas",
    "aabBT_10b00_FR_SpriteAtlas"};

namespace {

constexpr const char* kNoAtlas = "spriteAtlas = null : ";
constexpr const char* kNoSprite = "sprite = null : ";

SpritePtr From(const SpriteAtlasPtr& atlas, const std::string& name) {
    return atlas ? atlas->GetSprite(name) : nullptr;
}

// The n numbers of s[key]; nullopt when absent or not n numbers.
template <size_t N>
std::optional<std::array<float, N>> Numbers(const nlohmann::json& s, const char* key) {
    // contains has to come first: reading a missing key of a const json object is undefined.
    if (!s.contains(key) || !s[key].is_array() || s[key].size() != N) return std::nullopt;
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!s[key][i].is_number()) return std::nullopt;
        out[i] = s[key][i].get<float>();
    }
    return out;
}

// A packer that cut a sprite's clear border off gives the whole picture's
// "size" and the "offset" of rect's bottom-left corner in it; without them
// (older descriptions) the rect is the whole picture.
engine::SpriteBorder PaddingOf(const nlohmann::json& s, const engine::Rect& rect, const std::string& atlas) {
    const auto offset = Numbers<2>(s, "offset");
    const auto size = Numbers<2>(s, "size");
    if (!offset && !size) return {};
    // The order is left, bottom, right, top. With offset (4, 6), size (100, 80) and a rect of 90
    // by 70, right is 100-4-90 = 6 and top is 80-6-70 = 4. When only one of the two is usable, the
    // -1 sends the sprite into the warning below.
    const engine::SpriteBorder padding = offset && size ? engine::SpriteBorder{(*offset)[0], (*offset)[1],
                                                                               (*size)[0] - (*offset)[0] - rect.width,
                                                                               (*size)[1] - (*offset)[1] - rect.height}
                                                        : engine::SpriteBorder{-1, 0, 0, 0};
    if (padding.left < 0 || padding.bottom < 0 || padding.right < 0 || padding.top < 0) {
        Log::Warning("SpriteAtlasManager: " + atlas + ": sprite " + s["name"].get<std::string>() +
                     " has an offset or size its rect does not fit; drawn as its rect");
        return {};
    }
    return padding;
}

// Builds an atlas from its description; textureOf turns the texture name
// into a texture.
template <class TextureOf>
SpriteAtlasPtr FromDescription(const std::string& text, const std::string& name, TextureOf textureOf) {
    // With false for exceptions, broken text comes back as a discarded value, which the next test
    // catches.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_array()) {
        Log::Error("SpriteAtlasManager: " + name + " is not a sprite atlas");
        return nullptr;
    }
    engine::TexturePtr texture = textureOf(doc["texture"].get<std::string>());
    if (!texture) {
        Log::Error("SpriteAtlasManager: texture of " + name + " is missing or damaged");
        return nullptr;
    }
    std::vector<engine::NamedRect> rects;
    for (const auto& s : doc["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
        engine::NamedRect r;
        r.name = s["name"].get<std::string>();
        // The whole texture is the rect when the entry has no array of four elements; an array of
        // four that are not all numbers drops the sprite instead.
        r.rect = engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        if (s.contains("rect") && s["rect"].is_array() && s["rect"].size() == 4) {
            const auto v = Numbers<4>(s, "rect");
            if (!v) continue;
            r.rect = engine::Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
        }
        r.padding = PaddingOf(s, r.rect, name);
        rects.push_back(r);
    }
    return engine::SpriteAtlas::FromRects(name, texture, rects);
}

}  // namespace

// --- atlas assets ----------------------------------------------------------------

SpriteAtlasPtr SpriteAtlasManager::LoadAtlas(engine::AssetBundle& bundle, const std::string& name) {
    // A missing asset gives null without a log line, while a description that is there but
    // unusable is logged in FromDescription.
    if (!bundle.Contains(name)) return nullptr;
    auto text = bundle.LoadText(name);
    if (!text) return nullptr;
    return FromDescription(*text, name, [&bundle](const std::string& texture) -> engine::TexturePtr {
        return bundle.Contains(texture) ? engine::LoadTexture(bundle, texture) : nullptr;
    });
}

namespace {

// A built-in description's texture lies in its folder.
std::string BuiltInTexturePath(const std::string& description, const std::string& texture) {
    // For a description at "atlas/main" and a texture "sheet" this gives "atlas/sheet"; the test
    // keeps a path without folder from starting with a slash.
    const std::string folder = engine::Files::Parent(description);
    return folder.empty() ? texture : folder + "/" + texture;
}

}  // namespace

SpriteAtlasPtr SpriteAtlasManager::LoadAtlasResource(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) return nullptr;
    return FromDescription(*text, engine::Files::Stem(path), [&path](const std::string& texture) {
        return engine::LoadTextureResource(BuiltInTexturePath(path, texture));
    });
}

std::optional<std::string> SpriteAtlasManager::TexturePathOf(const std::string& path) {
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    const auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string()) return std::nullopt;
    return BuiltInTexturePath(path, doc["texture"].get<std::string>());
}

// --- cache routines -------------------------------------------------------------------

void SpriteAtlasManager::Finished(int count) {
    // processingCount is shared by routines that overlap: with a UI load (1) and an ADVBT load
    // (10) under way it stands at 11, and isDone stays false until both have taken off their
    // share.
    processingCount -= count;
    if (processingCount <= 0) {
        processingCount = 0;
        isDone = true;
    }
}

Routine SpriteAtlasManager::SpriteAtlasCache() {
    isDone = false;
    processingCount += 1;
    const std::string plain = std::string(kUIAtlasArchive) + Config::GetLanguage();
    const std::string enciphered = Encrypt_Decrypt::EncryptionString(plain);
    FileManager* fm = FileManager::Instance();
    std::string path;
    if (fm->FileExists(plain))
        path = fm->FilePath(plain);
    else if (fm->FileExists(enciphered))
        path = fm->FilePath(enciphered);
    else
        path = MyAssetBundleManager::GetAssetBundlePath(plain + MyAssetBundleManager::addStrUISPRITEATLAS);

    auto request = engine::AssetBundle::LoadFromFileAsync(path);
    co_await request;
    if (auto bundle = request->assetBundle) {
        co_await NextFrame{};  // the atlas load takes its own frame
        spriteAtlas = LoadAtlas(*bundle, kUIAtlasAsset);
        bundle->Unload(false);
    }
    // Outside the if, so that a failed load is counted off too; otherwise isDone would stay false.
    Finished(1);
}

void SpriteAtlasManager::SpriteAtlasCache_InitialData() {
    spriteAtlas_InitialData = LoadAtlasResource(kInitialAtlasPath + Config::GetLanguage());
}

// The caller must already have added files.size() to processingCount. If the archive fails to
// open, the whole amount goes at once; otherwise one is taken off per atlas, also when that atlas
// is null.
Routine SpriteAtlasManager::LoadADVBTAtlases(std::string path) {
    const int count = static_cast<int>(files.size());
    auto request = engine::AssetBundle::LoadFromFileAsync(path);
    co_await request;
    auto bundle = request->assetBundle;
    if (!bundle) {
        Finished(count);
        co_return;
    }
    for (const std::string& file : files) {
        co_await NextFrame{};
        spriteAtlasDic[file] = LoadAtlas(*bundle, engine::Files::Stem(file));
        processingCount -= 1;
    }
    bundle->Unload(false);
    Finished(0);
}

Routine SpriteAtlasManager::ADVBTSpriteAtlasCache() {
    const int count = static_cast<int>(files.size());
    isDone = false;
    processingCount += count;
    FileManager* fm = FileManager::Instance();
    const std::string enciphered = Encrypt_Decrypt::EncryptionString(kADVBTArchive);
    if (fm->FileExists(enciphered)) {
        co_await LoadADVBTAtlases(fm->FilePath(enciphered));
        co_return;
    }
    // Gives back the count taken above, because ADVBTSpriteAtlasCache_Initial adds its own.
    Finished(count);
    co_await ADVBTSpriteAtlasCache_Initial();
}

Routine SpriteAtlasManager::ADVBTSpriteAtlasCache_Initial() {
    isDone = false;
    processingCount += static_cast<int>(files.size());
    co_await LoadADVBTAtlases(
        MyAssetBundleManager::GetAssetBundlePath(std::string(kADVBTArchive) + kBuiltInADVBTSuffix));
}

// Caches one atlas from a downloaded archive: name1 is the archive, name2 the key in
// spriteAtlasDic. Here the bundle is not unloaded but registered under the plain name1. Without
// the file only the count changes, and an earlier atlas under name2 remains.
Routine SpriteAtlasManager::SpriteAtlasCache(std::string name1, std::string name2) {
    isDone = false;
    processingCount += 1;
    FileManager* fm = FileManager::Instance();
    const std::string enciphered = Encrypt_Decrypt::EncryptionString(name1);
    if (fm->FileExists(enciphered)) {
        auto request = engine::AssetBundle::LoadFromFileAsync(fm->FilePath(enciphered));
        co_await request;
        if (auto bundle = request->assetBundle) {
            MyAssetBundleManager::assetBundleDic[name1] = bundle;
            MyAssetBundleManager::assetBundleNameList.push_back(name1);
            spriteAtlasDic[name2] = LoadAtlas(*bundle, engine::Files::Stem(name2));
        }
    }
    Finished(1);
}

// spriteAtlas_InitialData is kept, so SetSprite can still fall back to it after a clear.
void SpriteAtlasManager::CacheClear() {
    spriteAtlas = nullptr;
    spriteAtlasDic.clear();
}

// --- the component ----------------------------------------------------------------------

SpritePtr SpriteAtlasManager::GetButtonSprite(SpritePtr sprite, const std::string& name) {
    // The sprite passed in counts only while spriteAtlas is null. A loaded atlas replaces it, even
    // with null, and in that case the shipped atlas and then the banner archive are tried.
    if (spriteAtlas) sprite = spriteAtlas->GetSprite(name);
    if (!sprite && spriteAtlas_InitialData) sprite = spriteAtlas_InitialData->GetSprite(name);
    if (!sprite) sprite = MyAssetBundleManager::GetAssetBundleBANNER(name);
    return sprite;
}

void SpriteAtlasManager::SetSprite() {
    if (filename.empty()) {
        if (!spriteAtlas)
            Log::Info(kNoAtlas + filename);
        else
            isUpdate = false;
        return;
    }
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        Log::Info(kNoSprite + filename);
        return;
    }
    auto* button = GetComponent<engine::Button>();
    const bool swaps = button && button->transition == engine::Selectable::Transition::SpriteSwap;
    SpritePtr highlighted, pressed, disabled;
    SpritePtr sprite;
    // The atlas shipped with the app, then the banner bundle; false (logged)
    // when that atlas is not loaded.
    auto fromInitialData = [&] {
        if (!spriteAtlas_InitialData) {
            Log::Info(kNoAtlas + filename);
            return false;
        }
        sprite = spriteAtlas_InitialData->GetSprite(filename);
        if (!sprite) sprite = MyAssetBundleManager::GetAssetBundleBANNER(filename);
        return true;
    };
    // Collects the button's sprites in locals; image and button are written only after the last
    // early return, so a failed lookup leaves their sprites as they were.
    auto swapSprites = [&](auto get) {
        if (!swaps) return;
        highlighted = get(highlightedSpriteFileName);
        pressed = get(pressedSpriteFileName);
        disabled = get(disabledSpriteFileName);
    };

    switch (spriteAtlasType) {
        case UISpriteAtlas:
            if (!spriteAtlas) Log::Info(kNoAtlas + filename);
            sprite = From(spriteAtlas, filename);
            if (!sprite && !fromInitialData()) return;
            swapSprites([](const std::string& name) { return GetButtonSprite(nullptr, name); });
            break;
        case UISpriteAtlas_InitialData:
            if (!fromInitialData()) return;
            // spriteAtlas_InitialData is known to be loaded here, since fromInitialData has
            // returned true.
            swapSprites([](const std::string& name) { return spriteAtlas_InitialData->GetSprite(name); });
            break;
        case ADVBTSpriteAtlas: sprite = MyAssetBundleManager::GetAssetBundleADVBT(filename); break;
    }

    // isUpdate is left set, so an image hidden by UpdateSprite is shown again once a later
    // SetSprite finds the sprite.
    if (!sprite) {
        Log::Info(kNoSprite + filename);
        return;
    }
    image->sprite = sprite;
    if (isUpdate) image->set_enabled(true);
    // The ADVBT case collects no swap sprites, and writing its nulls would wipe those set on the
    // button.
    if (swaps && spriteAtlasType != ADVBTSpriteAtlas) {
        button->spriteState.highlightedSprite = highlighted;
        button->spriteState.pressedSprite = pressed;
        button->spriteState.disabledSprite = disabled;
    }
    if (setNativeSize) image->SetNativeSize();
    isUpdate = false;
}

// Changes the picture by switching the component off and on: filename and setNativeSize are set in
// between, and enabling it runs OnEnable, which calls SetSprite. The image is hidden meanwhile, so
// the old sprite does not show while the new one is looked up.
void SpriteAtlasManager::UpdateSprite(std::string name, bool isNativeSize) {
    if (auto* image = GetComponent<engine::Image>()) {
        image->set_enabled(false);
        isUpdate = true;
    }
    set_enabled(false);
    filename = std::move(name);
    setNativeSize = isNativeSize;
    set_enabled(true);
}

void SpriteAtlasManager::Awake() {
    auto* image = GetComponent<engine::Image>();
    // The sprite already on the image supplies the name, unless UpdateSprite has set one before
    // Awake ran.
    if (image && image->sprite && !isUpdate) filename = image->sprite->name;
    SetSprite();
}

void SpriteAtlasManager::OnEnable() { SetSprite(); }

// The world reset between tests puts these back to their start-up values.
namespace {
// The constant exists for its initialiser, which makes the call at program start. A static that
// changes at run time and is not listed here would not be put back by it.
[[maybe_unused]] const bool kSpriteAtlasManagerStatics = engine::World::KeepStatics(
    "SpriteAtlasManager", SpriteAtlasManager::spriteAtlas, SpriteAtlasManager::spriteAtlas_InitialData,
    SpriteAtlasManager::spriteAtlasDic, SpriteAtlasManager::processingCount, SpriteAtlasManager::isDone);
}  // namespace
