#pragma once
// The tour's roads, as a player takes them: on the way from a fresh start to
// home, the control that leads on from each screen; from home, each player
// screen with the taps and keys that reach it. A road added elsewhere is one
// more row.
#include <string>
#include <vector>

namespace tour {

// One thing the player does: tap an object (a path from a scene root, or the
// name of the first active button of that name), press a key, wait until a
// screen has settled, or read the story that is up to its end.
struct Act {
    enum Kind { Tap, Key, Wait, Read } kind = Tap;
    std::string what;  // for Key: "Return", "Space", "Escape"; for Wait: the scene, or an object's path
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

const std::vector<LeaveBy>& StartRoad();
const std::vector<Road>& HomeRoads();

}  // namespace tour
