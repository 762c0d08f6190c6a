/*
 * Plays the game's music, effects, voices and system sounds from one object that outlives scene
 * changes. Awake builds the mixer groups and one audio source per use, and the play methods load a
 * clip, put it on a source and start it, mostly a frame later. Methods returning a Routine must be
 * awaited or started; those ending in Start do that for the caller. Music has a single source, and
 * the flag bgmstop lets a new track call off a fade-out still running. Scene loads choose the
 * music through SceneBGM, which acts when the track name changes.
 */
#include "game/assets/AudioManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <sstream>

#include "engine/app/World.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SceneMusic.h"
#include "game/assets/SoundClipLoader.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Assert.h"
#include "game/core/Config.h"

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::NextFrame;
using engine::Routine;

namespace {

// Loaded once in Awake into audioClipDic, which PlaySysSE hands to the loader with each request.
constexpr const char* kSysSENames[] = {"sysse_cancel", "sysse_error", "sysse_ok", "sysse_select"};

// NaN counts as silence, so a fade that meets one ends instead of working out further steps from
// it.
bool Silent(float volume) { return volume == 0.0f || std::isnan(volume); }

// Frame time in units of 1/60 s: 1 per frame at 60 frames per second.
float FrameSteps() { return engine::Time::deltaTime * 60.0f; }

// A rate of zero or less sets no usable target; 60 stands in, which also keeps the divisions by
// this value valid.
float TargetFrameRate() {
    int rate = engine::FramePacing::targetFrameRate;
    return rate > 0 ? static_cast<float>(rate) : 60.0f;
}

// The casts to unsigned char are needed because isspace is undefined for negative char values,
// which bytes of UTF-8 text can be. Text of nothing but spaces comes back empty.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Plays the source's clip from its start, also when it was paused or is
// already playing.
void PlayFromStart(AudioSource* source) {
    source->Stop();
    source->Play();
}

std::mt19937& Random() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

// --- creation ----------------------------------------------------------------

AudioManager* AudioManager::Instance() {
    // The first call creates the service, and later calls return the same one. Its object is kept
    // across scene loads, so sounds and settings survive a change of screen.
    if (!mInstance) {
        engine::GameObject* obj = engine::GameObject::Create(kObjectName);
        // The service needs an audio source on its object: that one is the music.
        obj->AddComponent<AudioSource>();
        mInstance = obj->AddComponent<AudioManager>();
        engine::DontDestroyOnLoad(obj);
    }
    Assert::Check(static_cast<bool>(mInstance));
    return mInstance.get();
}

engine::AudioMixer* AudioManager::LoadMixer() {
    if (engine::AudioMixer* mixer = engine::AudioMixer::Load(kMixerResource)) return mixer;
    // Without the built-in mixer the game would go silent and the settings
    // would reach nothing; build the same tree so both still work.
    engine::Log::Error(std::string("AudioManager: built-in mixer \"") + kMixerResource +
                       "\" is missing or damaged; using the default group tree");
    engine::AudioMixer* mixer = engine::AudioMixer::Create("NewAudioMixer");
    mixer->ExposeParameter("MasterVolume", mixer->master());
    mixer->ExposeParameter("BGMVolume", mixer->AddGroup("BGM"));
    mixer->ExposeParameter("SEVolume", mixer->AddGroup("SE"));
    engine::AudioMixerGroup* voiceGroup = mixer->AddGroup("VOICE");
    mixer->ExposeParameter("VOICEVolume", voiceGroup);
    // Placed under the voice group, so the voice volume also governs it while it keeps a volume of
    // its own. The group names made here must match those Awake looks up.
    mixer->ExposeParameter("ETCVolume", mixer->AddGroup(kDefaultVoiceGroup, voiceGroup));
    return mixer;
}

// One prefix a line. Trimming also removes the carriage return of Windows line ends. The lines "
// aa ", ";note", "" and "bb" give aa and bb; the order matters, since sysvoiceCharaNo indexes this
// list.
std::vector<std::string> AudioManager::ParseSysVoiceTable(const std::string& text) {
    std::vector<std::string> prefixes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string word = Trim(line);
        if (word.empty() || word.front() == ';') continue;
        prefixes.push_back(word);
    }
    return prefixes;
}

AudioSource* AudioManager::AddSource(engine::AudioMixerGroup* group, bool loop) {
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->outputAudioMixerGroup = group;
    return source;
}

