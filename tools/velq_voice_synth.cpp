// velq_voice_synth <out.wav> <out.vol.csv> <pitch Hz> <syllables>:
// writes a short speech-like voice clip and its lip-sync file at build time.
// Each letter a, i, u, e, o of <syllables> is one sung vowel (a consonant-like
// noise onset when the letter before it is a consonant letter), "-" a short
// gap and "." or "_" a pause. The same arguments always give the same bytes.
//
// The lip-sync file holds one mouth frame per 1/60 s of the clip, read from
// the clip's own loudness: 0 where it is quiet, 1 for the first loud frame
// after a quiet one and while it is moderately loud, 2 while it stays loud.
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 60;  // samples of one mouth frame
constexpr double kPeak = 0.85;
constexpr double kQuiet = 0.05;
constexpr double kLoud = 0.7;

struct Formants {
    double f1, f2, f3;
};

Formants VowelFormants(char v) {
    switch (v) {
        case 'a': return {800, 1200, 2500};
        case 'i': return {300, 2300, 3000};
        case 'u': return {350, 1250, 2300};
        case 'e': return {500, 1900, 2600};
        default: return {450, 850, 2500};  // o
    }
}

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

// Deterministic noise for consonant onsets.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

double Resonance(double f, double centre, double width) {
    const double d = (f - centre) / width;
    return 1.0 / (1.0 + d * d);
}

// One vowel: harmonics of the (slowly falling) pitch weighted by the vowel's formants.
void Syllable(std::vector<double>& out, char vowel, double pitch, double seconds, bool onset, Noise& noise) {
    const Formants fm = VowelFormants(vowel);
    const auto n = static_cast<size_t>(seconds * kRate);
    const size_t attack = kRate / 50, release = kRate / 25;
    std::vector<double> gains;
    for (int h = 1; h * pitch < 5000; ++h) {
        const double f = h * pitch;
        gains.push_back((Resonance(f, fm.f1, 90) + 0.7 * Resonance(f, fm.f2, 120) + 0.3 * Resonance(f, fm.f3, 160)) /
                        h);
    }
    std::vector<double> sound;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f0 = pitch * (1.0 - 0.08 * t / seconds) * (1.0 + 0.01 * std::sin(2 * std::numbers::pi * 5.5 * t));
        phase += 2 * std::numbers::pi * f0 / kRate;
        double s = 0;
        for (size_t h = 0; h < gains.size(); ++h) s += gains[h] * std::sin(phase * static_cast<double>(h + 1));
        double env = 1.0;
        if (i < attack) env = static_cast<double>(i) / attack;
        if (n - i < release) env = std::min(env, static_cast<double>(n - i) / release);
        sound.push_back(s * env);
    }
    // Every vowel as loud as the others: the vowels' harmonics differ widely in strength.
    double peak = 0;
    for (double v : sound) peak = std::max(peak, std::fabs(v));
    for (size_t i = 0; i < n; ++i) {
        double v = peak > 0 ? sound[i] * kPeak / peak : 0.0;
        if (onset && i < attack * 2) v = v * 0.5 + 0.3 * noise.Next() * (1.0 - static_cast<double>(i) / (attack * 2));
        out.push_back(v);
    }
}

void Silence(std::vector<double>& out, double seconds) {
    out.insert(out.end(), static_cast<size_t>(seconds * kRate), 0.0);
}

std::vector<double> Synthesise(const std::string& syllables, double pitch) {
    std::vector<double> out;
    Noise noise;
    Silence(out, 0.12);
    int index = 0;
    for (size_t k = 0; k < syllables.size(); ++k) {
        const char c = syllables[k];
        if (IsVowel(c)) {
            const bool onset = k > 0 && std::isalpha(static_cast<unsigned char>(syllables[k - 1])) &&
                               !IsVowel(syllables[k - 1]);
            // Lengths vary with the place in the phrase, so lines do not sound metronomic.
            const double seconds = 0.15 + 0.05 * ((index * 7) % 3);
            const double lift = 1.0 + 0.06 * std::sin(index * 1.3);
            Syllable(out, c, pitch * lift, seconds, onset, noise);
            ++index;
        } else if (c == '-') {
            Silence(out, 0.05);
        } else if (c == '.' || c == '_') {
            Silence(out, 0.3);
        }
    }
    Silence(out, 0.15);
    return out;
}

// One mouth frame per window of the clip, from the window's loudest sample.
std::string LipSync(const std::vector<int16_t>& pcm) {
    std::string text;
    bool quietBefore = true;
    const size_t frames = (pcm.size() + kWindow - 1) / kWindow;
    for (size_t w = 0; w < frames; ++w) {
        double peak = 0;
        for (size_t i = w * kWindow; i < std::min(pcm.size(), (w + 1) * kWindow); ++i)
            peak = std::max(peak, std::fabs(pcm[i] / 32768.0));
        int mouth = 0;
        if (peak >= kLoud) {
            mouth = quietBefore ? 1 : 2;
            quietBefore = false;
        } else if (peak >= kQuiet) {
            mouth = 1;
        } else {
            quietBefore = true;
        }
        if (w > 0) text += (w % 60 == 0) ? ",\n" : ",";
        text += std::to_string(mouth);
    }
    return text + "\n";
}

int Fail(const std::string& what) {
    std::cerr << "velq_voice_synth: " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: velq_voice_synth <out.wav> <out.vol.csv> <pitch Hz> <syllables>\n";
        return 2;
    }
    const double pitch = std::atof(argv[3]);
    if (!(pitch >= 60 && pitch <= 600)) return Fail("pitch out of range (60 to 600 Hz)");
    const std::string syllables = argv[4];
    if (std::none_of(syllables.begin(), syllables.end(), IsVowel)) return Fail("no vowel in \"" + syllables + "\"");

    std::vector<double> samples = Synthesise(syllables, pitch);
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](double s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)); });

    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) return Fail(std::string("cannot write ") + argv[1] + ": " + sf_strerror(nullptr));
    // No date or software strings: the build must give the same bytes every time.
    const auto written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(pcm.size())) return Fail(std::string("short write to ") + argv[1]);

    std::ofstream csv(argv[2], std::ios::binary);
    csv << LipSync(pcm);
    if (!csv) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
