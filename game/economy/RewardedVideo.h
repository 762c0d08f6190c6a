#pragma once
// Rewarded videos for the screens that offer one. A screen sets its pending
// flag and asks for its placement; when that video has been watched to the
// end, the placement's pending flag becomes its granted flag, which the
// screen turns into its reward on its next frame. A video that fails or is
// closed early clears the pending flag, so no other video can later pay a
// reward the player did not watch for. One video plays at a time.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Ads.h"

namespace economy {

constexpr const char* kPlacementFree = "FREE";
constexpr const char* kPlacementLoginBonus = "LoginBonus";
constexpr const char* kPlacementDefault = "";  // the client's default placement

class ShowRewardedVideoScript : public engine::MonoBehaviour {
public:
    // Each placement's hand-over pair, owned by its screen (process-wide).
    struct Placement {
        std::string name;
        bool* pending = nullptr;
        bool* granted = nullptr;
    };
    // Adds or replaces the pair of a placement.
    static void RegisterPlacement(const std::string& name, bool* pending, bool* granted);
    static const std::vector<Placement>& Placements();

    // The placement whose video is playing, if any.
    static const std::optional<std::string>& Showing() { return showing_; }

    int userTotalCredits = 0;  // reward amounts reported while this instance lives; nothing reads it
    bool isUnPauseAllAudio = false;

    // Shows the placement's video (null: the default placement); with none
    // available, tells the player and drops the pending flag.
    void ShowRewardedVideo(std::optional<std::string> PlacementName);
    void ShowRewardedVideoButtonClicked();

    // Drops a video in flight: its reward is lost, its pending flag cleared.
    static void Abandon();

    // The client's events; static steps so several instances grant once.
    static void OnCompleted(engine::AdKind kind);
    static void OnEndedWithoutReward(engine::AdKind kind, const std::string& why);

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    static Placement* Find(const std::string& name);
    static inline std::optional<std::string> showing_;
    static inline std::vector<Placement> placements_;
    static inline ShowRewardedVideoScript* asker_ = nullptr;  // the screen whose video plays
    size_t completedId_ = 0, closedId_ = 0, failedId_ = 0, startedId_ = 0, readyId_ = 0;
    std::weak_ptr<engine::AdClient> client_;
};

}  // namespace economy
