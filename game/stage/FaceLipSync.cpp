// The mouth's lip sync: the frames of the voice's ".vol.csv", one per 1/60 s,
// read against the playback position of the story voice channel.
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISoundService.h"
#include "game/stage/FaceParts.h"

namespace stage {

namespace {

constexpr int kVoiceChannel = 0;
constexpr int kFramesPerSecond = 60;

// True when some value reads as a frame number; a file without any is damaged.
bool HasAnyValue(const std::vector<std::string>& values) {
    int v = 0;
    for (const std::string& value : values)
        if (ParseLipSyncValue(value, v)) return true;
    return false;
}

}  // namespace

// BeforeFaceStep starts a routine only while the flag is false, so clearing it lets a newly
// enabled mouth start again.
void MoveMouse::OnEnable() { islipsync = false; }

// Starts lip sync when the voice channel plays and the current speaker is this mouth's character.
// The flag is set before the routine starts, so later steps do not start another while it runs.
void MoveMouse::BeforeFaceStep() {
    if (!named_) {
        named_ = true;
        engine::RectTransform* owner = nullptr;
        if (changeface_ && changeface_->type == ChangeFace::Type::Render) {
            owner = transform();
            // A rendered face takes its name from six parents above the mouth; a shorter chain
            // ends in null and gives an empty name.
            for (int i = 0; i < 6 && owner; ++i) owner = owner->parent();
        } else if (changeface_) {
            owner = changeface_->transform();
        }
        parentname = owner ? owner->gameObject()->name : std::string();
        // Keeps the part before the first underscore, "abc_face" to "abc"; a name without one
        // stays whole, as npos takes the full string.
        parentname = parentname.substr(0, parentname.find('_'));
    }
    ISoundService& sound = SoundService::Get();
    if (!islipsync && parentname == ADVManagerStatics::talkobjname && sound.GetVoiceisPlay(kVoiceChannel)) {
        islipsync = true;
        StartCoroutine(LipSyncStart(AudioManager::voicename));
    }
}

// Prefers the file manager's copy; when it has none, the text comes from resources. Missing text
// and text without one readable value both go to SyncFileLoadFailed, which then has to clear
// islipsync.
engine::Routine MoveMouse::LipSyncStart(std::string voice) {
    const std::string fileName = voice + ".vol.csv";
    std::optional<std::string> text;
    FileManager* files = FileManager::Instance();
    if (files && files->FileExists(fileName)) {
        text = engine::Files::ReadText(files->FilePath(fileName));
    } else {
        text = engine::Resources::LoadText("voicecsv/" + voice + ".vol");
    }
    if (!text) {
        engine::Log::Info("lip sync data not found: " + fileName);
        StartCoroutine(SyncFileLoadFailed());
        co_return;
    }
    std::vector<std::string> values = SplitLipSync(*text);
    if (!HasAnyValue(values)) {
        engine::Log::Info("lip sync data damaged: " + fileName);
        StartCoroutine(SyncFileLoadFailed());
        co_return;
    }
    StartCoroutine(LipSync(std::move(values), std::move(voice)));
}

engine::Routine MoveMouse::LipSync(std::vector<std::string> values, std::string voice) {
    ISoundService& sound = SoundService::Get();
    while (sound.GetVoiceisPlay(kVoiceChannel) && ADVManagerStatics::lipSync) {
        // Another character's voice has started: this mouth is no longer speaking.
        if (parentname != ADVManagerStatics::talkobjname && AudioManager::voicename != voice) break;
        // The row follows the playback time, not a count of steps, so a slow frame skips rows
        // instead of lagging: 0.5 s reads row 30.
        const double index = std::floor(static_cast<double>(sound.GetVoiceTime(kVoiceChannel)) * kFramesPerSecond);
        if (index >= 0 && index < static_cast<double>(values.size())) {
            int frame = 0;
            // An unreadable row, like a time past the last one, leaves the mouth as it was.
            if (ParseLipSyncValue(values[static_cast<size_t>(index)], frame)) mouse_range = frame;
        }
        co_await engine::NextFrame{};
    }
    islipsync = false;
    mouse_range = 0;
    co_await engine::NextFrame{};
}

engine::Routine MoveMouse::SyncFileLoadFailed() {
    ISoundService& sound = SoundService::Get();
    while (sound.GetVoiceisPlay(kVoiceChannel)) co_await engine::NextFrame{};
    // Cleared only after the voice ends; until then the set flag keeps BeforeFaceStep from looking
    // for the same data on each step.
    islipsync = false;
    mouse_range = 3;
    co_await engine::NextFrame{};
}

}  // namespace stage
