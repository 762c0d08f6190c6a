/*
 * Provides two sound services that need no audio device. The silent one hands back routines that
 * finish at once. The recording one turns calls into strings and also imitates the voice on
 * channel 0: starting a voice stores its length and start time, and the play queries compare these
 * with the frame time. No timer runs, so a finished voice is noticed only when someone asks.
 */
#include "game/core/services/ISoundService.h"

#include "engine/core/Time.h"

namespace {

engine::Routine Done() { co_return; }

}  // namespace

// --- silent -------------------------------------------------------------------------

engine::Routine SilentSound::PlayVoice(std::string, std::string, int) { return Done(); }
engine::Routine SilentSound::PlaySE(std::string, int) { return Done(); }
engine::Routine SilentSound::StopSE(int, int) { return Done(); }
engine::Routine SilentSound::StopSEAll(int) { return Done(); }
engine::Routine SilentSound::PlayLSE(std::string, int) { return Done(); }
engine::Routine SilentSound::StopLSE(int, int) { return Done(); }
engine::Routine SilentSound::PlayBGM(std::string, bool, bool, bool) { return Done(); }
engine::Routine SilentSound::StopBGM(int) { return Done(); }

// --- recording ----------------------------------------------------------------------

engine::Routine RecordingSound::Record(std::string call) {
    calls.push_back(std::move(call));
    co_return;
}

void RecordingSound::PlaySysSEStart(std::string name) {
    // The log entry copies the name before the next line moves it away.
    calls.push_back("PlaySysSE:" + name);
    sysSE.push_back(std::move(name));
}

engine::Routine RecordingSound::PlayVoice(std::string voice, std::string chara, int channel) {
    calls.push_back("PlayVoice:" + voice + ":" + chara + ":" + std::to_string(channel));
    // Voices on other channels are logged but never count as playing.
    if (channel == 0) {
        auto it = voiceSeconds.find(voice);
        // A voice with no entry in voiceSeconds also ends the one that was playing, because the
        // name and length are reset.
        voicePlaying = it == voiceSeconds.end() ? "" : voice;
        voiceLength_ = it == voiceSeconds.end() ? 0.0f : it->second;
        voiceStart_ = engine::Time::time;
    }
    co_return;
}
void RecordingSound::StopVoice(int channel) {
    if (channel == 0) {
        voicePlaying.clear();
        voiceLength_ = 0;
    }
}
bool RecordingSound::GetVoiceisPlay(int channel) {
    if (channel != 0 || voicePlaying.empty()) return false;
    // A 2 second voice started at 10.0 still plays at 11.5; at 12.0 the difference reaches 2.0 and
    // the name is cleared.
    if (engine::Time::time - voiceStart_ >= voiceLength_) {
        voicePlaying.clear();
        return false;
    }
    return true;
}
float RecordingSound::GetVoiceTime(int channel) {
    // Asking for the time goes through the play check, so it can also clear a finished voice. At
    // 11.5 in that example it returns 1.5.
    return GetVoiceisPlay(channel) ? engine::Time::time - voiceStart_ : 0.0f;
}
engine::Routine RecordingSound::PlaySE(std::string name, int channel) {
    return Record("PlaySE:" + name + ":" + std::to_string(channel));
}
engine::Routine RecordingSound::StopSE(int channel, int time) {
    return Record("StopSE:" + std::to_string(channel) + ":" + std::to_string(time));
}
engine::Routine RecordingSound::StopSEAll(int time) { return Record("StopSEAll:" + std::to_string(time)); }
engine::Routine RecordingSound::PlayLSE(std::string name, int channel) {
    return Record("PlayLSE:" + name + ":" + std::to_string(channel));
}
engine::Routine RecordingSound::StopLSE(int channel, int time) {
    return Record("StopLSE:" + std::to_string(channel) + ":" + std::to_string(time));
}
// The three flags are left out of the entry, so a check can't tell calls apart by them.
engine::Routine RecordingSound::PlayBGM(std::string name, bool, bool, bool) { return Record("PlayBGM:" + name); }
engine::Routine RecordingSound::StopBGM(int time) { return Record("StopBGM:" + std::to_string(time)); }
void RecordingSound::StopAllAudio() {
    calls.push_back("StopAllAudio");
    // StopVoice logs nothing, so this adds no second entry.
    StopVoice(0);
}
