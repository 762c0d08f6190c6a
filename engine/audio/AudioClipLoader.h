#pragma once
// Clips from asset archives and from the built-in resource store. A missing
// asset gives nullptr quietly (callers fall back to other sources); one that
// is there but does not decode is logged.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class AssetBundle;

// The entry of the bundle with this bare name, named after it.
AudioClipPtr LoadAudioClip(AssetBundle& bundle, const std::string& bareName);

// "folder/name" without extension in the built-in store, as .ogg, .wav, .mp3
// or .flac; named after the last part of the path.
AudioClipPtr LoadAudioClipResource(const std::string& path);

// The same, done in the next frame.
struct AudioClipRequest : AsyncOperation {
    AudioClipPtr clip;
};
std::shared_ptr<AudioClipRequest> LoadAudioClipResourceAsync(const std::string& path);

}  // namespace engine
