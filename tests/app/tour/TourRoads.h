#pragma once
// The tour's roads, as a player takes them: on the way from a fresh start to
// home, the control that leads on from each screen; from home, each player
// screen with the taps and keys that reach it. A road added elsewhere is one
// more row.
#include <string>
#include <vector>

namespace tour {

// One thing the player does: tap an object (a path from a scene root, or the
// name of the first active button of that name; "#<n>" after a path picks the
// n-th active object of that name among its siblings), press a key, wait
// until a screen has settled, read the story that is up to its end (or until
// an object is up), look at the screen on the way (its picture and checks),
// look at the common dialog that is up before it is answered, swipe a list
// along by one of its entries or let it run on a while.
struct Act {
    enum Kind { Tap, Key, Wait, Read, Look, Dialog, Swipe, Pause } kind = Tap;
    // for Key: "Return", "Space", "Escape"; for Wait: the scene, or an object's path;
    // for Read: "" or the object's path; for Look: the picture's label, and after "|" the
    // path of the layer that is up over the screen (only its buttons are tapped; "~" before the path:
    // no button outside it needs to be held off; "!": a pop-up, whose keys are checked too); for Dialog:
    // the picture's label; for Swipe: the list's path, after "|" the width of one entry; for Pause: seconds
    std::string what;
};

// The way on from a screen of the start: the first of the controls that is up.
struct LeaveBy {
    std::string scene;
    std::vector<std::string> controls;
};

// A player screen reached from home, and the way back when the footer is not up.
// A layer over home (the notices, the presents) is reached when the object
// at `shown` is up; its close button leads back. The checks look below
// `layer` (a path, or the name of a scene root), else below `shown`.
struct Road {
    std::string scene;
    std::vector<Act> there;
    std::vector<Act> back;
    std::string shown;
    std::string layer;
};

// A language the tour plays in: its button on the first screen and the
// number that button chooses (a language without a button of its own is
// taken from home on, after English), and its number.
struct Language {
    const char* code;
    const char* button;
    int chosen;
    int type;
};
const std::vector<Language>& TourLanguages();

const std::vector<LeaveBy>& StartRoad();
const std::vector<Road>& HomeRoads();

}  // namespace tour
