// Cost of mixing one output block with every source of the sound service
// sounding (31 sources, one-shots on top), and of decoding a clip.
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"

using namespace engine;

namespace {

// A stereo sine with the same value in both channels, stored interleaved: frame i fills samples 2i
// and 2i+1. Ten seconds at 44,100 Hz is 441,000 frames, or 882,000 floats.
AudioClipPtr Tone(int seconds, int rate) {
    int frames = seconds * rate;
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = 0.1f * std::sin(0.05f * i);
    return AudioClip::Create("tone", frames, 2, rate, std::move(s));
}

// The benchmark argument is the number of one-shots started on each source beside its loop: 0
// gives the 31 loops alone, 2 starts 62 one-shots as well.
void BM_MixBlock(benchmark::State& state) {
    AudioDevice::Open(AudioDeviceKind::Null);
    AudioMixer* mixer = AudioMixer::Create("Bench");
    AudioMixerGroup* se = mixer->AddGroup("SE");
    auto clip = Tone(10, 44100);
    auto* go = GameObject::Create("AudioManager");
    for (int i = 0; i < 31; ++i) {
        auto* s = go->AddComponent<AudioSource>();
        s->outputAudioMixerGroup = se;
        // The clip lasts ten seconds, about 469 blocks of 21.3 ms; without looping, the sources
        // would fall silent after that and later iterations would mix nothing.
        s->loop = true;
        s->set_clip(clip);
        s->Play();
        for (int k = 0; k < state.range(0); ++k) s->PlayOneShot(clip);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        // The engine's mutex is held around MixLocked and taken anew for each block, so the cost
        // of locking is part of the result.
        std::lock_guard lock(AudioEngine::Mutex());
        AudioEngine::MixLocked(out.data(), 1024, 1024.0 / AudioDevice::kSampleRate);
        benchmark::DoNotOptimize(out.data());
    }
    // One block is 21.3 ms of sound: the mix must take a small part of that.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(2);

void BM_DecodeOgg(benchmark::State& state) {
    const int rate = 44100, frames = rate * 10;
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = 0.3f * std::sin(0.03f * i);
    std::string path = Files::Join(Paths::MakeTempFolder("bench"), "tone.ogg");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // The count is in frames, not samples: 441,000 here for a buffer of 882,000 floats.
    sf_writef_float(f, s.data(), frames);
    // Closing writes out what the encoder still holds, so the file must be closed before it is
    // read back.
    sf_close(f);
    // Read once ahead of the loop, so the iterations time decoding from memory without the disk.
    auto bytes = *Files::ReadBytes(path);
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::LoadFromMemory(bytes, "tone"));
}
BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
