#include "game/assets/SoundClipLoader.h"

#include <string_view>

#include "engine/app/World.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Files.h"
#include "engine/net/WebRequest.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"

using engine::AudioClipPtr;
using engine::NextFrame;
using engine::Routine;

namespace {

constexpr std::string_view kFileScheme = "file://";

const std::string& PreviewFolder(SoundClipLoader::Kind kind) {
    switch (kind) {
        case SoundClipLoader::Kind::BGM: return SoundClipLoader::preViewFileDir_BGM;
        case SoundClipLoader::Kind::SE: return SoundClipLoader::preViewFileDir_SE;
        case SoundClipLoader::Kind::VOICE: break;
    }
    return SoundClipLoader::preViewFileDir_VOICE;
}

std::string DevelopmentPath(SoundClipLoader::Kind kind, const std::string& name) {
    FileManager* files = FileManager::Instance();
    switch (kind) {
        case SoundClipLoader::Kind::BGM: return files->BGMFilePath(name);
        case SoundClipLoader::Kind::SE: return files->SeFilePath(name);
        case SoundClipLoader::Kind::VOICE: break;
    }
    return files->VoiceFilePath(name);
}

Routine ArchiveLookup(SoundClipLoader::Kind kind, std::string stem, SoundClipLoader::Answer answer) {
    switch (kind) {
        case SoundClipLoader::Kind::BGM: co_await MyAssetBundleManager::GetAssetBundleBGMAsync(stem, answer); break;
        case SoundClipLoader::Kind::SE: co_await MyAssetBundleManager::GetAssetBundleSEAsync(stem, answer); break;
        case SoundClipLoader::Kind::VOICE:
            co_await MyAssetBundleManager::GetAssetBundleVOICEAsync(stem, answer);
            break;
    }
}

// Built-in store, checked once per frame until the load is done.
Routine BuiltIn(std::string path, SoundClipLoader::Answer answer) {
    auto request = engine::LoadAudioClipResourceAsync(path);
    while (!request->isDone) co_await NextFrame{};
    *answer = request->clip;
}

// One request step of the chain. Music takes a clip only from a clean reply;
// effects and voices accept an HTTP error status from a local file.
Routine RequestStep(SoundClipLoader::Kind kind, std::string address, bool server, SoundClipLoader::Answer answer) {
    auto fetch = std::make_shared<SoundClipLoader::Fetch>();
    co_await SoundClipLoader::LoadAddress(SoundClipLoader::WithDefaultExtension(address), fetch);
    bool take = !fetch->networkError && (!fetch->httpError || (kind != SoundClipLoader::Kind::BGM && !server));
    *answer = take ? fetch->clip : nullptr;
}

}  // namespace

std::string SoundClipLoader::Stem(const std::string& name) { return engine::Files::Stem(name); }

std::string SoundClipLoader::WithDefaultExtension(const std::string& address) {
    size_t slash = address.find_last_of('/');
    size_t segment = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = address.find_last_of('.');
    bool hasExtension = dot != std::string::npos && dot >= segment && dot + 1 < address.size();
    return hasExtension ? address : address + ".wav";
}

const char* SoundClipLoader::BuiltInFolder(Kind kind) {
    switch (kind) {
        case Kind::BGM: return "bgm/";
        case Kind::SE: return "se/";
        case Kind::VOICE: break;
    }
    return "voice/";
}

std::string SoundClipLoader::LocalFileAddress(const std::string& name) {
    FileManager* files = FileManager::Instance();
    if (name.empty() || !files->FileExists(name)) return "";
    return std::string(FileManager::URI) + files->FilePath(name);
}

Routine SoundClipLoader::LoadAddress(std::string address, std::shared_ptr<Fetch> result) {
    const std::string name = Stem(address);
    if (address.rfind(kFileScheme, 0) == 0) {
        // A local file: read it whole, handed over in the next frame like a
        // finished request.
        auto bytes = engine::Files::ReadBytes(address.substr(kFileScheme.size()));
        co_await NextFrame{};
        if (!bytes) {
            result->networkError = true;
            co_return;
        }
        result->bytes = bytes->size();
        if (!bytes->empty()) result->clip = engine::AudioClip::LoadFromMemory(*bytes, name);
        co_return;
    }
    auto request = engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    result->networkError = request->isNetworkError();
    result->httpError = request->isHttpError();
    const auto& data = request->downloadHandler.data;
    result->bytes = data.size();
    if (!result->networkError && !data.empty()) result->clip = engine::AudioClip::LoadFromMemory(data, name);
}

Routine SoundClipLoader::Load(Kind kind, std::string sounddata, Answer answer) {
    *answer = nullptr;
    const std::string stem = Stem(sounddata);
    const int mode = preViewMode;
    const bool server = mode == AllServer || mode == ServerAndLocalAndBuildIn;
    const bool local = mode == ServerAndLocalAndBuildIn || mode == LocalAndBuildIn;
    const bool builtIn = mode != AllServer;

    if (server) {
        co_await RequestStep(kind, preViewFileURL + PreviewFolder(kind) + sounddata, true, answer);
        if (*answer || !builtIn) co_return;
    }
    if (local) {
        std::string path = DevelopmentPath(kind, sounddata);
        if (!path.empty()) {
            co_await RequestStep(kind, std::string(FileManager::URI) + path, false, answer);
            if (*answer) co_return;
        }
    }
    co_await ArchiveLookup(kind, stem, answer);
    if (*answer) co_return;
    co_await BuiltIn(BuiltInFolder(kind) + stem, answer);
}

Routine SoundClipLoader::LoadSysSE(std::string sounddata, const std::map<std::string, AudioClipPtr>* preloaded,
                                   Answer answer) {
    *answer = nullptr;
    const std::string stem = Stem(sounddata);
    if (preloaded) {
        auto it = preloaded->find(stem);
        if (it != preloaded->end() && it->second) {
            *answer = it->second;
            co_return;
        }
    }
    std::string address = LocalFileAddress(sounddata);
    if (!address.empty()) {
        auto fetch = std::make_shared<Fetch>();
        co_await LoadAddress(address, fetch);
        *answer = fetch->clip;
        co_return;
    }
    co_await MyAssetBundleManager::GetAssetBundleSysSEAsync(stem, answer);
    if (*answer) co_return;
    co_await BuiltIn("sysse/" + sounddata, answer);
}

Routine SoundClipLoader::LoadSysVoice(std::string sounddata, Answer answer) {
    *answer = nullptr;
    std::string address = LocalFileAddress(sounddata);
    if (!address.empty()) {
        auto fetch = std::make_shared<Fetch>();
        co_await LoadAddress(address, fetch);
        *answer = fetch->clip;
        co_return;
    }
    co_await BuiltIn(sounddata, answer);
}

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kSoundClipLoaderStatics = engine::World::KeepStatics(
    "SoundClipLoader", SoundClipLoader::preViewMode, SoundClipLoader::preViewFileURL,
    SoundClipLoader::preViewFileDir_BGM, SoundClipLoader::preViewFileDir_SE, SoundClipLoader::preViewFileDir_VOICE);
}  // namespace
