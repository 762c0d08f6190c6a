/*
 * Decodes a movie step by step as playback time moves on. Advance has Pump read packets until a
 * picture later than t is queued and the sound reaches t + lead, then converts the newest picture
 * that is due. Pictures wait in pending, while sound goes through the resampler straight into the
 * AudioStream. Both come from one packet reader, so pumping for one also brings in the other. Impl
 * owns the ffmpeg objects, and its times are seconds from the container's start. Nothing seeks, so
 * t is expected to grow from call to call.
 */
#include "engine/video/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"

namespace engine {
namespace {

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// The caller owns the returned context. On null, error is set and nothing is left allocated.
AVCodecContext* OpenDecoder(AVFormatContext* fmt, int index, std::string& error) {
    AVStream* st = fmt->streams[index];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        error = "no decoder for stream " + std::to_string(index);
        return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // The stream's parameters must be in the context before it is opened, since the codec sets
    // itself up from them.
    if (!ctx || avcodec_parameters_to_context(ctx, st->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        error = std::string("cannot open the ") + codec->name + " decoder";
        return nullptr;
    }
    // Gives the decoder the unit of packet timestamps, which it needs when it has to shift them,
    // for example after dropping leading samples.
    ctx->pkt_timebase = st->time_base;
    return ctx;
}

}  // namespace

// The pointers filled in by Open start as null and the free calls accept null, so Open can return
// at any step and leave the cleanup to the destructor.
struct MovieDecoder::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* scratch = av_frame_alloc();
    std::deque<AVFrame*> pending;  // decoded pictures not yet due, in order
    double start = 0.0;  // container start time, seconds
    // Used when Open can't get a usable rate from the file.
    double frameDuration = 1.0 / 25;
    double containerLength = 0.0;
    double lastFrameEnd = 0.0;
    // End of the latest sound decoded, in movie time; Advance compares it with t + lead.
    double audioDecodedUntil = 0.0;
    long frameIndex = -1;
    // Pump sets all three flags when reading ends. A movie without usable sound starts with
    // audioDone already set.
    bool demuxDone = false;
    bool videoDone = false;
    bool audioDone = false;
    bool mono = false;
    // Kept between calls to reuse its memory; holds interleaved float samples.
    std::vector<float> resampled;

    ~Impl() {
        // The queue holds plain pointers, so frames not yet shown have to be freed one by one.
        for (AVFrame* f : pending) av_frame_free(&f);
        av_frame_free(&scratch);
        av_packet_free(&packet);
        sws_freeContext(sws);
        swr_free(&swr);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&fmt);
    }

    // Ticks times the time base, less the container's start: 180000 ticks of 1/90000 s with a
    // start of 1.4 s give 0.6. A missing timestamp counts as 0.
    double Seconds(int64_t ts, AVRational tb) const { return ts == AV_NOPTS_VALUE ? 0.0 : ts * av_q2d(tb) - start; }
    double FrameTime(const AVFrame* f) const {
        return Seconds(f->best_effort_timestamp, fmt->streams[videoIndex]->time_base);
    }

    // Takes everything the decoder has ready, as one packet may yield no picture or several. The
    // usual way out is the negative code that asks for more input.
    void ReceiveVideo() {
        while (true) {
            int r = avcodec_receive_frame(video, scratch);
            if (r == AVERROR_EOF) videoDone = true;
            if (r < 0) return;
            // The clone is a new reference to the same picture data, so scratch can be released
            // and reused while the queue keeps the picture.
            pending.push_back(av_frame_clone(scratch));
            av_frame_unref(scratch);
        }
    }

    // Null input with 0 samples flushes the resampler. Without a sound stream the samples are
    // still converted, then dropped, so they don't pile up inside it.
    void PushSound(AudioStream* sound, const uint8_t** in, int inSamples) {
        if (!swr) return;
        // An upper bound that includes samples held back from earlier calls; the real number is
        // got.
        int room = swr_get_out_samples(swr, inSamples);
        if (room <= 0) return;
        // Sized for the device's channels even when the output is mono, which leaves room to widen
        // it in place.
        resampled.resize(static_cast<size_t>(room) * AudioDevice::kChannels);
        uint8_t* out = reinterpret_cast<uint8_t*>(resampled.data());
        int got = swr_convert(swr, &out, room, in, inSamples);
        if (got <= 0 || !sound) return;
        // Goes from the last sample down because the write positions lie at or above the read
        // position. With got = 3, sample 2 goes to 4 and 5, then 1 to 2 and 3, then 0 to 0 and 1.
        // Going up, sample 0 would overwrite sample 1 before it was read.
        if (mono)
            for (int i = got - 1; i >= 0; --i) resampled[2 * i] = resampled[2 * i + 1] = resampled[i];
        sound->Push(resampled.data(), static_cast<size_t>(got));
    }

