#pragma once
// The interstitial-video hook: on the story list, the story-end and the
// story-album screens, once its trigger is set and the client has a video
// ready, the common dialog's notice shows, then the video. Nothing in the
// game sets the trigger yet, so it stays idle.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace economy {

class ShowInterstitialScript : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "ShowInterstitialScript";

    // Made on first use; kept across scene changes.
    static ShowInterstitialScript* Instance();

    bool isShowInterstitial = false;
    bool isPauseAllAudio = false;
    bool isUnPauseAllAudio = false;

    // Asks the client to load an interstitial.
    void LoadInterstitial();
    // Whether the active scene is one where the hook may show.
    static bool ShowsOn(const std::string& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Show();
    static inline engine::Ref<ShowInterstitialScript> instance_;
    size_t startedId_ = 0, closedId_ = 0;
    bool subscribed_ = false;
    bool showing_ = false;
};

}  // namespace economy
