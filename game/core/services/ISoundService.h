#pragma once
// The sound service as every layer above it uses it: the mixer the settings
// drive, system effects and the system-voice character, and the story's
// voice, effect and music channels (channel 0 is the story voice). The sound
// layer implements it; the stand-in plays nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Routine.h"
#include "game/core/services/Service.h"

class ISoundService {
public:
    virtual ~ISoundService() = default;

    // The mixer whose dB parameters the settings write; null when there is none.
    virtual engine::AudioMixer* Mixer() = 0;
    // The ceilings of the music and effect sliders.
    virtual float BgmMaxVol() = 0;
    virtual float SeMaxVol() = 0;

    // An interface sound by name ("sysse_ok"); returns at once.
    virtual void PlaySysSEStart(std::string name) = 0;
    // A system voice by name, in the chosen system-voice character; returns at once.
    virtual void PlaySysVoiceStart(std::string name) = 0;
    virtual int SysVoiceChara() = 0;
    virtual void SetSysVoiceChara(int number) = 0;
    // The selector's upper end (inclusive); it wraps from there to 0.
    virtual int SysVoiceCharaMax() = 0;

    virtual engine::Routine PlayVoice(std::string voice, std::string chara, int channel) = 0;
    virtual void StopVoice(int channel) = 0;
    virtual bool GetVoiceisPlay(int channel) = 0;
    virtual float GetVoiceTime(int channel) = 0;
    virtual engine::Routine PlaySE(std::string name, int channel) = 0;
    virtual engine::Routine StopSE(int channel, int time) = 0;
    virtual engine::Routine StopSEAll(int time) = 0;
    virtual engine::Routine PlayLSE(std::string name, int channel) = 0;
    virtual engine::Routine StopLSE(int channel, int time) = 0;
    virtual engine::Routine PlayBGM(std::string name, bool fade, bool stopfade, bool loop) = 0;
    virtual engine::Routine StopBGM(int time) = 0;
    virtual void StopAllAudio() = 0;
};

// Plays nothing; remembers the system-voice choice so a selector still turns.
class SilentSound : public ISoundService {
public:
    engine::AudioMixer* Mixer() override { return nullptr; }
    float BgmMaxVol() override { return 1.0f; }
    float SeMaxVol() override { return 1.0f; }
    void PlaySysSEStart(std::string) override {}
    void PlaySysVoiceStart(std::string) override {}
    int SysVoiceChara() override { return sysVoiceChara_; }
    void SetSysVoiceChara(int number) override { sysVoiceChara_ = number; }
    int SysVoiceCharaMax() override { return 0; }
    engine::Routine PlayVoice(std::string voice, std::string chara, int channel) override;
    void StopVoice(int) override {}
    bool GetVoiceisPlay(int) override { return false; }
    float GetVoiceTime(int) override { return 0.0f; }
    engine::Routine PlaySE(std::string name, int channel) override;
    engine::Routine StopSE(int channel, int time) override;
    engine::Routine StopSEAll(int time) override;
    engine::Routine PlayLSE(std::string name, int channel) override;
    engine::Routine StopLSE(int channel, int time) override;
    engine::Routine PlayBGM(std::string name, bool fade, bool stopfade, bool loop) override;
    engine::Routine StopBGM(int time) override;
    void StopAllAudio() override {}

private:
    int sysVoiceChara_ = 0;
};

// Records every call ("PlaySE:name:channel", "PlaySysSE:name", ...) for
// headless checks. A voice "plays" for the length given in voiceSeconds
// (missing voices are silent), measured in frame time.
class RecordingSound : public ISoundService {
public:
    std::vector<std::string> calls;
    std::vector<std::string> sysSE;  // system effect names in play order
    std::map<std::string, float> voiceSeconds;
    std::string voicePlaying;  // "" when channel 0 is silent
    engine::AudioMixer* mixer = nullptr;
    float bgmMaxVol = 1.0f, seMaxVol = 1.0f;
    int sysVoiceChara = 0, sysVoiceCharaMax = 0;

    engine::AudioMixer* Mixer() override { return mixer; }
    float BgmMaxVol() override { return bgmMaxVol; }
    float SeMaxVol() override { return seMaxVol; }
    void PlaySysSEStart(std::string name) override;
    void PlaySysVoiceStart(std::string name) override { calls.push_back("PlaySysVoice:" + name); }
    int SysVoiceChara() override { return sysVoiceChara; }
    void SetSysVoiceChara(int number) override { sysVoiceChara = number; }
    int SysVoiceCharaMax() override { return sysVoiceCharaMax; }
    engine::Routine PlayVoice(std::string voice, std::string chara, int channel) override;
    void StopVoice(int channel) override;
    bool GetVoiceisPlay(int channel) override;
    float GetVoiceTime(int channel) override;
    engine::Routine PlaySE(std::string name, int channel) override;
    engine::Routine StopSE(int channel, int time) override;
    engine::Routine StopSEAll(int time) override;
    engine::Routine PlayLSE(std::string name, int channel) override;
    engine::Routine StopLSE(int channel, int time) override;
    engine::Routine PlayBGM(std::string name, bool fade, bool stopfade, bool loop) override;
    engine::Routine StopBGM(int time) override;
    void StopAllAudio() override;

private:
    engine::Routine Record(std::string call);
    float voiceStart_ = 0, voiceLength_ = 0;
};

using SoundService = services::Service<ISoundService, SilentSound>;
