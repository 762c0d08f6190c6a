/*
 * Runs the chains that look for a sound in one source after another. Load reads the preview mode
 * once, then tries server, development file, archives and built-in store as the mode allows;
 * LoadSysSE and LoadSysVoice have fixed chains of their own. Addresses go through LoadAddress,
 * which reports errors beside the clip, and RequestStep turns that report into a clip or null for
 * Load. Files and addresses are looked up by the full name, archives by the stem.
 */
#include "game/assets/SoundClipLoader.h"

#include <string_view>

#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Files.h"
#include "engine/net/WebRequest.h"
#include "game/assets/BlockingFetch.h"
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

using ClipRoutine = SoundClipLoader::ClipRoutine;

// The archive registry still answers through a slot; this is its only reader.
ClipRoutine ArchiveLookup(SoundClipLoader::Kind kind, std::string stem) {
    // The registry call writes its answer into this shared slot, which starts as null, so a call
    // that writes nothing yields null.
    auto answer = std::make_shared<AudioClipPtr>();
    switch (kind) {
        case SoundClipLoader::Kind::BGM: co_await MyAssetBundleManager::GetAssetBundleBGMAsync(stem, answer); break;
        case SoundClipLoader::Kind::SE: co_await MyAssetBundleManager::GetAssetBundleSEAsync(stem, answer); break;
        case SoundClipLoader::Kind::VOICE: co_await MyAssetBundleManager::GetAssetBundleVOICEAsync(stem, answer); break;
    }
    co_yield *answer;
}

ClipRoutine SysSEArchiveLookup(std::string stem) {
    auto answer = std::make_shared<AudioClipPtr>();
    co_await MyAssetBundleManager::GetAssetBundleSysSEAsync(stem, answer);
    co_yield *answer;
}

// Built-in store, checked once per frame until the load is done.
ClipRoutine BuiltIn(std::string path) {
    auto request = engine::LoadAudioClipResourceAsync(path);
    while (!request->isDone) co_await NextFrame{};
    co_yield request->clip;
}

// One request step of the chain. Music takes a clip only from a clean reply;
// effects and voices accept an HTTP error status from a local file.
ClipRoutine RequestStep(SoundClipLoader::Kind kind, std::string address, bool server) {
    engine::RoutineOf<SoundClipLoader::Fetch> load =
        SoundClipLoader::LoadAddress(SoundClipLoader::WithDefaultExtension(address));
    const SoundClipLoader::Fetch fetch = co_await std::move(load);
    // An HTTP error with data passes for an effect or voice from a development file, but not for
    // music and not for anything from the server. A network error rules the clip out in each case.
    bool take = !fetch.networkError && (!fetch.httpError || (kind != SoundClipLoader::Kind::BGM && !server));
    const AudioClipPtr clip = take ? fetch.clip : nullptr;
    co_yield clip;
}

}  // namespace

std::string SoundClipLoader::Stem(const std::string& name) { return engine::Files::Stem(name); }

std::string SoundClipLoader::WithDefaultExtension(const std::string& address) {
    return preview::HasExtension(address) ? address : address + ".wav";
}

// The result ends in a slash because Load puts the stem straight behind it: "bgm/" and "bgm008_d"
// give "bgm/bgm008_d".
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

engine::RoutineOf<SoundClipLoader::Fetch> SoundClipLoader::LoadAddress(std::string address) {
    const std::string name = Stem(address);
    Fetch result;
    if (address.rfind(kFileScheme, 0) == 0) {
        // A local file: read it whole, handed over in the next frame like a
        // finished request.
        auto bytes = engine::Files::ReadBytes(address.substr(kFileScheme.size()));
        co_await NextFrame{};
        if (!bytes) {
            result.networkError = true;
            co_yield result;
            co_return;
        }
        result.bytes = bytes->size();
        // An empty file gives no clip but sets no error flag either, so callers have to test the
        // clip itself.
        if (!bytes->empty()) result.clip = engine::AudioClip::LoadFromMemory(*bytes, name);
        co_yield result;
        co_return;
    }
    auto request = engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    result.networkError = request->isNetworkError();
    result.httpError = request->isHttpError();
    const auto& data = request->downloadHandler.data;
    result.bytes = data.size();
    // Data that came with an HTTP error status is decoded as well; whether such a clip counts is
    // left to the caller, which sees httpError.
    if (!result.networkError && !data.empty()) result.clip = engine::AudioClip::LoadFromMemory(data, name);
    co_yield result;
}

