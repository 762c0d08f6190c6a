#pragma once
// Writing movies with ffmpeg's libraries, for the build-time content maker
// and the tests' movie files: hands one picture or sound frame (null drains
// the encoder) to the encoder and writes every packet it gives back.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine::video {

inline bool EncodeAndWrite(AVFormatContext* oc, AVCodecContext* ctx, AVStream* st, AVFrame* frame) {
    if (avcodec_send_frame(ctx, frame) < 0) return false;
    AVPacket* pkt = av_packet_alloc();
    bool ok = true;
    while (avcodec_receive_packet(ctx, pkt) == 0) {
        av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
        pkt->stream_index = st->index;
        ok = ok && av_interleaved_write_frame(oc, pkt) >= 0;
    }
    av_packet_free(&pkt);
    return ok;
}

}  // namespace engine::video