// The order counts: the mixer comes before its groups, and the groups before the sources, because
// each source is given its group pointer as it is made.
void AudioManager::Awake() {
    filemanager = FileManager::Instance();

    for (const char* name : kSysSENames)
        audioClipDic[name] = engine::LoadAudioClipResource(std::string("sysse/") + name);

    Mixer = LoadMixer();
    MASTER = FindGroup("Master");
    BGMGROUP = FindGroup("BGM");
    SEGROUP = FindGroup("SE");
    VOICEGROUP = FindGroup("VOICE");

    VoiceGroupDic["キャラ名"] = kDefaultVoiceGroup;

    if (auto text = engine::Resources::LoadText(kSysVoiceTable)) {
        sysvoiceCharaFilePreFix = ParseSysVoiceTable(*text);
    } else {
        engine::Log::Warning(std::string("AudioManager: no built-in text \"") + kSysVoiceTable +
                             "\"; system voices use their bare names");
    }
    sysvoiceCharaMax = static_cast<int>(sysvoiceCharaFilePreFix.size());

    // Looked up before any other source is added, so it is the one Instance put on the object and
    // not a later channel.
    bgm = GetComponent<AudioSource>();
    if (!bgm) bgm = gameObject()->AddComponent<AudioSource>();
    bgm->playOnAwake = false;
    bgm->outputAudioMixerGroup = BGMGROUP;
    // Movie sound shares the music group, so the music volume setting covers it as well.
    movie = AddSource(BGMGROUP, false);
    voice = AddSource(VOICEGROUP, false);
    se = AddSource(SEGROUP, false);
    lse = AddSource(SEGROUP, true);
    sysse = AddSource(SEGROUP, false);
    sysvoice = AddSource(VOICEGROUP, false);
    for (auto& s : seArray) s = AddSource(SEGROUP, false);
    for (auto& s : lseArray) s = AddSource(SEGROUP, true);
    for (auto& s : voiceArray) s = AddSource(VOICEGROUP, false);

    secount = syssecount = sysvoicecount = lsecount = 0;

    // Covers the scene already open, whose load came before the listener that Start adds.
    StartCoroutine(SceneBGM());
}

void AudioManager::Start() {
    // The flag keeps the handler from being added twice, and OnDestroy removes just the one
    // remembered here.
    if (!listening_) {
        sceneLoadedListener_ = engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
        listening_ = true;
    }
    ConfigLoad();
}

void AudioManager::OnDestroy() {
    // The handler holds a bare this pointer; left in place it would be called on a destroyed
    // object at the next scene load.
    if (listening_) engine::SceneManager::sceneLoaded.RemoveListener(sceneLoadedListener_);
    listening_ = false;
}

void AudioManager::ConfigLoad() {
    Config::InitConfig();
    Config::LoadConfig_VELQ();
}

