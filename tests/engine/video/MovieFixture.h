/*
 * Builds a Matroska file in one call, so that a test can play a movie whose colours, length and
 * sound it knows. It opens the encoders and adds their streams, writes the header, then alternates
 * one picture with the stretch of tone that sounds under it. Both encoders are drained before the
 * trailer. A failed step clears one flag that the later steps check, and the cleanup at the end
 * runs either way.
 */
#pragma once
// Writes small test movies with libavformat/libavcodec: lossless RGB pictures
// (FFV1), so decoded colours can be compared exactly, and an optional PCM tone.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "engine/video/MovieWriting.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::testing {

struct Rgb {
    uint8_t r, g, b;
};

// The defaults make 10 pictures at 10 fps, a movie of 1 s. An empty colour function gives black
// pictures.
struct MovieSpec {
    int frames = 10;
    int fps = 10;
    int width = 64;
    int height = 48;
    std::function<Rgb(int)> colour;  // colour of picture i
    bool tone = true;  // 440 Hz at half scale, 44.1 kHz mono
};

// True when the file was written.
inline bool WriteMovie(const std::string& path, const MovieSpec& spec) {
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, "matroska", path.c_str()) < 0) return false;
    bool ok = true;

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* vst = avformat_new_stream(oc, nullptr);
    AVCodecContext* vctx = avcodec_alloc_context3(vcodec);
    vctx->width = spec.width;
    vctx->height = spec.height;
    vctx->time_base = {1, spec.fps};
    vctx->framerate = {spec.fps, 1};
    // Packed in native byte order: a little-endian machine stores it as the B, G, R, unused bytes
    // that the fill loop writes.
    vctx->pix_fmt = AV_PIX_FMT_0RGB32;
    // Such a container keeps the codec's setup data in its own header, and the encoder must know
    // this before it is opened.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) vctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = ok && avcodec_open2(vctx, vcodec, nullptr) >= 0 && avcodec_parameters_from_context(vst->codecpar, vctx) >= 0;
    vst->time_base = vctx->time_base;

    const int rate = 44100;
    AVStream* ast = nullptr;
    AVCodecContext* actx = nullptr;
    if (spec.tone) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        ast = avformat_new_stream(oc, nullptr);
        actx = avcodec_alloc_context3(acodec);
        actx->sample_fmt = AV_SAMPLE_FMT_S16;
        actx->sample_rate = rate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&actx->ch_layout, &mono);
        actx->time_base = {1, rate};
        ok = ok && avcodec_open2(actx, acodec, nullptr) >= 0 &&
             avcodec_parameters_from_context(ast->codecpar, actx) >= 0;
        ast->time_base = actx->time_base;
    }
    ok = ok && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc, nullptr) >= 0;

    AVFrame* vf = av_frame_alloc();
    vf->format = vctx->pix_fmt;
    vf->width = spec.width;
    vf->height = spec.height;
    ok = ok && av_frame_get_buffer(vf, 0) >= 0;
    // Samples per picture: 4410 at 10 fps. The division rounds down, so 24 fps gives 1837.
    const int chunk = rate / spec.fps;
    AVFrame* af = av_frame_alloc();
    if (actx) {
        af->format = AV_SAMPLE_FMT_S16;
        af->sample_rate = rate;
        af->nb_samples = chunk;
        av_channel_layout_copy(&af->ch_layout, &actx->ch_layout);
        ok = ok && av_frame_get_buffer(af, 0) >= 0;
    }
    for (int i = 0; ok && i < spec.frames; ++i) {
        // The encoder may still hold the previous picture's buffer, so the frame gets one of its
        // own before being overwritten.
        ok = av_frame_make_writable(vf) >= 0;
        Rgb c = spec.colour ? spec.colour(i) : Rgb{0, 0, 0};
        for (int y = 0; y < spec.height; ++y) {
            // Rows can be padded, so the step between them is linesize and not width * 4.
            uint8_t* row = vf->data[0] + y * vf->linesize[0];
            for (int x = 0; x < spec.width; ++x) {  // bytes B, G, R, unused
                row[4 * x] = c.b;
                row[4 * x + 1] = c.g;
                row[4 * x + 2] = c.r;
                row[4 * x + 3] = 0;
            }
        }
        vf->pts = i;
        ok = ok && video::EncodeAndWrite(oc, vctx, vst, vf);
        if (actx && ok) {
            ok = av_frame_make_writable(af) >= 0;
            auto* s = reinterpret_cast<int16_t*>(af->data[0]);
            // The sine runs on the sample number in the whole movie, i * chunk + k, so no click
            // arises where two chunks meet.
            for (int k = 0; k < chunk; ++k)
                s[k] = static_cast<int16_t>(16384 * std::sin(6.2831853 * 440.0 * (i * chunk + k) / rate));
            af->pts = static_cast<int64_t>(i) * chunk;
            ok = ok && video::EncodeAndWrite(oc, actx, ast, af);
        }
    }
    // A null frame tells the encoder to hand out what it still holds, which has to be in the file
    // before the trailer.
    if (ok) ok = video::EncodeAndWrite(oc, vctx, vst, nullptr);
    if (ok && actx) ok = video::EncodeAndWrite(oc, actx, ast, nullptr);
    if (ok) ok = av_write_trailer(oc) >= 0;
    av_frame_free(&vf);
    av_frame_free(&af);
    avcodec_free_context(&vctx);
    avcodec_free_context(&actx);
    if (oc->pb) avio_closep(&oc->pb);
    avformat_free_context(oc);
    return ok;
}

}  // namespace engine::testing