    void ReceiveAudio(AudioStream* sound) {
        while (true) {
            int r = avcodec_receive_frame(audio, scratch);
            if (r == AVERROR_EOF) {
                PushSound(sound, nullptr, 0);  // what the resampler still holds
                audioDone = true;
            }
            if (r < 0) return;
            PushSound(sound, const_cast<const uint8_t**>(scratch->extended_data), scratch->nb_samples);
            // The frame's end is its start plus its length: 1024 samples at 48000 Hz from 2.0 s
            // end at about 2.021 s. The max keeps a missing or earlier timestamp from moving the
            // mark back.
            if (scratch->sample_rate > 0)
                audioDecodedUntil = std::max(
                    audioDecodedUntil, Seconds(scratch->best_effort_timestamp, fmt->streams[audioIndex]->time_base) +
                                           static_cast<double>(scratch->nb_samples) / scratch->sample_rate);
            av_frame_unref(scratch);
        }
    }

    // Reads one packet and decodes it; false once everything is drained.
    bool Pump(AudioStream* sound) {
        if (demuxDone) return false;
        int r = av_read_frame(fmt, packet);
        if (r < 0) {
            // End of file, or a damaged one: decode what has arrived.
            demuxDone = true;
            // A null packet starts draining, which releases the pictures the decoder was holding
            // back for reordering.
            avcodec_send_packet(video, nullptr);
            ReceiveVideo();
            // Set whatever the decoder answered, so the loops in Advance cannot wait for more.
            videoDone = true;
            if (audio) {
                avcodec_send_packet(audio, nullptr);
                ReceiveAudio(sound);
            }
            audioDone = true;
            // False only means that there is nothing more to read: pictures drained just now are
            // in pending, and Advance still looks there.
            return false;
        }
        if (packet->stream_index == videoIndex) {
            // A packet the decoder refuses is skipped, and decoding goes on with the next one.
            if (avcodec_send_packet(video, packet) >= 0) ReceiveVideo();
        } else if (audio && packet->stream_index == audioIndex) {
            if (avcodec_send_packet(audio, packet) >= 0) ReceiveAudio(sound);
        }
        // Also reached for packets of other streams, whose data must be released before the next
        // read.
        av_packet_unref(packet);
        return true;
    }

    // The scaler is reused while sizes and format stay the same and rebuilt when they change. Rows
    // are packed without padding, so a width of 1920 gives a stride of 7680 bytes.
    bool Convert(const AVFrame* f, std::vector<uint8_t>& rgba) {
        sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), video->width,
                                   video->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        rgba.resize(static_cast<size_t>(video->width) * video->height * 4);
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int stride[4] = {video->width * 4, 0, 0, 0};
        return sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride) > 0;
    }
};

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MovieDecoder::~MovieDecoder() = default;

