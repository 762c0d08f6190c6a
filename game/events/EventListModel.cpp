/*
 * Works out what the event list shows without touching a widget: which events a tab holds, which
 * row to open on, and the texts and button states of a row. The row numbers passed to ScoreFor and
 * ButtonsFor are indexes into the list that ListedEvents returned, and both check them first, so
 * an empty list gets default values.
 */
#include "game/events/EventListModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/SystemTextManager.h"

namespace events {
namespace {

// The groups count as one flat set: one "all" or one match in any of them is enough. An empty id
// matches only "all", so a tab with an unknown character still lists the events open to everyone.
bool Holds(const std::vector<std::vector<std::string>>& groups, const std::string& id) {
    return std::any_of(groups.begin(), groups.end(), [&](const std::vector<std::string>& inner) {
        return std::find(inner.begin(), inner.end(), "all") != inner.end() ||
               (!id.empty() && std::find(inner.begin(), inner.end(), id) != inner.end());
    });
}

// The character id of tab `charaNo`; "" (and a log line) when the character list lacks it.
std::string CharacterOf(int charaNo) {
    const auto& get = VELQMainSystem::characterGet;
    if (!get || charaNo < 0 || charaNo >= static_cast<int>(get->characters.size())) {
        engine::Log::Warning("event list: no character " + std::to_string(charaNo));
        return "";
    }
    return get->characters[static_cast<size_t>(charaNo)].characterID;
}

bool InRange(const std::vector<VELQEvent>& listed, int no) { return no >= 0 && no < static_cast<int>(listed.size()); }

}  // namespace

std::vector<VELQEvent> ListedEvents(const std::vector<VELQEvent>& all, int charaNo) {
    std::vector<VELQEvent> out;
    const std::string id = charaNo == 0 ? "" : CharacterOf(charaNo);
    for (const VELQEvent& e : all) {
        // These events are left out of every tab, tab 0 included.
        if (!e.inTime || e.characterIDs.empty()) continue;
        if (charaNo == 0 || Holds(e.characterIDs, id)) out.push_back(e);
    }
    return out;
}

int JumpRow(const std::vector<VELQEvent>& listed, const std::string& jumpID) {
    int row = 0;
    for (size_t i = 0; i < listed.size(); ++i)
        if (!jumpID.empty() && listed[i].eventID == jumpID) row = static_cast<int>(i);
    return row;
}

std::string TimeCaption(const VELQEvent& event) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // Only a stored status of 0 counts as not joined; a missing status takes the rest time of the
    // current event.
    const bool notJoined = event.status && *event.status == 0;
    const int t = notJoined ? event.limitTime.value_or(0) : VELQMainSystem::GetEventCurrentRestTime();
    std::string text = SystemTextManager::GetSystemTextAutoLanguageSelect(notJoined ? etc.hoursAvailableDaysHours
                                                                                    : etc.remainingHoursDaysHours);
    // Times are in seconds, and what is left below an hour is dropped: 200000 gives 2 days, and
    // the remaining 27200 gives 7 hours.
    text = SystemTextManager::CountReplace(text, "[days]", t / 86400);
    return SystemTextManager::CountReplace(text, "[hours]", (t % 86400) / 3600);
}

ScoreTexts ScoreFor(const std::vector<VELQEvent>& listed, int no) {
    if (!InRange(listed, no)) return {"0", "0", ""};
    const VELQEvent& e = listed[static_cast<size_t>(no)];
    ScoreTexts t;
    // The price shows only for an event already played; otherwise it is "0", whatever needCoin
    // holds.
    t.needCoin = e.played ? std::to_string(e.needCoin.value_or(0)) : "0";
    const int progress = e.progress.value_or(0);
    t.progress = progress == 100 ? "CLEAR!" : std::to_string(progress) + "%";
    t.limit = TimeCaption(e);
    return t;
}

JoinButtons ButtonsFor(const std::vector<VELQEvent>& listed, int no) {
    // The defaults show a join button that can't be pressed and hide the other one.
    if (!InRange(listed, no)) return {};
    // A missing status reads as -1, so the join button is offered.
    const bool joined = listed[static_cast<size_t>(no)].status.value_or(-1) == 1;
    return {!joined, !joined, joined};
}

}  // namespace events
