#pragma once
// The full-screen movie scene "Movie": plays Movie::filename on the video
// player over black, then loads Movie::nextscene. After the player has
// returned (end of the movie or a touch), "Cross" leaves at once while
// Movie::canskip is set; otherwise the scene leaves in its 62nd frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/widgets/ScreenHandOver.h"

class MovieScene : public engine::MonoBehaviour {
public:
    // Frames counted after the player has returned.
    int time = 0;
    engine::Ref<engine::VideoPlayer> player;

    // The story's movie wait reads this; the player is never running by then.
    static bool MovieisPlaying() { return false; }
    // Where a movie file is found: the download cache (enciphered name, then
    // plain), then the built-in "Movie/" folder; empty when nowhere.
    static std::string MoviePath(const std::string& filename);

    bool returned() const { return returned_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StartMovie();
    void Leave();

    bool started_ = false;
    bool returned_ = false;
    bool leaving_ = false;
};

namespace album {
void RegisterMovieScene();
}  // namespace album
