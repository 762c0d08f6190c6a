/*
 * Mixes sources and streams into interleaved stereo blocks, which go to an SDL device or, on the
 * null device, only move playback along. MixLocked does the work, called by the SDL callback or by
 * Advance: it renders each sounding voice, routes it to the output and its groups, and notes clips
 * that ended. Around it, on the main thread, SyncSources brings settings in and ReportEnded turns
 * the notes into End events. All of this shares one EngineData, reached through D(). Functions
 * named Locked expect the caller to hold its mutex already.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using audio_detail::SourceState;
using audio_detail::Voice;

// Never destroyed: the SDL callback may still run while statics go away.
struct EngineData {
    // Not recursive: code that holds it must not call a function that takes it, such as
    // AudioStream::Push or AudioMixer::SetFloat.
    std::mutex mutex;
    std::vector<std::shared_ptr<SourceState>> states;  // guarded
    std::vector<AudioStream*> streams;  // guarded
    std::vector<AudioSource*> sources;  // main thread
    AudioDeviceKind kind = AudioDeviceKind::Auto;  // Auto: not open
    SDL_AudioDeviceID sdlDevice = 0;
    size_t hook = 0;
    double owedFrames = 0.0;  // null device, fractional frames
    std::vector<float> nullOut;  // guarded, the null device's block
    std::vector<float> lastMixed;  // guarded
    // The last block was silence of lastSamples samples: lastMixed and the
    // group buffers were not written.
    bool lastSilent = true;  // guarded
    size_t lastSamples = 0;  // guarded
    // Starts at 1 while a new group's gainEpoch_ is 0, so the first gain query of a group computes
    // its value.
    uint64_t gainEpoch = 1;  // guarded
    // Scratch buffers of the mixer, reused between blocks.
    std::vector<float> voiceBuf;
    // An entry appears when a voice is first routed through the group. Later sounding blocks zero
    // it but keep it.
    std::map<const AudioMixerGroup*, std::vector<float>> groupBufs;
    std::vector<AudioEventRecord> events;
    Event<const AudioEventRecord&> onEvent;
};

EngineData& D() {
    static EngineData* d = new EngineData;
    return *d;
}

// Ends closer than this to the clip's end count as reached, so that frame
// times that sum to the clip's length in float end it on that frame.
constexpr double kEndSlackFrames = 1e-3;

// Adds the voice's next `seconds` into buf (zeroed, frames * 2) at gain; false
// once a non-looping voice has reached the end of its clip.
bool RenderVoice(Voice& v, bool loop, float pitch, double seconds, int frames, float gain, float* buf) {
    const AudioClip& clip = *v.clip;
    const double length = clip.samples();
    if (length <= 0) return false;
    const int ch = clip.channels();
    const float* data = clip.Samples().data();
    // Seconds set how far the voice moves, frames only how finely it is sampled. A 44100 Hz clip
    // at pitch 1 over 1/60 s advances 735 clip frames; spread over 800 output frames, each step is
    // 0.91875.
    const double advance = seconds * clip.frequency() * std::clamp(pitch, 0.0f, 3.0f);
    const double step = frames > 0 ? advance / frames : 0.0;
    double p = v.position;
    // At gain 0 the samples are skipped but the position below still moves, so a muted voice ends
    // when it would have ended anyway.
    if (gain != 0.0f) {
        for (int i = 0; i < frames; ++i) {
            if (p >= length) {
                if (!loop) break;
                p = std::fmod(p, length);
            }
            const long i0 = static_cast<long>(p);
            long i1 = i0 + 1;
            // After the last frame a loop blends into the first one, which joins the seam;
            // otherwise the last frame is its own neighbour.
            if (i1 >= static_cast<long>(length)) i1 = loop ? 0 : i0;
            const float frac = static_cast<float>(p - static_cast<double>(i0));
            const float* a = data + i0 * ch;
            const float* b = data + i1 * ch;
            // Linear interpolation: p = 2.25 gives 0.75 of frame 2 plus 0.25 of frame 3. Mono
            // feeds both sides, and channels past the second are not heard.
            const float l = a[0] + (b[0] - a[0]) * frac;
            const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
            buf[2 * i] += l * gain;
            buf[2 * i + 1] += r * gain;
            p += step;
        }
    }
    // Moved by the whole advance instead of being taken from p, which gathers rounding at each
    // step and does not move at all at gain 0 or with no frames.
    v.position += advance;
    if (v.position >= length - kEndSlackFrames) {
        if (!loop) return false;
        v.position = std::fmod(v.position, length);
        // The remainder can itself lie within the slack: with length 1000 and position 999.9995,
        // fmod changes nothing, so the loop restarts at 0 here.
        if (v.position >= length - kEndSlackFrames) v.position = 0.0;
    }
    return true;
}

float PeakOf(const std::vector<float>& buf) {
    float peak = 0.0f;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace

// Muted and zero-volume voices count as sounding too, because their positions have to go on moving
// and MixLocked moves nothing when this is false.
bool AudioEngine::AnythingSoundsLocked() {
    for (auto& sp : D().states) {
        const SourceState& s = *sp;
        if (s.main.playing && !s.main.paused && s.main.clip) return true;
        for (const Voice& v : s.oneShots)
            if (!v.paused) return true;
    }
    for (const AudioStream* st : D().streams)
        if (st->playing_ && !st->queue_.empty()) return true;
    return false;
}

namespace {

// Adds the voice's block to the output and to every group it passes through.
void Route(const AudioMixerGroup* group, const float* voice, float* out, size_t samples) {
    auto& d = D();
    for (size_t i = 0; i < samples; ++i) out[i] += voice[i];
    // A voice in "Master/VOICE/ETC" is added to the buffers of ETC, VOICE and Master. It already
    // carries the gain of the whole chain, so no group scales it again.
    for (const AudioMixerGroup* g = group; g; g = g->parent()) {
        auto& buf = d.groupBufs[g];
        // Sizes only a buffer that the lookup has just created; MixLocked has already sized and
        // zeroed the others for this block.
        buf.resize(samples, 0.0f);
        for (size_t i = 0; i < samples; ++i) buf[i] += voice[i];
    }
}

void SdlCallback(void*, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(sizeof(float) * AudioDevice::kChannels);
    float* out = reinterpret_cast<float*>(stream);
    std::lock_guard lock(AudioEngine::Mutex());
    AudioEngine::MixLocked(out, frames, static_cast<double>(frames) / AudioDevice::kSampleRate);
    // Limits only what the device gets. MixLocked has kept the block from before this, so
    // LastMixed and Peak can show levels above 1.
    for (int i = 0; i < frames * AudioDevice::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool OpenSdl() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: SDL audio unavailable: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioDevice::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioDevice::kChannels;
    want.samples = 1024;
    want.callback = SdlCallback;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        Log::Warning(std::string("Audio: cannot open an SDL audio device: ") + SDL_GetError());
        // SDL counts subsystem starts, so the successful one above has to be paired with a quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    D().sdlDevice = dev;
    // SDL opens a device paused; the callback starts to run from here on.
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

void FrameHook() {
    // The null device has no thread that mixes, so Advance does the syncing, mixing and reporting.
    // With SDL the callback mixes, and the frame only passes settings in and events out.
    if (D().kind == AudioDeviceKind::Null) {
        AudioDevice::Advance(Time::deltaTime);
    } else {
        AudioEngine::SyncSources();
        AudioEngine::ReportEnded();
    }
}

}  // namespace

// ---- engine -----------------------------------------------------------------

std::mutex& AudioEngine::Mutex() { return D().mutex; }

float AudioEngine::GroupGainLocked(const AudioMixerGroup* group) {
    if (!group) return 1.0f;
    auto& d = D();
    // One volume change outdates the caches of all groups, since a parent's level also alters its
    // descendants. A group at -20 dB under a Master at -20 dB gets 0.1 * 0.1 = 0.01.
    if (group->gainEpoch_ == d.gainEpoch) return group->gainCache_;
    float gain = 1.0f;
    for (const AudioMixerGroup* g = group; g; g = g->parent_) gain *= AudioMixer::DbToLinear(g->volumeDb_);
    group->gainCache_ = gain;
    group->gainEpoch_ = d.gainEpoch;
    return gain;
}

void AudioEngine::GainsChangedLocked() { ++D().gainEpoch; }

// The first source or stream opens the output. The returned state is shared between the source and
// the mixer's list; only that list needs the lock, as the callback does not touch sources.
std::shared_ptr<SourceState> AudioEngine::AddSource(AudioSource* source) {
    AudioDevice::Open();
    auto state = std::make_shared<SourceState>();
    D().sources.push_back(source);
    std::lock_guard lock(Mutex());
    D().states.push_back(state);
    return state;
}

void AudioEngine::RemoveSource(AudioSource* source) {
    auto& d = D();
    std::erase(d.sources, source);
    std::lock_guard lock(Mutex());
    std::erase(d.states, source->state_);
}

void AudioEngine::AddStream(AudioStream* stream) {
    AudioDevice::Open();
    std::lock_guard lock(Mutex());
    D().streams.push_back(stream);
}

// Waits for a block that is being mixed; afterwards the mixer no longer has the raw pointer. The
// destructor of AudioStream depends on this.
void AudioEngine::RemoveStream(AudioStream* stream) {
    std::lock_guard lock(Mutex());
    std::erase(D().streams, stream);
}

void AudioEngine::MixLocked(float* out, int frames, double seconds) {
    auto& d = D();
    const size_t samples = static_cast<size_t>(std::max(frames, 0)) * AudioDevice::kChannels;
    std::fill(out, out + samples, 0.0f);
    d.lastSamples = samples;
    // With nothing sounding, nothing moves: paused voices keep their place
    // and idle streams hold, so the block is silence.
    d.lastSilent = !AnythingSoundsLocked();
    if (d.lastSilent) return;
    for (auto& [g, buf] : d.groupBufs) buf.assign(samples, 0.0f);
    d.voiceBuf.resize(samples);

    auto mixVoice = [&](Voice& v, const SourceState& s, bool loop, float gain) {
        std::fill(d.voiceBuf.begin(), d.voiceBuf.end(), 0.0f);
        bool alive = RenderVoice(v, loop, s.pitch, seconds, frames, gain, d.voiceBuf.data());
        Route(s.group, d.voiceBuf.data(), out, samples);
        return alive;
    };

    for (auto& sp : d.states) {
        SourceState& s = *sp;
        const float base = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * GroupGainLocked(s.group);
        if (s.main.playing && !s.main.paused && s.main.clip) {
            if (!mixVoice(s.main, s, s.loop, base)) {
                // Only noted here, as the lock is held and this may be SDL's thread; ReportEnded
                // raises the event later. The voice is left stopped at its start.
                s.ended.push_back(s.main.clip);
                s.main.playing = false;
                s.main.position = 0.0;
            }
        }
        for (auto it = s.oneShots.begin(); it != s.oneShots.end();) {
            // One-shots share the source's volume, mute, pitch and group, each with its own scale
            // on top, and never loop. A paused one is kept without being rendered.
            if (it->paused || mixVoice(*it, s, false, base * it->scale)) {
                ++it;
            } else {
                s.ended.push_back(it->clip);
                it = s.oneShots.erase(it);
            }
        }
    }

    for (AudioStream* st : d.streams) {
        if (!st->playing_) continue;
        const float gain = std::clamp(st->volume_, 0.0f, 1.0f) * GroupGainLocked(st->group_);
        std::fill(d.voiceBuf.begin(), d.voiceBuf.end(), 0.0f);
        // Takes whole stereo pairs, at most one block. With 600 samples queued and 1600 needed,
        // 300 frames sound, the rest stays silent, played_ grows by 300 and the stream goes on
        // playing.
        const size_t take = std::min(samples, st->queue_.size() - st->queue_.size() % 2);
        for (size_t i = 0; i < take; ++i) d.voiceBuf[i] = st->queue_[i] * gain;
        st->queue_.erase(st->queue_.begin(), st->queue_.begin() + static_cast<long>(take));
        st->played_ += take / 2;
        Route(st->group_, d.voiceBuf.data(), out, samples);
    }

    d.lastMixed.assign(out, out + samples);
}

void AudioEngine::SyncSources() {
    std::lock_guard lock(Mutex());
    for (AudioSource* src : D().sources) src->SyncLocked();
}

void AudioEngine::ReportEnded() {
    // Copy first: a listener may create or destroy sources.
    std::vector<std::pair<AudioSource*, std::vector<AudioClipPtr>>> due;
    {
        // Held only while collecting: the listeners run further down and may call functions that
        // take this same mutex.
        std::lock_guard lock(Mutex());
        for (AudioSource* src : D().sources)
            if (!src->state_->ended.empty())
                due.emplace_back(src, std::move(src->state_->ended)), src->state_->ended.clear();
    }
    for (auto& [src, clips] : due) {
        // A listener of an earlier entry may have removed this source, so its address is looked up
        // in the list before it is used.
        if (std::find(D().sources.begin(), D().sources.end(), src) == D().sources.end()) continue;
        for (auto& c : clips) src->RecordEvent(AudioEventRecord::Kind::End, c);
    }
}

// ---- device -----------------------------------------------------------------

AudioDeviceKind AudioDevice::Open(AudioDeviceKind kind) {
    auto& d = D();
    // Auto means closed here. To change the kind of an open device, call Close first.
    if (d.kind != AudioDeviceKind::Auto) return d.kind;
    if (kind == AudioDeviceKind::Auto) {
        const char* env = std::getenv("VELQ_AUDIO");
        std::string choice = env ? env : "";
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        bool display = (x11 && *x11) || (wayland && *wayland);
        // The variable is read only when the caller asked for Auto. It wins over the display
        // check, and a value other than these two counts as unset.
        if (choice == "null")
            kind = AudioDeviceKind::Null;
        else if (choice == "sdl" || display)
            kind = AudioDeviceKind::Sdl;
        else
            kind = AudioDeviceKind::Null;
    }
    // A failed SDL try is stored as Null, so Kind() tells what is really in use.
    if (kind == AudioDeviceKind::Sdl && !OpenSdl()) kind = AudioDeviceKind::Null;
    d.kind = kind;
    d.owedFrames = 0.0;
    if (!d.hook) d.hook = FrameLoop::AddServiceHook(FramePhase::BeginFrame, FrameHook, -1000);
    Log::Info(std::string("Audio: output ") + (kind == AudioDeviceKind::Sdl ? "SDL device" : "null device"));
    return kind;
}

void AudioDevice::Close() {
    auto& d = D();
    if (d.sdlDevice) {
        // Must run without the mutex held: SDL waits here for a running callback, which needs the
        // mutex to finish.
        SDL_CloseAudioDevice(d.sdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.sdlDevice = 0;
    }
    if (d.hook) FrameLoop::RemoveHook(d.hook);
    d.hook = 0;
    // Sources and streams stay registered, so a later Open goes on mixing them from where they
    // stood.
    d.kind = AudioDeviceKind::Auto;
}

bool AudioDevice::IsOpen() { return D().kind != AudioDeviceKind::Auto; }

AudioDeviceKind AudioDevice::Kind() { return D().kind; }

void AudioDevice::Advance(double seconds) {
    auto& d = D();
    // The negated comparison refuses NaN along with negative times.
    if (d.kind != AudioDeviceKind::Null || !(seconds >= 0.0)) return;
    AudioEngine::SyncSources();
    d.owedFrames += seconds * kSampleRate;
    // The part below one frame is carried over: 0.0001 s is 4.8 frames, so 4 are mixed now and 0.8
    // waits for the next call.
    const int frames = static_cast<int>(d.owedFrames);
    d.owedFrames -= frames;
    {
        std::lock_guard lock(AudioEngine::Mutex());
        d.nullOut.resize(static_cast<size_t>(frames) * kChannels);
        // Called even for 0 frames, because voices move by seconds and would otherwise fall behind
        // on very short steps.
        AudioEngine::MixLocked(d.nullOut.data(), frames, seconds);
    }
    AudioEngine::ReportEnded();
}

std::vector<float> AudioDevice::LastMixed() {
    std::lock_guard lock(AudioEngine::Mutex());
    if (D().lastSilent) return std::vector<float>(D().lastSamples, 0.0f);
    return D().lastMixed;
}

// Scanned when asked, not for every block.
float AudioDevice::Peak(const AudioMixerGroup* group) {
    std::lock_guard lock(AudioEngine::Mutex());
    auto& d = D();
    // The buffers still hold an older block after a silent one, so they must not be scanned.
    if (d.lastSilent) return 0.0f;
    if (!group) return PeakOf(d.lastMixed);
    auto it = d.groupBufs.find(group);
    return it == d.groupBufs.end() ? 0.0f : PeakOf(it->second);
}

// ---- recorder ---------------------------------------------------------------

const std::vector<AudioEventRecord>& AudioRecorder::Events() { return D().events; }

// Drops the records only; listeners of OnEvent stay subscribed.
void AudioRecorder::Clear() { D().events.clear(); }

void AudioRecorder::Record(AudioEventRecord record) {
    D().events.push_back(record);
    D().onEvent.Invoke(D().events.back());
}

Event<const AudioEventRecord&>& AudioRecorder::OnEvent() { return D().onEvent; }

const char* ToString(AudioEventRecord::Kind kind) {
    switch (kind) {
        case AudioEventRecord::Kind::Play: return "Play";
        case AudioEventRecord::Kind::PlayOneShot: return "PlayOneShot";
        case AudioEventRecord::Kind::Stop: return "Stop";
        case AudioEventRecord::Kind::Pause: return "Pause";
        case AudioEventRecord::Kind::UnPause: return "UnPause";
        case AudioEventRecord::Kind::End: return "End";
    }
    return "?";
}

// ---- stream -----------------------------------------------------------------

std::shared_ptr<AudioStream> AudioStream::Create(const std::string& name) {
    std::shared_ptr<AudioStream> s(new AudioStream);
    s->name_ = name;
    // The mixer keeps a raw pointer, so being registered does not keep the stream alive.
    AudioEngine::AddStream(s.get());
    return s;
}

AudioStream::~AudioStream() { AudioEngine::RemoveStream(this); }

// Copies frames * 2 floats, so the caller may reuse its buffer at once. Samples are mixed one to
// one without resampling and should already be at kSampleRate.
void AudioStream::Push(const float* interleaved, size_t frames) {
    std::lock_guard lock(AudioEngine::Mutex());
    queue_.insert(queue_.end(), interleaved, interleaved + frames * 2);
}

// Also restarts the count of PlayedFrames, but leaves the playing flag, volume and group as they
// are.
void AudioStream::Clear() {
    std::lock_guard lock(AudioEngine::Mutex());
    queue_.clear();
    played_ = 0;
}

size_t AudioStream::QueuedFrames() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return queue_.size() / 2;
}

// Counts frames taken into the mix, which the device may not have put out yet.
size_t AudioStream::PlayedFrames() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return played_;
}

// Stopping keeps the queue, so playing again goes on with the next queued sample.
void AudioStream::SetPlaying(bool playing) {
    std::lock_guard lock(AudioEngine::Mutex());
    playing_ = playing;
}

bool AudioStream::playing() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return playing_;
}

void AudioStream::SetVolume(float volume) {
    std::lock_guard lock(AudioEngine::Mutex());
    volume_ = volume;
}

void AudioStream::SetGroup(AudioMixerGroup* group) {
    std::lock_guard lock(AudioEngine::Mutex());
    group_ = group;
}

AudioMixerGroup* AudioStream::group() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return group_;
}

}  // namespace engine
