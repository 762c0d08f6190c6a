// velq_rooms_media <bgm folder> <movie folder> [<ad clip>]: writes the demo
// content of the extras rooms at build time: five short music tracks
// (bgm_01.wav .. bgm_05.wav, each a looping phrase of plucked tones in its own
// key and pace) and four short abstract movies (movie_01.mp4 .. movie_04.mp4,
// drifting coloured discs over a gradient, 4 s at 24 pictures a second); and,
// when asked, the stand-in advertising clip (a sun rising over two hills under
// a sweeping band, 2.5 s). The same arguments always give the same sounds and
// pictures.
// velq_rooms_media --screens <folder>: writes the screens' own music instead
// (the home, event, free-play and gacha tracks of the built-in music archive).
#include <sndfile.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/video/MovieWriting.h"

namespace {

// --- music -------------------------------------------------------------------------------------

constexpr int kRate = 22050;

struct Track {
    double root;  // Hz of the scale's first degree
    double beat;  // seconds per note
    std::array<int, 8> phrase;  // scale degrees, -1 a rest
};

constexpr Track kTracks[] = {
    {261.63, 0.40, {0, 2, 4, 7, 4, 2, 0, -1}}, {220.00, 0.55, {0, 3, 5, 3, 7, 5, 3, -1}},
    {196.00, 0.70, {4, 2, 0, 2, 4, 4, 4, -1}}, {293.66, 0.35, {0, 4, 7, 9, 7, 4, 2, 0}},
    {246.94, 0.60, {7, 5, 4, 2, 0, 2, 4, -1}},
};

double Degree(double root, int degree) {
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = degree / 7;
    return root * std::pow(2.0, (kSemitones[degree % 7] + 12 * octave) / 12.0);
}

bool WriteTrack(const std::string& path, const Track& t) {
    const int perNote = static_cast<int>(t.beat * kRate);
    std::vector<float> samples;
    for (int round = 0; round < 3; ++round)
        for (int degree : t.phrase)
            for (int i = 0; i < perNote; ++i) {
                if (degree < 0) {
                    samples.push_back(0);
                    continue;
                }
                const double s = static_cast<double>(i) / kRate;
                const double f = Degree(t.root, degree);
                const double env = std::exp(-3.0 * s / t.beat) * std::min(1.0, s * 200);
                const double tone =
                    std::sin(2 * std::numbers::pi * f * s) + 0.3 * std::sin(4 * std::numbers::pi * f * s);
                samples.push_back(static_cast<float>(0.35 * env * tone));
            }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const bool ok = sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                    static_cast<sf_count_t>(samples.size());
    return sf_close(f) == 0 && ok;
}

// The screens' tracks under the names the scenes play them by.
constexpr std::pair<const char*, Track> kScreenTracks[] = {
    {"bgm008_d", {329.63, 0.50, {0, 2, 4, 2, 5, 4, 2, -1}}},
    {"bgm007_b", {277.18, 0.45, {0, 4, 2, 5, 4, 7, 4, -1}}},
    {"bgm008_b", {311.13, 0.40, {4, 2, 4, 0, 2, 4, 5, -1}}},
    {"bgm007_a", {349.23, 0.30, {0, 2, 4, 7, 9, 7, 11, 7}}},
};

int WriteScreenTracks(const std::string& folder) {
    for (const auto& [name, track] : kScreenTracks)
        if (!WriteTrack(folder + "/" + name + ".wav", track)) {
            std::cerr << "velq_rooms_media: cannot write " << folder << "/" << name << ".wav\n";
            return 1;
        }
    return 0;
}

// --- movies ------------------------------------------------------------------------------------

constexpr int kWidth = 320, kHeight = 180, kFps = 24, kFrames = 4 * kFps;
constexpr int kAdFrames = 5 * kFps / 2;
constexpr int kAdClip = -1;  // the picture number of the advertising clip

struct Rgb {
    double r, g, b;
};

// The advertising clip at frame i: a dawn sky, a sun rising behind two hills, a light band sweeping across.
Rgb AdPixel(int i, double u, double v) {
    const double t = static_cast<double>(i) / kAdFrames;
    Rgb c{0.95 - 0.55 * v, 0.55 - 0.25 * v + 0.2 * t, 0.35 + 0.45 * v};
    const double sx = (u - 0.5) * kWidth / kHeight, sy = v - (0.75 - 0.35 * t);
    if (sx * sx + sy * sy < 0.012) c = {1.0, 0.85, 0.35};
    const double hill1 = 0.72 + 0.08 * std::sin(u * 5.0), hill2 = 0.82 + 0.06 * std::sin(u * 7.0 + 1.3);
    if (v > hill1) c = {0.20, 0.45, 0.30};
    if (v > hill2) c = {0.12, 0.32, 0.22};
    const double band = u - (1.4 * t - 0.2) + 0.3 * v;
    if (band > 0 && band < 0.06) c = {c.r * 0.6 + 0.4, c.g * 0.6 + 0.4, c.b * 0.6 + 0.4};
    return c;
}

// The picture of movie m at frame i: a two-colour gradient and three discs on slow circles.
Rgb Pixel(int m, int i, int x, int y) {
    const double t = static_cast<double>(i) / kFps;
    const double u = static_cast<double>(x) / kWidth, v = static_cast<double>(y) / kHeight;
    if (m == kAdClip) return AdPixel(i, u, v);
    const double hue = 0.6 * m;
    Rgb c{0.15 + 0.25 * u, 0.12 + 0.10 * std::sin(hue + v * 2), 0.30 + 0.30 * v};
    for (int d = 0; d < 3; ++d) {
        const double a = t * (0.6 + 0.2 * d) + d * 2.1 + m;
        const double cx = 0.5 + 0.3 * std::cos(a), cy = 0.5 + 0.3 * std::sin(a * 1.3);
        const double dx = (u - cx) * kWidth / kHeight, dy = v - cy;
        if (dx * dx + dy * dy < 0.012 + 0.006 * d) {
            c = {0.55 + 0.4 * std::sin(hue + d), 0.55 + 0.4 * std::sin(hue + d + 2.1),
                 0.55 + 0.4 * std::sin(hue + d + 4.2)};
        }
    }
    return c;
}

uint8_t Clamp(double v) { return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

void Fill(AVFrame* frame, int m, int i) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = Pixel(m, i, x, y);
            frame->data[0][y * frame->linesize[0] + x] = Clamp(16 + 219 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        }
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            const Rgb c = Pixel(m, i, 2 * x, 2 * y);
            frame->data[1][y * frame->linesize[1] + x] = Clamp(128 + 224 * (-0.169 * c.r - 0.331 * c.g + 0.5 * c.b));
            frame->data[2][y * frame->linesize[2] + x] = Clamp(128 + 224 * (0.5 * c.r - 0.419 * c.g - 0.081 * c.b));
        }
}