// Takes the first match. Null, when there is no mixer or no such group, leaves a source without a
// group.
engine::AudioMixerGroup* AudioManager::FindGroup(const std::string& name) const {
    if (!Mixer) return nullptr;
    auto groups = Mixer->FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

// The one range check for numbered channels. A number outside 0 to size - 1 is logged and gives
// null, which callers treat as nothing to do.
AudioSource* AudioManager::Channel(const SourceArray& channels, int channel, const char* what) const {
    if (channel < 0 || channel >= static_cast<int>(channels.size())) {
        engine::Log::Warning(std::string("AudioManager: no ") + what + " channel " + std::to_string(channel));
        return nullptr;
    }
    return channels[static_cast<size_t>(channel)];
}

// --- effects -----------------------------------------------------------------------

void AudioManager::PlaySEStart(std::string sounddata, int channel) {
    StartCoroutine(PlaySE(std::move(sounddata), channel));
}
void AudioManager::PlayLSEStart(std::string sounddata, int channel) {
    StartCoroutine(PlayLSE(std::move(sounddata), channel));
}

Routine AudioManager::PlayByName(AudioSource* source, std::string sounddata) {
    if (!source) co_return;
    SoundClipLoader::ClipRoutine load = SoundClipLoader::Load(SoundClipLoader::Kind::SE, sounddata);
    AudioClipPtr clip = co_await std::move(load);
    // A sound that cannot be loaded leaves whatever the channel is playing alone.
    if (!clip) co_return;
    source->set_clip(clip);
    // Set on each play because a fade-out leaves the source at volume 0, and the next sound would
    // be silent.
    source->volume = 1.0f;
    co_await NextFrame{};
    PlayFromStart(source);
}

Routine AudioManager::PlaySE(std::string sounddata, int channel) {
    // A plain function that returns the other routine: the channel is checked at the call, and a
    // bad one yields a routine that ends at once.
    return PlayByName(Channel(seArray, channel, "effect"), std::move(sounddata));
}

Routine AudioManager::PlayLSE(std::string sounddata, int channel) {
    return PlayByName(Channel(lseArray, channel, "loop-effect"), std::move(sounddata));
}

Routine AudioManager::PlaySE(AudioClipPtr clip) {
    // The slot is taken now, so two effects started in one frame each keep
    // and play their own clip.
    const size_t slot = static_cast<size_t>(secount);
    audioClip[slot] = clip;
    secount = (secount + 1) % static_cast<int>(audioClip.size());
    co_await NextFrame{};
    se->volume = 1.0f;
    // One-shots mix on the shared source, so effects started this way overlap; on a numbered
    // channel a new clip replaces the old one.
    if (audioClip[slot]) se->PlayOneShot(audioClip[slot]);
}

Routine AudioManager::PlayGiven(AudioSource* source, AudioClipPtr clip) {
    if (!source || !clip) co_return;
    source->set_clip(clip);
    source->volume = 1.0f;
    co_await NextFrame{};
    PlayFromStart(source);
    co_await NextFrame{};
}

Routine AudioManager::PlaySE(AudioClipPtr clip, int channel) {
    return PlayGiven(Channel(seArray, channel, "effect"), std::move(clip));
}

Routine AudioManager::PlayLSE(AudioClipPtr clip, int channel) {
    return PlayGiven(Channel(lseArray, channel, "loop-effect"), std::move(clip));
}

// Lowers the volume frame by frame and stops the source on the pass that finds it silent. At 60
// frames per second, a start volume of 1 and a time of 600 give a step of 1 * (1 / 600) * 60 =
// 0.1, so about ten frames. A time of zero or less takes the whole volume in one step, and the
// stop follows a frame later.
Routine AudioManager::StopSE(AudioSource* source, int time) {
    if (!source) co_return;
    const float start = source->volume;
    while (true) {
        if (Silent(source->volume)) {
            source->Stop();
            co_return;
        }
        // The step is fixed from the starting volume; a sound put on the
        // source meanwhile fades out with it.
        float step = time > 0 ? FrameSteps() * (start / static_cast<float>(time)) * (60.0f / TargetFrameRate() * 60.0f)
                              : source->volume;
        source->volume = std::max(0.0f, source->volume - step);
        co_await NextFrame{};
    }
}

// Starts the fade on its own and ends after one frame, so a caller that awaits this does not wait
// for silence.
Routine AudioManager::StopSE(int channel, int time) {
    if (AudioSource* source = Channel(seArray, channel, "effect")) StartCoroutine(StopSE(source, time));
    co_await NextFrame{};
}

Routine AudioManager::StopLSE(int channel, int time) {
    if (AudioSource* source = Channel(lseArray, channel, "loop-effect")) StartCoroutine(StopSE(source, time));
    co_await NextFrame{};
}

Routine AudioManager::StopSEAll(int time) {
    // One index runs over both arrays, so they must have the same length. Voices and system sounds
    // are left playing.
    for (size_t i = 0; i < seArray.size(); ++i) {
        StartCoroutine(StopSE(seArray[i], time));
        StartCoroutine(StopSE(lseArray[i], time));
    }
    StartCoroutine(StopSE(lse, time));
    StartCoroutine(StopSE(se, time));
    co_await NextFrame{};
}

void AudioManager::PauseSE(int channel) {
    if (AudioSource* s = Channel(seArray, channel, "effect")) s->Pause();
}
void AudioManager::PauseLSE(int channel) {
    if (AudioSource* s = Channel(lseArray, channel, "loop-effect")) s->Pause();
}
void AudioManager::UnPauseSE(int channel) {
    if (AudioSource* s = Channel(seArray, channel, "effect")) s->UnPause();
}
void AudioManager::UnPauseLSE(int channel) {
    if (AudioSource* s = Channel(lseArray, channel, "loop-effect")) s->UnPause();
}

void AudioManager::PauseSEAll() {
    for (size_t i = 0; i < seArray.size(); ++i) {
        seArray[i]->Pause();
        lseArray[i]->Pause();
    }
}

void AudioManager::UnPauseSEAll() {
    for (size_t i = 0; i < seArray.size(); ++i) {
        seArray[i]->UnPause();
        lseArray[i]->UnPause();
    }
}

// --- voices --------------------------------------------------------------------------

std::string AudioManager::VoiceGroupOf(const std::string& chara) const {
    // A character without an entry gets the default voice group, so each voice has a group name to
    // look up.
    auto it = VoiceGroupDic.find(chara);
    return it != VoiceGroupDic.end() ? it->second : kDefaultVoiceGroup;
}

void AudioManager::PlayVoiceStart(std::string voicedata, std::string chara, int channel) {
    StartCoroutine(PlayVoice(std::move(voicedata), std::move(chara), channel));
}

// Loads a line, puts it on the channel, routes it to the character's mixer group and starts it a
// frame later. voicename is set once playback has been asked for, so a line that failed to load
// does not appear there.
Routine AudioManager::PlayVoice(std::string voicedata, std::string chara, int channel) {
    AudioSource* source = Channel(voiceArray, channel, "voice");
    if (!source) co_return;
    const std::string group = VoiceGroupOf(chara);
    SoundClipLoader::ClipRoutine load = SoundClipLoader::Load(SoundClipLoader::Kind::VOICE, voicedata);
    AudioClipPtr clip = co_await std::move(load);
    if (!clip) {
        // The previous line must not go on speaking in place of the one that could not be loaded.
        source->Stop();
        co_return;
    }
    source->set_clip(clip);
    source->volume = 1.0f;
    co_await NextFrame{};
    source->outputAudioMixerGroup = FindGroup(group);
    PlayFromStart(source);
    voicename = voicedata;
    // Ends once the voice is audibly under way. A voice stopped before it got
    // there ends the wait too, or a caller waiting for it would hang.
    while (source->time() == 0.0f && source->isPlaying()) co_await NextFrame{};
}

// Searches in order: a local file, the asset bundles, then the built-in voice resources. A clip
// from the last two is just put on the source, ready for PlayVoice(int) to start it.
Routine AudioManager::PreLoadVoice(std::string voicedata, std::string chara, int channel) {
    AudioSource* source = Channel(voiceArray, channel, "voice");
    if (!source) co_return;
    const std::string group = VoiceGroupOf(chara);
    std::string address = SoundClipLoader::LocalFileAddress(voicedata);
    if (!address.empty()) {
        engine::RoutineOf<SoundClipLoader::Fetch> load = SoundClipLoader::LoadAddress(address);
        const SoundClipLoader::Fetch fetch = co_await std::move(load);
        // Both are required: a fetch that brought no bytes counts as failed even if it carries a
        // clip.
        if (fetch.bytes > 0 && fetch.clip) {
            source->volume = 1.0f;
            source->set_clip(fetch.clip);
            source->outputAudioMixerGroup = FindGroup(group);
            PlayFromStart(source);
            voicename = voicedata;
        } else {
            source->Stop();
        }
        co_return;
    }
    AudioClipPtr clip = MyAssetBundleManager::GetAssetBundleVOICE(SoundClipLoader::Stem(voicedata));
    if (!clip) {
        clip = engine::LoadAudioClipResource(std::string("voice/") + SoundClipLoader::Stem(voicedata));
        co_await NextFrame{};
    }
    if (!clip) co_return;
    source->set_clip(clip);
    source->volume = 1.0f;
    co_await NextFrame{};
    source->outputAudioMixerGroup = FindGroup(group);
    voicename = voicedata;
    co_await NextFrame{};
}

// Starts the clip already on the channel, such as one PreLoadVoice put there. Like the loading
// version, it ends when playback has moved off zero or has stopped.
Routine AudioManager::PlayVoice(int channel) {
    AudioSource* source = Channel(voiceArray, channel, "voice");
    if (!source) co_return;
    PlayFromStart(source);
    while (source->time() == 0.0f && source->isPlaying()) co_await NextFrame{};
}

bool AudioManager::GetVoiceisPlay(int channel) const {
    AudioSource* s = Channel(voiceArray, channel, "voice");
    return s && s->isPlaying();
}

float AudioManager::GetVoiceTime(int channel) const {
    AudioSource* s = Channel(voiceArray, channel, "voice");
    return s ? s->time() : 0.0f;
}

void AudioManager::StopVoice(int channel) {
    if (AudioSource* s = Channel(voiceArray, channel, "voice")) s->Stop();
}
void AudioManager::PauseVoice(int channel) {
    if (AudioSource* s = Channel(voiceArray, channel, "voice")) s->Pause();
}
void AudioManager::UnPauseVoice(int channel) {
    if (AudioSource* s = Channel(voiceArray, channel, "voice")) s->UnPause();
}

// --- system sounds and movie sound --------------------------------------------------------

void AudioManager::PlaySysSEStart(std::string sounddata) { StartCoroutine(PlaySysSE(std::move(sounddata))); }

Routine AudioManager::PlaySysSE(std::string sounddata) {
    SoundClipLoader::ClipRoutine load = SoundClipLoader::LoadSysSE(sounddata, &audioClipDic);
    AudioClipPtr clip = co_await std::move(load);
    if (!clip) co_return;
    // The slot is taken after the load, and nothing waits between here and the counter's step, so
    // two requests loading together cannot take the same slot.
    const size_t slot = static_cast<size_t>(syssecount);
    sysaudioClip[slot] = clip;
    sysse->volume = 1.0f;
    sysse->PlayOneShot(sysaudioClip[slot]);
    syssecount = (syssecount + 1) % static_cast<int>(sysaudioClip.size());
    co_await NextFrame{};
}

Routine AudioManager::PlaySysSE(AudioClipPtr clip) {
    const size_t slot = static_cast<size_t>(syssecount);
    sysaudioClip[slot] = clip;
    // Moved on before the wait, so another sound started in the same frame gets the next slot.
    syssecount = (syssecount + 1) % static_cast<int>(sysaudioClip.size());
    sysse->volume = 1.0f;
    co_await NextFrame{};
    if (sysaudioClip[slot]) sysse->PlayOneShot(sysaudioClip[slot]);
}

// Puts the selected character's prefix before the sound name. With the prefixes aa and bb,
// selector 1 turns hello into bb_hello, selector 2 (the count) draws one of the two at random on
// each call, and selector 7 falls back to aa_hello.
std::string AudioManager::SysVoiceName(const std::string& sounddata) const {
    const int count = static_cast<int>(sysvoiceCharaFilePreFix.size());
    // Without a table the bare name is used; this also keeps the random draw below from getting
    // the empty range 0 to -1.
    if (count == 0) return sounddata;
    int index = sysvoiceCharaNo;
    if (index == count) index = std::uniform_int_distribution<int>(0, count - 1)(Random());
    // The selector stays within 0..count; anything else is a stale setting.
    if (index < 0 || index >= count) index = 0;
    return sysvoiceCharaFilePreFix[static_cast<size_t>(index)] + "_" + sounddata;
}

void AudioManager::PlaySysVoiceStart(std::string sounddata) { StartCoroutine(PlaySysVoice(std::move(sounddata))); }

Routine AudioManager::PlaySysVoice(std::string sounddata) {
    const std::string name = SysVoiceName(sounddata);
    SoundClipLoader::ClipRoutine load = SoundClipLoader::LoadSysVoice(name);
    AudioClipPtr clip = co_await std::move(load);
    sysvoiceaudioClip[static_cast<size_t>(sysvoicecount)] = clip;
    sysvoice->volume = 1.0f;
    // One-shots would overlap, so the earlier system voice is cut first. This happens even when
    // the new clip failed to load, and then nothing plays.
    sysvoice->Stop();
    if (clip) sysvoice->PlayOneShot(clip);
    co_await NextFrame{};
}

bool AudioManager::GetSysVoiceisPlaying() const { return sysvoice->isPlaying(); }

void AudioManager::PlayMovieBGM(AudioClipPtr clip) {
    movie->set_clip(std::move(clip));
    PlayFromStart(movie);
}
void AudioManager::StopMovieBGM() { movie->Stop(); }
void AudioManager::PauseMovieBGM() { movie->Pause(); }
void AudioManager::UnPauseMovieBGM() { movie->UnPause(); }

// --- everything at once ------------------------------------------------------------------

void AudioManager::StopAllAudio() {
    voiceArray[0]->Stop();
    // A time of 0 picks the immediate ways out: the music stops and drops its clip, and the
    // effects go to volume 0 and stop on their next pass.
    StartCoroutine(StopBGM(0));
    StartCoroutine(StopSEAll(0));
    StartCoroutine(StopLSE(0, 0));
}

void AudioManager::PauseAllAudio() {
    voiceArray[0]->Pause();
    StartCoroutine(PauseBGM(true));
    PauseSEAll();
}

void AudioManager::UnPauseAllAudio() {
    voiceArray[0]->UnPause();
    StartCoroutine(UnPauseBGM());
    UnPauseSEAll();
}

// --- music --------------------------------------------------------------------------------

float AudioManager::FadeFrames(float milliseconds) { return milliseconds / (60.0f / TargetFrameRate() * 16.7f); }

void AudioManager::PlayBGMStart(std::string sounddata, bool fade, bool stopfade, bool _loop) {
    StartCoroutine(PlayBGM(std::move(sounddata), fade, stopfade, _loop));
}

// Switches the music to another track, optionally fading the old one out and the new one in. The
// request does nothing for an empty name, and a track that is already on the source goes on
// without a restart.
Routine AudioManager::PlayBGM(std::string sounddata, bool fade, bool stopfade, bool _loop) {
    if (sounddata.empty()) co_return;
    bgm->loop = _loop;
    // Tells a StopBGM fade still running to give up; otherwise it would go on to silence and clear
    // the source this track is about to use.
    bgmstop = false;

    SoundClipLoader::ClipRoutine load = SoundClipLoader::Load(SoundClipLoader::Kind::BGM, sounddata);
    AudioClipPtr clip = co_await std::move(load);
    // The current music plays on when the new track cannot be loaded.
    if (!clip) co_return;
    // The clip on the source carries the requested name, so this compares
    // requested names: the same track goes on where it is.
    if (bgm->clip() && (bgm->clip()->name == clip->name || bgm->clip()->name == sounddata)) co_return;

    if (bgm->isPlaying() && stopfade) {
        const float start = bgm->volume;
        // About 60 at a target of 60 frames per second: 1000 / (60 / 60 * 16.7). f grows by 1 a
        // frame at that rate, so a full fade takes about a second.
        const float frames = FadeFrames(1000.0f);
        float f = 0.0f;
        while (!Silent(bgm->volume)) {
            // The slope is fixed for full volume, so a track at 0.5 is silent after about 30 of
            // those 60 steps.
            bgm->volume = std::max(0.0f, start - f / frames);
            f += FrameSteps();
            co_await NextFrame{};
        }
    }

    bgm->Stop();
    bgm->set_clip(clip);
    clip->name = sounddata;
    bgm->Play();

    if (fade) {
        // Set to zero right after Play, so the ramp raises the new track from silence.
        bgm->volume = 0.0f;
        // Ends early when something else sets the volume meanwhile.
        engine::Routine fadeIn = engine::Ramp(
            FadeFrames(1000.0f), [this](float v) { bgm->volume = v; },
            [this] { return bgm->volume == 1.0f || std::isnan(bgm->volume); });
        co_await std::move(fadeIn);
    }

    // The key is the upper-case stem, so names that differ only in letter case share one entry. It
    // is written after the fade-in, once the track is fully in.
    ADVManagerStatics::AlreadyRead_BGM[Upper(SoundClipLoader::Stem(sounddata))] = 1;
    // Needed without a fade-in too: after the old track was faded out the source stands at 0.
    bgm->volume = 1.0f;
}

// Stops the music at once or over the given time in milliseconds. While it fades, bgmstop is the
// link to PlayBGM: this sets it, and a newer track request clears it, which ends the fade without
// touching the source further.
Routine AudioManager::StopBGM(int time) {
    bgmstop = true;
    if (!bgm->isPlaying()) {
        co_await NextFrame{};
        co_return;
    }
    if (time <= 0) {
        bgm->volume = 0.0f;
        bgm->Stop();
        // Dropping the clip matters: PlayBGM compares names with the clip on the source, and a
        // request for the same track would otherwise return without starting it.
        bgm->set_clip(nullptr);
        co_return;
    }
    const float start = bgm->volume;
    const float frames = FadeFrames(static_cast<float>(time));
    float f = 0.0f;
    while (!Silent(bgm->volume) && bgmstop) {
        // Skipping through the story does not wait for the fade; the music ends on this frame.
        if (ADVManagerStatics::skip) {
            bgm->volume = 0.0f;
            bgm->Stop();
            bgm->set_clip(nullptr);
            co_return;
        }
        // Scaled by the starting volume, so the fade takes its full time from any level. From 0.8,
        // halfway through 60 frames, it is 0.8 - 0.8 * 30 / 60 = 0.4.
        bgm->volume = std::max(0.0f, start - start * f / frames);
        f += FrameSteps();
        co_await NextFrame{};
    }
    if (!bgmstop) co_return;  // a new track was asked for meanwhile
    bgm->volume = 0.0f;
    bgm->Stop();
    bgm->set_clip(nullptr);
    // Forgets the scene's track, so the next SceneBGM sees a changed name and starts it even if it
    // is the one just faded out.
    playingBGMName = "";
}

Routine AudioManager::PauseBGM(bool pause) {
    if (pause)
        bgm->Pause();
    else
        bgm->Play();
    co_await NextFrame{};
}

Routine AudioManager::UnPauseBGM() {
    bgm->UnPause();
    co_await NextFrame{};
}

bool AudioManager::GetBGMisPlaying() const { return bgm->isPlaying(); }
float AudioManager::GetBGMTime() const { return bgm->time(); }
void AudioManager::SetBGMLooping(bool loop) { bgm->loop = loop; }

void AudioManager::ChangeSceneBGM() { StartCoroutine(SceneBGM()); }

void AudioManager::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) { StartCoroutine(SceneBGM()); }

