/*
 * Finds the picture for the player's language, loads it a frame later and puts it on the image.
 * LoadRoutine, begun in Start, adds itself to the shared count, and Finish takes it off again; the
 * shared isProcessing flag falls when the last load ends. Since count and flag belong to all
 * objects of this type, each counted load must finish exactly once, and counted_ keeps track of
 * that.
 */
#include "game/ui/ChangeImageLanguageType.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/core/Config.h"

// The language suffix goes between stem and extension; an empty suffix leaves the name unchanged.
std::string ChangeImageLanguageType::LocalisedName(const std::string& baseName) {
    const std::string ext = engine::Files::Extension(baseName);
    const std::string stem = baseName.substr(0, baseName.size() - ext.size());
    return stem + Config::GetLanguage() + ext;
}

// Gives the name only; the caller still has to turn it into a path with FilePath.
std::string ChangeImageLanguageType::ResolvedName() const {
    if (!filemanager || baseFileName.empty()) return "";
    const std::string local = LocalisedName(baseFileName);
    const std::string cached = Encrypt_Decrypt::EncryptionString(local);
    if (!cached.empty() && filemanager->FileExists(cached)) return cached;
    if (filemanager->FileExists(local)) return local;
    return "";
}

engine::SpritePtr ChangeImageLanguageType::SpriteFromTexture2D(const engine::TexturePtr& texture) {
    return GetTexture2DorSprite::SpriteFromTexture2D(texture);
}

void ChangeImageLanguageType::Awake() {
    LocalisedImageLoads::ResetCount();
    filemanager = FileManager::Instance();
    image = GetComponent<engine::Image>();
}

void ChangeImageLanguageType::Start() { StartCoroutine(LoadRoutine()); }

void ChangeImageLanguageType::OnDestroy() {
    // A load that has already finished cleared counted_, so it is not taken off twice.
    if (counted_) Finish();
}

// Looks only for the plain name and leaves the count and the flag alone, so nothing waits for it.
void ChangeImageLanguageType::Process() {
    if (!filemanager || baseFileName.empty()) return;
    const std::string local = LocalisedName(baseFileName);
    if (!filemanager->FileExists(local)) return;
    Show(GetTexture2DorSprite::Texture2DFromFile(filemanager->FilePath(local)));
}

void ChangeImageLanguageType::Show(const engine::TexturePtr& texture) {
    engine::SpritePtr sprite = SpriteFromTexture2D(texture);
    // Without a sprite the image keeps what it showed before.
    if (!sprite || !image) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

void ChangeImageLanguageType::Finish() {
    counted_ = false;
    if (count > 0) --count;
    // With two loads running, the first to end brings the count from 2 to 1 and the flag stays up.
    if (count == 0) isProcessing = false;
}

// Raises the flag again every frame, so that clearing it elsewhere does not last while this
// picture loads. It never ends by itself; LoadRoutine has to stop it.
engine::Routine ChangeImageLanguageType::KeepProcessing() {
    for (;;) {
        isProcessing = true;
        co_await engine::NextFrame{};
    }
}

engine::Routine ChangeImageLanguageType::LoadRoutine() {
    // Counted before the name is looked up, so the early exit below can go through Finish like a
    // full load.
    ++count;
    counted_ = true;
    const std::string name = ResolvedName();
    if (name.empty()) {
        engine::Log::Info("ChangeImageLanguageType: no picture " + LocalisedName(baseFileName));
        Finish();
        co_return;
    }
    isProcessing = true;
    engine::Coroutine keeper = StartCoroutine(KeepProcessing());
    // The file is read as a request would be: the picture arrives a frame later.
    const std::string path = filemanager->FilePath(name);
    co_await engine::NextFrame{};
    engine::TexturePtr texture = GetTexture2DorSprite::Texture2DFromFile(path);
    if (!texture) engine::Log::Warning("ChangeImageLanguageType: unreadable picture " + path);
    Show(texture);
    // The keeper is stopped before Finish; left running, it would raise the flag again after the
    // last load had cleared it.
    StopCoroutine(keeper);
    Finish();
    co_await engine::NextFrame{};
}