// Trouble with the picture fails the whole call, while trouble with the sound only leaves the
// movie silent.
std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, std::string& error) {
    auto m = std::make_unique<Impl>();
    int r = avformat_open_input(&m->fmt, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        error = AvError(r);
        return nullptr;
    }
    if ((r = avformat_find_stream_info(m->fmt, nullptr)) < 0) {
        error = AvError(r);
        return nullptr;
    }
    m->videoIndex = av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m->videoIndex < 0) {
        error = "no video stream";
        return nullptr;
    }
    if (!(m->video = OpenDecoder(m->fmt, m->videoIndex, error))) return nullptr;
    // At the upper limit one RGBA picture takes 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (m->video->width <= 0 || m->video->height <= 0 || m->video->width > 16384 || m->video->height > 16384) {
        error = "bad picture size";
        return nullptr;
    }
    AVRational rate = av_guess_frame_rate(m->fmt, m->fmt->streams[m->videoIndex], nullptr);
    // The duration is the inverse of the rate: 24000/1001 frames per second give about 0.0417 s.
    if (rate.num > 0 && rate.den > 0) m->frameDuration = av_q2d(av_inv_q(rate));
    if (m->fmt->start_time != AV_NOPTS_VALUE) m->start = static_cast<double>(m->fmt->start_time) / AV_TIME_BASE;
    if (m->fmt->duration != AV_NOPTS_VALUE && m->fmt->duration > 0)
        m->containerLength = static_cast<double>(m->fmt->duration) / AV_TIME_BASE;

    m->audioIndex = av_find_best_stream(m->fmt, AVMEDIA_TYPE_AUDIO, -1, m->videoIndex, nullptr, 0);
    if (m->audioIndex >= 0) {
        std::string audioError;
        m->audio = OpenDecoder(m->fmt, m->audioIndex, audioError);
        if (m->audio) {
            // Some streams state only a channel count; the resampler needs a layout, so the usual
            // one for that count is filled in.
            if (m->audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&m->audio->ch_layout, std::max(m->audio->ch_layout.nb_channels, 1));
            // Mono stays mono here and goes to both sides at full level, as
            // clips do (the resampler's own upmix lowers it by 3 dB).
            m->mono = m->audio->ch_layout.nb_channels == 1;
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            if (m->mono) out = AV_CHANNEL_LAYOUT_MONO;
            if (swr_alloc_set_opts2(&m->swr, &out, AV_SAMPLE_FMT_FLT, AudioDevice::kSampleRate, &m->audio->ch_layout,
                                    m->audio->sample_fmt, m->audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(m->swr) < 0) {
                // Both are freed so that audio is null again: hasAudio then says false and Pump
                // passes over the sound packets.
                swr_free(&m->swr);
                avcodec_free_context(&m->audio);
            }
        }
    }
    // Without this the sound loop in Advance would read the whole file waiting for samples.
    if (!m->audio) m->audioDone = true;
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(m)));
}

int MovieDecoder::width() const { return impl_->video->width; }
int MovieDecoder::height() const { return impl_->video->height; }
double MovieDecoder::length() const {
    return impl_->containerLength > 0 ? impl_->containerLength : impl_->lastFrameEnd;
}
bool MovieDecoder::hasAudio() const { return impl_->audio != nullptr; }
long MovieDecoder::frame() const { return impl_->frameIndex; }

bool MovieDecoder::Advance(double t, std::vector<uint8_t>& rgba, AudioStream* sound, double lead) {
    Impl& m = *impl_;
    // Reads on until a picture after t is queued, since only then is the newest one due by t
    // known.
    while (!m.videoDone && (m.pending.empty() || m.FrameTime(m.pending.back()) <= t))
        if (!m.Pump(sound)) break;
    while (!m.audioDone && m.audioDecodedUntil < t + lead)
        if (!m.Pump(sound)) break;

    // Keeps just the newest due picture and frees the ones it overtakes, though they still count
    // in frameIndex. With t = 0.10 and pictures at 0.00, 0.04, 0.08 and 0.12, the one at 0.08 is
    // converted, the index grows by 3 and 0.12 stays queued.
    AVFrame* due = nullptr;
    while (!m.pending.empty() && m.FrameTime(m.pending.front()) <= t) {
        av_frame_free(&due);
        due = m.pending.front();
        m.pending.pop_front();
        ++m.frameIndex;
        m.lastFrameEnd = std::max(m.lastFrameEnd, m.FrameTime(due) + m.frameDuration);
    }
    // With no new picture due, rgba is left untouched.
    bool converted = due && m.Convert(due, rgba);
    av_frame_free(&due);
    return converted;
}

// The last picture stays up for its full duration: one at 0.96 s lasting 0.04 s ends at 1.0 s. The
// small margin absorbs rounding in the added-up times.
bool MovieDecoder::Finished(double t) const {
    const Impl& m = *impl_;
    return m.videoDone && m.pending.empty() && t >= m.lastFrameEnd - 1e-6;
}

}  // namespace engine