Routine AudioManager::SceneBGM() {
    co_await NextFrame{};
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Starts from the present name, so a scene that has no track of its own leaves the music as it
    // is.
    std::string name = playingBGMName;
    if (active) {
        if (auto track = SceneMusic::TrackForScene(active->name())) name = *track;
    }
    if (name != playingBGMName) {
        // Recorded before the track is loaded, so another scene event during the load does not
        // start it a second time.
        playingBGMName = name;
        StartCoroutine(PlayBGM(name, false, false, true));
    }
}

// The world reset between tests puts these back to their start-up values.
namespace {
// The variable is there for its initialiser, which registers these statics when the program
// starts; nothing reads its value.
[[maybe_unused]] const bool kAudioManagerStatics =
    engine::World::KeepStatics("AudioManager", AudioManager::mInstance, AudioManager::Mixer,
                               AudioManager::sysvoiceCharaNo, AudioManager::sysvoiceCharaMax, AudioManager::voicename,
                               AudioManager::bgmMaxVol, AudioManager::seMaxVol, AudioManager::prev_selectobjectname);
}  // namespace
// --- the service -------------------------------------------------------------------------

int AudioManagerSound::SysVoiceCharaMax() {
    AudioManager::Instance();  // reads the system-voice table when it starts
    return AudioManager::sysvoiceCharaMax;
}
// This and the methods below pass the call on and return the manager's own routine, so awaiting it
// lasts just as long. The first call also creates the service if it does not exist yet.
Routine AudioManagerSound::PlayVoice(std::string voice, std::string chara, int channel) {
    return AudioManager::Instance()->PlayVoice(std::move(voice), std::move(chara), channel);
}
Routine AudioManagerSound::PlaySE(std::string name, int channel) {
    return AudioManager::Instance()->PlaySE(std::move(name), channel);
}
Routine AudioManagerSound::StopSE(int channel, int time) { return AudioManager::Instance()->StopSE(channel, time); }
Routine AudioManagerSound::StopSEAll(int time) { return AudioManager::Instance()->StopSEAll(time); }
Routine AudioManagerSound::PlayLSE(std::string name, int channel) {
    return AudioManager::Instance()->PlayLSE(std::move(name), channel);
}
Routine AudioManagerSound::StopLSE(int channel, int time) { return AudioManager::Instance()->StopLSE(channel, time); }
Routine AudioManagerSound::PlayBGM(std::string name, bool fade, bool stopfade, bool loop) {
    return AudioManager::Instance()->PlayBGM(std::move(name), fade, stopfade, loop);
}
Routine AudioManagerSound::StopBGM(int time) { return AudioManager::Instance()->StopBGM(time); }
