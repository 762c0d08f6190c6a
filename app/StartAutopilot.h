#pragma once
// The headless main job's player: it answers every question YES, presses
// the controls each screen on the road needs (in the story the second
// choice; in an investigation Return on each control once, then a tap on one
// of the widget's controls not used yet), and saves a picture of every
// screen it passes.
#include <set>
#include <string>
#include <vector>

namespace app {

class StartAutopilot {
public:
    explicit StartAutopilot(std::string outDir) : outDir_(std::move(outDir)) {}

    // Removes the pictures an earlier run saved in dir (named "<number>_<screen>.png"), so that the
    // folder shows one run; other files are left. Returns how many went.
    static int ClearEarlierPictures(const std::string& dir);

    // Whether the pilot has a control that leads on from this screen.
    static bool LeadsOn(const std::string& screen);
    // One frame's look at the screen.
    void OnFrame();
    // The screens passed, in order, and the pictures saved of them.
    const std::vector<std::string>& screens() const { return screens_; }
    const std::vector<std::string>& pictures() const { return pictures_; }
    // Frames the current screen has been up.
    int framesOnScreen() const { return framesOnScreen_; }
    const std::string& screen() const { return current_; }
    // Home again after a character's story was read and reported.
    bool RoadDone() const;
    bool storyRead() const { return storyRead_; }

private:
    void AnswerDialog();
    void PressRoadControl();
    // Taps through the story scene, saving pictures of it on the way.
    void ReadStory();
    // In an investigation widget: true when the pilot tapped another of its
    // controls instead of confirming the selected one.
    bool ChooseInInvestigation();
    void SavePicture(const std::string& label);
    // The download screen's pictures: at its size question and at its progress.
    void PictureDownload();

    std::string outDir_;
    std::string current_;
    int framesOnScreen_ = 0;
    bool storyRead_ = false;
    int storyPictures_ = 0;
    int sizeFrames_ = 0, progressFrames_ = 0;
    void* answered_ = nullptr;
    std::vector<std::string> screens_, pictures_;
    // The investigation controls used so far, by where they sit.
    std::set<std::string> used_;
};

}  // namespace app