bool WriteMovie(const std::string& path, int m, int frames) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVFormatContext* oc = nullptr;
    if (!codec || avformat_alloc_output_context2(&oc, nullptr, "mp4", path.c_str()) < 0) return false;
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = kWidth;
    ctx->height = kHeight;
    ctx->time_base = {1, kFps};
    ctx->framerate = {kFps, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->bit_rate = 600000;
    ctx->gop_size = kFps;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, ctx) >= 0;
    st->time_base = ctx->time_base;
    ok = ok && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(oc, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    frame->format = ctx->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < frames; ++i) {
        ok = av_frame_make_writable(frame) >= 0;
        Fill(frame, m, i);
        frame->pts = i;
        ok = ok && engine::video::EncodeAndWrite(oc, ctx, st, frame);
    }
    ok = ok && engine::video::EncodeAndWrite(oc, ctx, st, nullptr);
    if (oc->pb) {
        ok = av_write_trailer(oc) >= 0 && ok;
        avio_closep(&oc->pb);
    }
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    avformat_free_context(oc);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--screens") return WriteScreenTracks(argv[2]);
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: velq_rooms_media <bgm folder> <movie folder> [<ad clip>]\n       velq_rooms_media "
                     "--screens <folder>\n";
        return 2;
    }
    const std::string bgm = argv[1], movies = argv[2];
    for (int i = 0; i < 5; ++i) {
        const std::string path = bgm + "/bgm_0" + std::to_string(i + 1) + ".wav";
        if (!WriteTrack(path, kTracks[i])) {
            std::cerr << "velq_rooms_media: cannot write " << path << "\n";
            return 1;
        }
    }
    for (int m = 0; m < 4; ++m) {
        const std::string path = movies + "/movie_0" + std::to_string(m + 1) + ".mp4";
        if (!WriteMovie(path, m, kFrames)) {
            std::cerr << "velq_rooms_media: cannot write " << path << "\n";
            return 1;
        }
    }
    if (argc == 4 && !WriteMovie(argv[3], kAdClip, kAdFrames)) {
        std::cerr << "velq_rooms_media: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
