#pragma once
// Full-screen movie playback as a component. Each frame of the game loop
// moves the movie on by Time::deltaTime: the picture due at that time goes
// into the target texture and the sound into a stream on the movie sound's
// mixer group. The end event fires once per play, also when the movie is
// skipped or cannot be played at all, so whoever waits for it is never stuck.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gfx/Texture.h"

namespace engine {

class AudioMixerGroup;
class AudioStream;
class MovieDecoder;

class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // A file path (a "file://" prefix is accepted).
    std::string url;
    bool playOnAwake = false;
    // Where the pictures go; made (and sized) when the movie opens if unset.
    TexturePtr targetTexture;
    // The mixer group that the movie's sound plays through.
    AudioMixerGroup* audioOutputGroup = nullptr;
    float audioVolume = 1.0f;

    // Fires when the movie has ended, been skipped, stopped by an error or
    // could not be opened.
    Event<VideoPlayer*> loopPointReached;
    // Fires with the message before loopPointReached when playback fails.
    Event<VideoPlayer*, const std::string&> errorReceived;

    // Opens url now; false (logged) when it cannot be played.
    bool Prepare();
    bool isPrepared() const { return decoder_ != nullptr; }
    // Starts or resumes; opens url first when needed.
    void Play();
    void Pause();
    // Ends playback without the end event and rewinds.
    void Stop();
    // Ends playback at once and fires the end event (a tap on the movie).
    void Skip();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    double length() const;
    // Index of the picture on show (-1 before the first).
    long frame() const;
    int width() const;
    int height() const;

    // Moves playback on by seconds; Update calls it with Time::deltaTime.
    void Advance(double seconds);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Finish(bool fireEvent);
    void ShowFrame();

    std::unique_ptr<MovieDecoder> decoder_;
    std::shared_ptr<AudioStream> sound_;
    std::vector<uint8_t> rgba_;
    std::string openedUrl_;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool failPending_ = false;  // the end event of a failed open, due next frame
    int playFrame_ = -1;
};

}  // namespace engine
