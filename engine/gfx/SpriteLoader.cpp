/*
 * Turns resource paths and bundle entries into textures and sprites through the shared
 * PictureCache. Each request is a cache key, a name and a function that reads the bytes. The
 * ahead-of-time functions build the same key as the matching load, so a later load asks for the
 * same cache entry. Sprites are made anew on each call over the texture obtained this way.
 */
#include "engine/gfx/SpriteLoader.h"

#include <sys/stat.h>

#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/AssetBundle.h"
#include "engine/gfx/PictureCache.h"

namespace engine {

namespace {

const std::vector<std::string>& ImageExtensions() {
    static const std::vector<std::string> kImageExtensions = {".png", ".jpg", ".jpeg"};
    return kImageExtensions;
}

// A file's cache key changes with the file, so a picture written again is
// decoded again. Below a listed tree only the program writes, its listing's
// stamp tells that without asking the disk.
std::string FileKey(const std::string& file) {
    // The marks # and @ keep the two kinds of key apart, so a listing stamp cannot be taken for a
    // file time.
    if (auto stamp = FolderListings::Stamp(file)) return "file:" + file + "#" + std::to_string(*stamp);
    struct stat st {};
    // Without file details the key is the bare path, and reading the bytes is left to report the
    // failure.
    if (::stat(file.c_str(), &st) != 0) return "file:" + file;
    // A file of 300 bytes changed at 12 s and 5 ns ends in "@12.5/300"; the size also catches a
    // rewrite that keeps the time.
    return "file:" + file + "@" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
           std::to_string(st.st_size);
}

std::string BundleKey(const AssetBundle& bundle, const std::string& bareName) {
    // The serial is part of the key so that equal entry names in bundles with different serials
    // stay apart.
    return "bundle:" + std::to_string(bundle.serial()) + "/" + bareName;
}

PictureCache::ReadBytes FileBytes(const std::string& file) {
    return [file]() -> std::optional<PictureCache::Bytes> {
        auto bytes = Files::ReadBytes(file);
        if (!bytes) Log::Error("Texture: cannot read " + file);
        return bytes;
    };
}

PictureCache::ReadBytes EntryBytes(AssetBundle& bundle, const std::string& bareName) {
    // The bundle is captured by reference and the name by copy, so the bundle must outlive every
    // call of this reader.
    return [&bundle, bareName] { return bundle.LoadBytes(bareName); };  // the bundle logs why it has none
}

}  // namespace

TexturePtr LoadTextureResource(const std::string& path) {
    auto file = Resources::FindFile(path, ImageExtensions());
    if (!file) {
        Log::Warning("LoadTextureResource: no picture at " + path);
        return nullptr;
    }
    return PictureCache::Get(FileKey(*file), Files::Stem(path), FileBytes(*file));
}

SpritePtr LoadSpriteResource(const std::string& path) {
    auto sprite = Sprite::Create(LoadTextureResource(path));
    // Create passes on null for a missing texture, hence the check before naming.
    if (sprite) sprite->name = Files::Stem(path);
    return sprite;
}

TexturePtr LoadTexture(AssetBundle& bundle, const std::string& bareName) {
    auto texture = PictureCache::Get(BundleKey(bundle, bareName), bareName, EntryBytes(bundle, bareName));
    // Logged only for an entry that exists but gave no texture.
    if (!texture && bundle.Contains(bareName))
        Log::Error("LoadTexture: " + bundle.EntryPath(bareName) + " in " + bundle.name() + " is not a picture");
    return texture;
}

SpritePtr LoadSprite(AssetBundle& bundle, const std::string& bareName) {
    auto sprite = Sprite::Create(LoadTexture(bundle, bareName));
    if (sprite) sprite->name = bareName;
    return sprite;
}

bool DecodeResourceAhead(const std::string& path) {
    auto file = Resources::FindFile(path, ImageExtensions());
    if (!file) return false;
    PictureCache::DecodeAhead(FileKey(*file), Files::Stem(path), FileBytes(*file));
    // True means a picture file was found and handed over, not that it decoded.
    return true;
}

bool DecodeAhead(AssetBundle& bundle, const std::string& bareName) {
    if (!bundle.Contains(bareName)) return false;
    PictureCache::DecodeAhead(BundleKey(bundle, bareName), bareName, EntryBytes(bundle, bareName));
    return true;
}

}  // namespace engine
