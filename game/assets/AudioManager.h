#pragma once
// The one sound service of the process. It owns every source the game sounds
// through (music, movie sound, 8 voice, 8 effect and 8 loop-effect channels,
// system effects and system voices, three single sources), routes them
// through the groups of the mixer "NewAudioMixer" whose dB parameters the
// settings drive, and plays, fades, pauses and stops sounds by name.
//
// Operations named ...Start start the routine of the same name on the
// service and return at once; a caller that must know when a sound has
// started runs the routine itself and awaits it.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "game/core/services/ISoundService.h"

class FileManager;

class AudioManager : public engine::MonoBehaviour {
public:
    static constexpr int SE_CHANNEL = 8;
    static constexpr int LSE_CHANNEL = 8;
    static constexpr int VOICE_CHANNEL = 8;
    static constexpr int kRingSize = 8;
    static constexpr const char* kObjectName = "AudioManager";
    static constexpr const char* kMixerResource = "Audio/NewAudioMixer";
    static constexpr const char* kSysVoiceTable = "config/sysvoice_info";
    static constexpr const char* kDefaultVoiceGroup = "ETC";

    using SourceArray = std::array<engine::AudioSource*, 8>;

    // --- process-wide ------------------------------------------------------
    // Created on first use on an object "AudioManager" kept across scene loads.
    static AudioManager* Instance();
    static inline engine::Ref<AudioManager> mInstance;
    static inline engine::AudioMixer* Mixer = nullptr;
    static inline int sysvoiceCharaNo = 0;  // index into the prefixes; == their count: random
    static inline int sysvoiceCharaMax = 0;
    static inline std::string voicename;  // last name started on a voice channel
    static inline float bgmMaxVol = 1.0f;
    static inline float seMaxVol = 1.0f;
    static inline std::string prev_selectobjectname;

    // --- sources -------------------------------------------------------------
    engine::AudioSource* bgm = nullptr;
    engine::AudioSource* movie = nullptr;
    engine::AudioSource* voice = nullptr;
    engine::AudioSource* se = nullptr;
    engine::AudioSource* lse = nullptr;
    engine::AudioSource* sysse = nullptr;
    engine::AudioSource* sysvoice = nullptr;
    SourceArray seArray{};
    SourceArray lseArray{};
    SourceArray voiceArray{};

    engine::AudioMixerGroup* MASTER = nullptr;
    engine::AudioMixerGroup* BGMGROUP = nullptr;
    engine::AudioMixerGroup* SEGROUP = nullptr;
    engine::AudioMixerGroup* VOICEGROUP = nullptr;

    // --- clips and state -----------------------------------------------------
    std::map<std::string, engine::AudioClipPtr> audioClipDic;  // the preloaded system effects
    std::map<std::string, std::string> VoiceGroupDic;
    std::vector<engine::AudioClipPtr> audioClip = std::vector<engine::AudioClipPtr>(kRingSize);
    std::vector<engine::AudioClipPtr> sysaudioClip = std::vector<engine::AudioClipPtr>(kRingSize);
    std::vector<engine::AudioClipPtr> sysvoiceaudioClip = std::vector<engine::AudioClipPtr>(kRingSize);
    int secount = 0;
    int syssecount = 0;
    int sysvoicecount = 0;
    int lsecount = 0;
    std::vector<std::string> sysvoiceCharaFilePreFix;
    FileManager* filemanager = nullptr;

    // Music state.
    std::string playingBGMName;
    bool bgmstop = false;

    // --- set-up ----------------------------------------------------------------
    void ConfigLoad();

    // --- effects -----------------------------------------------------------------
    void PlaySEStart(std::string sounddata, int channel);
    engine::Routine PlaySE(std::string sounddata, int channel);
    void PlayLSEStart(std::string sounddata, int channel);
    engine::Routine PlayLSE(std::string sounddata, int channel);
    engine::Routine PlaySE(engine::AudioClipPtr clip);
    engine::Routine PlaySE(engine::AudioClipPtr clip, int channel);
    engine::Routine PlayLSE(engine::AudioClipPtr clip, int channel);
    engine::Routine StopSE(int channel, int time);
    engine::Routine StopLSE(int channel, int time);
    // Fades any source out over `time` (0: silent now, stopped next frame).
    engine::Routine StopSE(engine::AudioSource* source, int time);
    engine::Routine StopSEAll(int time);
    void PauseSE(int channel);
    void PauseLSE(int channel);
    void UnPauseSE(int channel);
    void UnPauseLSE(int channel);
    void PauseSEAll();
    void UnPauseSEAll();
    const SourceArray& GetPlaySE() const { return seArray; }
    const SourceArray& GetPlayLSE() const { return lseArray; }