ClipRoutine SoundClipLoader::Load(Kind kind, std::string sounddata) {
    const std::string stem = Stem(sounddata);
    // Copied once because preViewMode is shared and may change during the waits below; the three
    // flags then belong to the same mode.
    const int mode = preViewMode;
    const bool server = mode == AllServer || mode == ServerAndLocalAndBuildIn;
    const bool local = mode == ServerAndLocalAndBuildIn || mode == LocalAndBuildIn;
    // For instance, BuildIn gives server and local false and goes straight to the archives, while
    // AllServer is the one mode that never gets past the server.
    const bool builtIn = mode != AllServer;

    if (server) {
        ClipRoutine step = RequestStep(kind, preViewFileURL + PreviewFolder(kind) + sounddata, true);
        AudioClipPtr clip = co_await std::move(step);
        // Without built-in sources a null clip is already the final answer.
        if (clip || !builtIn) {
            co_yield clip;
            co_return;
        }
    }
    if (local) {
        std::string path = DevelopmentPath(kind, sounddata);
        if (!path.empty()) {
            ClipRoutine step = RequestStep(kind, std::string(FileManager::URI) + path, false);
            AudioClipPtr clip = co_await std::move(step);
            if (clip) {
                co_yield clip;
                co_return;
            }
        }
    }
    // From here on the stem is used, so "x/bgm008_d.ogg" is looked up as "bgm008_d" in the
    // archives and the store.
    ClipRoutine archived = ArchiveLookup(kind, stem);
    const AudioClipPtr inArchive = co_await std::move(archived);
    if (inArchive) {
        co_yield inArchive;
        co_return;
    }
    ClipRoutine fromStore = BuiltIn(BuiltInFolder(kind) + stem);
    const AudioClipPtr stored = co_await std::move(fromStore);
    co_yield stored;
}

ClipRoutine SoundClipLoader::LoadSysSE(std::string sounddata, const std::map<std::string, AudioClipPtr>* preloaded) {
    const std::string stem = Stem(sounddata);
    // The map is optional, and an entry with a null clip counts as missing. It is read before the
    // first wait of this routine and not again.
    if (preloaded) {
        auto it = preloaded->find(stem);
        if (it != preloaded->end() && it->second) {
            co_yield it->second;
            co_return;
        }
    }
    std::string address = LocalFileAddress(sounddata);
    // An existing file ends the chain with whatever clip it gives, null included; the later
    // sources are for names without a file.
    if (!address.empty()) {
        engine::RoutineOf<Fetch> load = LoadAddress(address);
        const Fetch fetch = co_await std::move(load);
        co_yield fetch.clip;
        co_return;
    }
    ClipRoutine archived = SysSEArchiveLookup(stem);
    const AudioClipPtr inArchive = co_await std::move(archived);
    if (inArchive) {
        co_yield inArchive;
        co_return;
    }
    ClipRoutine builtIn = BuiltIn("sysse/" + sounddata);
    const AudioClipPtr stored = co_await std::move(builtIn);
    co_yield stored;
}

ClipRoutine SoundClipLoader::LoadSysVoice(std::string sounddata) {
    std::string address = LocalFileAddress(sounddata);
    if (!address.empty()) {
        engine::RoutineOf<Fetch> load = LoadAddress(address);
        const Fetch fetch = co_await std::move(load);
        co_yield fetch.clip;
        co_return;
    }
    // The name is passed on whole, with no folder put before it and no extension cut off, so it
    // has to be the full path in the store.
    ClipRoutine builtIn = BuiltIn(sounddata);
    AudioClipPtr clip = co_await std::move(builtIn);
    co_yield clip;
}
