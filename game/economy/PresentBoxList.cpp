/*
 * Selects and formats what the box shows from a present list handed in, without changing it.
 */
#include "game/economy/PresentBoxList.h"

#include "engine/data/Clock.h"
#include "engine/data/DateTime.h"

namespace economy {

bool HasUnreceivedPresent(const PresentGet& list) {
    for (const PresentList& p : list.presents)
        if (p.status == kPresentUnreceived) return true;
    return false;
}

std::vector<size_t> PresentRowsFor(const PresentGet& list, int status) {
    std::vector<size_t> rows;
    // The index is tested before it is lowered, so the unsigned value does not wrap inside the
    // loop: three presents are visited as 2, 1, 0, and an empty list not at all.
    for (size_t i = list.presents.size(); i-- > 0;)
        if (list.presents[i].status == status) rows.push_back(i);
    return rows;
}

std::string LocalTimeText(const std::string& utc) {
    auto time = engine::DateTime::Parse(utc);
    if (!time) return "";
    return engine::Clock::ToLocal(*time).Format("yyyy-MM-dd HH:mm:ss");
}

std::string PresentRowTime(const PresentList& present, int status) {
    return LocalTimeText(status == kPresentUnreceived ? present.presentDate : present.receivedDate);
}

std::vector<std::string> PresentReceiveAllIds(const PresentGet& list) {
    std::vector<std::string> ids;
    for (const PresentList& p : list.presents)
        if (p.status != kPresentReceived && !p.presentID.empty()) ids.push_back(p.presentID);
    return ids;
}

}  // namespace economy