    // --- voices ------------------------------------------------------------------
    void PlayVoiceStart(std::string voicedata, std::string chara, int channel);
    engine::Routine PlayVoice(std::string voicedata, std::string chara, int channel);
    engine::Routine PreLoadVoice(std::string voicedata, std::string chara, int channel);
    engine::Routine PlayVoice(int channel);
    bool GetVoiceisPlay(int channel) const;
    float GetVoiceTime(int channel) const;
    void StopVoice(int channel);
    void PauseVoice(int channel);
    void UnPauseVoice(int channel);

    // --- system sounds and movie sound ----------------------------------------------
    void PlaySysSEStart(std::string sounddata);
    engine::Routine PlaySysSE(std::string sounddata);
    engine::Routine PlaySysSE(engine::AudioClipPtr clip);
    void PlaySysVoiceStart(std::string sounddata);
    engine::Routine PlaySysVoice(std::string sounddata);
    bool GetSysVoiceisPlaying() const;
    void PlayMovieBGM(engine::AudioClipPtr clip);
    void StopMovieBGM();
    void PauseMovieBGM();
    void UnPauseMovieBGM();

    // --- everything at once ----------------------------------------------------------
    void StopAllAudio();
    void PauseAllAudio();
    void UnPauseAllAudio();

    // --- music -----------------------------------------------------------------------
    void PlayBGMStart(std::string sounddata, bool fade, bool stopfade, bool _loop);
    engine::Routine PlayBGM(std::string sounddata, bool fade, bool stopfade, bool _loop);
    engine::Routine StopBGM(int time);
    engine::Routine PauseBGM(bool pause);
    engine::Routine UnPauseBGM();
    bool GetBGMisPlaying() const;
    float GetBGMTime() const;
    void SetBGMLooping(bool loop);
    void ChangeSceneBGM();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);

    // A music fade of t ms lasts this many frames at the current target frame rate.
    static float FadeFrames(float milliseconds);
    // The system-voice prefixes of a table text, in line order.
    static std::vector<std::string> ParseSysVoiceTable(const std::string& text);
    // The voice group of a speaker ("ETC" unless VoiceGroupDic names another).
    std::string VoiceGroupOf(const std::string& chara) const;
    engine::AudioMixerGroup* FindGroup(const std::string& name) const;
    // The system-voice name for a sound: prefix + "_" + name of the chosen character.
    std::string SysVoiceName(const std::string& sounddata) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioSource* AddSource(engine::AudioMixerGroup* group, bool loop);
    engine::AudioSource* Channel(const SourceArray& channels, int channel, const char* what) const;
    engine::Routine SceneBGM();
    engine::Routine PlayByName(engine::AudioSource* source, std::string sounddata);
    engine::Routine PlayGiven(engine::AudioSource* source, engine::AudioClipPtr clip);
    static engine::AudioMixer* LoadMixer();

    size_t sceneLoadedListener_ = 0;
    bool listening_ = false;
};

// The process's sound service: every call goes to the live AudioManager
// (created on first use), so the binding outlives any one instance. The
// mixer, the slider ceilings and the system-voice choice are process-wide
// and are read without creating one.
class AudioManagerSound final : public ISoundService {
public:
    engine::AudioMixer* Mixer() override { return AudioManager::Mixer; }
    float BgmMaxVol() override { return AudioManager::bgmMaxVol; }
    float SeMaxVol() override { return AudioManager::seMaxVol; }
    void PlaySysSEStart(std::string name) override { AudioManager::Instance()->PlaySysSEStart(std::move(name)); }
    void PlaySysVoiceStart(std::string name) override { AudioManager::Instance()->PlaySysVoiceStart(std::move(name)); }
    int SysVoiceChara() override { return AudioManager::sysvoiceCharaNo; }
    void SetSysVoiceChara(int number) override { AudioManager::sysvoiceCharaNo = number; }
    int SysVoiceCharaMax() override;
    engine::Routine PlayVoice(std::string voice, std::string chara, int channel) override;
    void StopVoice(int channel) override { AudioManager::Instance()->StopVoice(channel); }
    bool GetVoiceisPlay(int channel) override { return AudioManager::Instance()->GetVoiceisPlay(channel); }
    float GetVoiceTime(int channel) override { return AudioManager::Instance()->GetVoiceTime(channel); }
    engine::Routine PlaySE(std::string name, int channel) override;
    engine::Routine StopSE(int channel, int time) override;
    engine::Routine StopSEAll(int time) override;
    engine::Routine PlayLSE(std::string name, int channel) override;
    engine::Routine StopLSE(int channel, int time) override;
    engine::Routine PlayBGM(std::string name, bool fade, bool stopfade, bool loop) override;
    engine::Routine StopBGM(int time) override;
    void StopAllAudio() override { AudioManager::Instance()->StopAllAudio(); }
};
