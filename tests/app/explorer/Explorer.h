#pragma once
// A bounded, breadth-first explorer of the running program. From home it
// presses, on every place it reaches (a screen, or a pop-up over it), each
// control a player can tap, then Return on the selection, then Escape; it
// records every scene loaded and every place settled on, with the road (the
// presses from home) that led there. Between presses it goes back by the
// screen's own back controls, the footer's home, or the road from home again.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/explorer/ExplorerPlaces.h"
#include "tests/app/explorer/ExplorerRules.h"

namespace explorer {

// A tap on the control at a path, or a key ("Return", "Escape").
// A tap may first turn a picture's pages by a control beside it.
struct Press {
    enum Kind { Tap, Key } kind = Tap;
    std::string what;
    std::string turn;
    int turns = 0;
    bool shows = false;  // `turn` shows the control (a side menu's): pressed only while it is not up
    std::string Text() const {
        const std::string pressed = kind == Tap ? what : "[" + what + "]";
        if (shows) return turn + " then " + pressed;
        return turns ? turn + " x" + std::to_string(turns) + " then " + pressed : pressed;
    }
};
using Road = std::vector<Press>;
std::string TextOf(const Road& road);

// Where one run begins and what it keeps to: a road pressed from home first (as a player would, a
// character chosen, say), the beginnings of the paths of home's and the bars' controls it starts from
// (all when empty) or leaves alone, how often it goes over everything it found (a place changes once
// something was earned elsewhere) and whether a story opened from a story hub is held open, once, for
// its own controls to be tried.
struct Start {
    Road lead;
    std::vector<std::string> within, outside;
    int rounds = 1;
    bool holdStory = false;
    bool readsAll = false;  // stories read line by line, never skipped (what a skip passes over is met)
    // A question's going-on answer tried first: the road to a one-off offer does not come back.
    bool answersOn = false;
    // The run starts from the start's first story (the prologue) held open, not from home.
    bool fromPrologue = false;
    // The controls at these path beginnings lead to what other runs reach: this run leaves them alone.
    std::vector<std::string> leaves;
};

struct Reached {
    std::string from;  // the place the press was made on ("start" on the way home)
    Road road;
};

class Explorer {
public:
    Explorer(Budget budget, std::string pictures, Start start = {})
        : budget_(budget), pictures_(std::move(pictures)), start_(std::move(start)) {}

    // From a fresh start on its way (by the start's own controls) to home, then every place
    // found until all were tried or the budget is spent. False when the start did not reach home.
    bool Run();

    // Settles after something was done, reading a story through; false when it did not settle.
    bool Settle();
    // Where the player is now.
    Where Here();

    const std::map<std::string, Reached>& scenes() const { return scenes_; }
    const std::map<std::string, Reached>& places() const { return placeRoads_; }
    const std::vector<std::string>& faults() const { return faults_; }
    const std::vector<std::string>& notes() const { return notes_; }
    int presses() const { return presses_; }
    // Every press of the run in order: where, what, and where it led.
    const std::vector<std::string>& trail() const { return trail_; }
    // The scene loads seen, from where: called by the test's load listener.
    void SceneLoaded(const std::string& scene);

private:
    struct Place {
        Where where;
        Road road;
        int limit = 0;  // presses tried on it; 0: the budget's
    };
    void Explore(size_t index);
    // Home's and the bars' controls outside the run's share are left to other runs.
    bool InShare(const engine::GameObject* go, bool onHome) const;
    bool Lead();
    // The story that is up waits for the player, and this run holds it open.
    bool Holding();
    // The road passes through the story held.
    bool HoldsOn(const Road& road) const;
    // The presses to try on the place that is up.
    std::vector<Press> PressesOn();
    bool GoTo(const Place& place);
    bool StepBack(const Place& place);
    // Home by the player's ways within `tries` steps; with `recover`, by the program's own way after them.
    bool GoHome(int tries = 0, bool recover = true);  // 0: the budget's home steps
    bool Do(const Press& press);
    void Record();
    // A known pop-up opened by another control (one row's choice among several): its leading controls are tried.
    bool Reopened(const Where& where);
    bool ReadStoryStep(int frame);
    void AnswerDialogSafely();
    void Picture(const std::string& scene);

    Budget budget_;
    std::string pictures_;
    Start start_;
    bool holding_ = false;  // a story opened from a hub is held where it waits
    Road heldRoad_;  // the presses that opened the story held
    std::vector<Place> queue_;
    std::map<std::string, Reached> scenes_, placeRoads_;
    std::set<std::string> keptTried_, pictured_;
    std::set<size_t> explored_;  // indices into queue_
    std::map<std::string, size_t> queued_;  // a place's index in queue_
    std::set<std::string> lost_;  // places whose road failed before they were tried
    bool replaying_ = false;
    std::vector<std::string> faults_, notes_, trail_;
    Road road_;  // the road of the press being made
    std::string from_ = "start";
    int presses_ = 0, recoveries_ = 0;
    bool quitAsked_ = false;
    bool starting_ = false;  // on the way from the fresh start to home
    int skippedIn_ = 0;
    int reopening_ = 0, reopens_ = 0;  // the story scene whose skip was pressed
};

}  // namespace explorer
