/*
 * Loads sound clips by name from an asset bundle or from the built-in resources, with null as the
 * answer when no clip comes out. The asynchronous form does the same resource load at once and
 * delays only its completion: the request waits in a pending list until a BeginFrame hook sees a
 * later frame number. That list has no lock, so requests and the hook belong on one thread.
 */
#include "engine/audio/AudioClipLoader.h"

#include <vector>

#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/data/AssetBundle.h"

namespace engine {
namespace {

struct Pending {
    std::shared_ptr<AudioClipRequest> request;
    int frame;
};

std::vector<Pending>& PendingRequests() {
    static std::vector<Pending> pending;
    return pending;
}

void CompleteDue() {
    // Moved out first, so that requests queued while SetDone runs join the emptied list and not
    // the one being looped over.
    auto due = std::move(PendingRequests());
    PendingRequests().clear();
    for (auto& p : due) {
        // A request made in frame 7 completes once frameCount reads 8, never within frame 7.
        if (p.frame < Time::frameCount)
            p.request->SetDone();
        else
            PendingRequests().push_back(std::move(p));
    }
}

}  // namespace

AudioClipPtr LoadAudioClip(AssetBundle& bundle, const std::string& bareName) {
    if (!bundle.Contains(bareName)) return nullptr;
    auto bytes = bundle.LoadBytes(bareName);
    if (!bytes) return nullptr;  // the bundle has logged why
    auto clip = AudioClip::LoadFromMemory(*bytes, bareName);
    if (!clip) Log::Error("LoadAudioClip: " + bundle.EntryPath(bareName) + " in " + bundle.name() + " is not a sound");
    return clip;
}

AudioClipPtr LoadAudioClipResource(const std::string& path) {
    static const std::vector<std::string> kSoundExtensions = {".ogg", ".wav", ".mp3", ".flac"};
    auto file = Resources::FindFile(path, kSoundExtensions);
    if (!file || Files::IsDirectory(*file)) return nullptr;
    auto clip = AudioClip::LoadFromFile(*file);
    if (clip) clip->name = Files::Stem(path);
    return clip;
}

std::shared_ptr<AudioClipRequest> LoadAudioClipResourceAsync(const std::string& path) {
    static size_t hook = FrameLoop::AddServiceHook(FramePhase::BeginFrame, CompleteDue);
    (void)hook;
    auto request = std::make_shared<AudioClipRequest>();
    // A failed load leaves clip null, and the request still completes.
    request->clip = LoadAudioClipResource(path);
    PendingRequests().push_back({request, Time::frameCount});
    return request;
}

}  // namespace engine
