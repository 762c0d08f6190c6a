/*
 * Plays a movie file into a texture and an audio stream. Play opens the decoder through Prepare
 * and shows the first picture; after that Update passes the frame time to Advance, which moves
 * time_ on and has ShowFrame fetch the picture due. Finish closes the decoder and resets the
 * state, and fires loopPointReached when the movie ran out or was skipped, but not on Stop. A Play
 * that fails fires the same event from a later Advance, so a listener waiting for the end is not
 * left hanging.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/MovieDecoder.h"

namespace engine {
namespace {

// Sound decoded ahead of the picture, so the output never runs dry between frames.
constexpr double kSoundLead = 0.25;

std::string PathOf(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

double VideoPlayer::length() const { return decoder_ ? decoder_->length() : 0.0; }
long VideoPlayer::frame() const { return decoder_ ? decoder_->frame() : -1; }
int VideoPlayer::width() const { return decoder_ ? decoder_->width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->height() : 0; }

// Calling it again with the same url keeps the open decoder and its position, so a movie can be
// prepared ahead of Play. A changed url closes the old decoder first.
bool VideoPlayer::Prepare() {
    if (decoder_ && openedUrl_ == url) return true;
    decoder_.reset();
    std::string error;
    const std::string path = PathOf(url);
    if (path.empty()) {
        error = "no movie file given";
    } else if (!Files::Exists(path)) {
        error = "no such file";
    } else {
        decoder_ = MovieDecoder::Open(path, error);
    }
    if (!decoder_) {
        Log::Error("VideoPlayer: cannot play \"" + url + "\": " + error);
        errorReceived.Invoke(this, error);
        return false;
    }
    openedUrl_ = url;
    time_ = 0.0;
    // A texture set by the owner is kept, and is resized and blackened only if its size differs
    // from the movie's.
    if (!targetTexture) targetTexture = std::make_shared<Texture>();
    if (targetTexture->width() != decoder_->width() || targetTexture->height() != decoder_->height())
        targetTexture->Resize(decoder_->width(), decoder_->height(), Color::black());
    if (decoder_->hasAudio()) {
        sound_ = AudioStream::Create(Files::Stem(path));
    } else {
        sound_.reset();
    }
    return true;
}

void VideoPlayer::Play() {
    // While a movie is playing, Play only lifts a pause and never restarts it.
    if (playing_) {
        if (paused_) {
            paused_ = false;
            if (sound_) sound_->SetPlaying(true);
        }
        return;
    }
    if (!Prepare()) {
        // Reported in the next frame, as an end would be.
        failPending_ = true;
        return;
    }
    playing_ = true;
    paused_ = false;
    playFrame_ = Time::frameCount;  // the first picture shows now; time runs from the next frame
    if (sound_) {
        sound_->SetGroup(audioOutputGroup);
        sound_->SetVolume(audioVolume);
        sound_->SetPlaying(true);
    }
    ShowFrame();
    AudioRecorder::Record({AudioEventRecord::Kind::Play, sound_ ? sound_->name() : Files::Stem(PathOf(url)),
                           gameObject() ? gameObject()->name : name, GetInstanceID(),
                           audioOutputGroup ? audioOutputGroup->path() : "", Time::frameCount});
}

void VideoPlayer::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (sound_) sound_->SetPlaying(false);
}

void VideoPlayer::Stop() { Finish(false); }

// A failed start still waiting to be reported can be skipped too: the event fires now, and Finish
// clears the flag so it does not fire again.
void VideoPlayer::Skip() {
    if (playing_ || failPending_) Finish(true);
}

void VideoPlayer::Finish(bool fireEvent) {
    // Read before the flags are cleared, so that stopping an idle player records nothing.
    const bool wasPlaying = playing_;
    playing_ = paused_ = failPending_ = false;
    if (sound_) {
        sound_->SetPlaying(false);
        sound_->Clear();
    }
    if (wasPlaying)
        AudioRecorder::Record({fireEvent ? AudioEventRecord::Kind::End : AudioEventRecord::Kind::Stop,
                               sound_ ? sound_->name() : Files::Stem(PathOf(openedUrl_)),
                               gameObject() ? gameObject()->name : name, GetInstanceID(),
                               audioOutputGroup ? audioOutputGroup->path() : "", Time::frameCount});
    // Reopen on the next Play: the decoder cannot rewind cheaply in every format.
    decoder_.reset();
    openedUrl_.clear();
    time_ = 0.0;
    // Comes last because a listener may call Play on this same player, which needs the old movie's
    // state gone.
    if (fireEvent) loopPointReached.Invoke(this);
}

void VideoPlayer::ShowFrame() {
    if (!decoder_) return;
    // The decoder is asked before the texture is tested, so sound keeps flowing even without a
    // target.
    if (decoder_->Advance(time_, rgba_, sound_.get(), kSoundLead) && targetTexture) {
        if (targetTexture->width() != decoder_->width() || targetTexture->height() != decoder_->height())
            targetTexture->Resize(decoder_->width(), decoder_->height());
        // Copies no more than the smaller of the two buffers holds.
        std::memcpy(targetTexture->pixels().data(), rgba_.data(),
                    std::min(rgba_.size(), targetTexture->pixels().size()));
        targetTexture->MarkChanged();
    }
}

void VideoPlayer::Advance(double seconds) {
    if (failPending_) {
        // Cleared before the event, so that a listener whose own Play fails can set it again for
        // the next call.
        failPending_ = false;
        loopPointReached.Invoke(this);
        return;
    }
    // The negated test refuses NaN as well as negative steps; a step of 0 is let through.
    if (!playing_ || paused_ || !decoder_ || !(seconds >= 0.0)) return;
    time_ += seconds;
    ShowFrame();
    // Tested after the picture is shown, so a long step still displays the last frame before the
    // movie ends.
    if (decoder_->Finished(time_)) Finish(true);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::Update() {
    // A movie started in this frame gets its first frame of time from the
    // next one, as a sound does.
    if (playing_ && playFrame_ == Time::frameCount) return;
    Advance(Time::deltaTime);
}

// Ends the movie without the end event, and the decoder is closed, so playing again starts from
// the beginning.
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
    Stop();
    sound_.reset();
}

}  // namespace engine
