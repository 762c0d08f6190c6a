#pragma once
// What the event list shows: the events of a character tab, the time caption,
// the selected event's texts and which of the two buttons is offered.
#include <string>
#include <vector>

#include "game/core/VELQMainSystem.h"

namespace events {

using VELQEvent = VELQMainSystem::VELQEvent;

// The events of `charaNo` (0 = every character, k = characterGet.characters[k]) in reply order.
std::vector<VELQEvent> ListedEvents(const std::vector<VELQEvent>& all, int charaNo);

// Row to select: the last listed event named by `jumpID`, else 0.
int JumpRow(const std::vector<VELQEvent>& listed, const std::string& jumpID);

// "[days]"/"[hours]" of the join window (not joined) or of the joined event's rest time.
std::string TimeCaption(const VELQEvent& event);

struct ScoreTexts {
    std::string needCoin;
    std::string progress;
    std::string limit;
};
// Texts of row `no`; "0", "0", "" for an empty list or a row out of range.
ScoreTexts ScoreFor(const std::vector<VELQEvent>& listed, int no);

struct JoinButtons {
    bool joinShown = true;
    bool joinInteractable = false;
    bool joiningShown = false;
};
JoinButtons ButtonsFor(const std::vector<VELQEvent>& listed, int no);

}  // namespace events
