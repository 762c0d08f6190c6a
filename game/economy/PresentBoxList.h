// What the present box shows and receives, read from the last present list:
// the rows of a tab, their times, the attention mark and the receive-all order.
#pragma once

#include <string>
#include <vector>

#include "game/core/records/EconomyRecords.h"

namespace economy {

using ServerRecords::PresentGet;
using ServerRecords::PresentList;

inline constexpr int kPresentUnreceived = 1;
inline constexpr int kPresentReceived = 0;

// True while any present is unreceived (status 1); a missing status is not.
bool HasUnreceivedPresent(const PresentGet& list);

// A server time (universal, "yyyy-MM-dd HH:mm:ss") in local time in the
// same form; "" when the text is no time.
std::string LocalTimeText(const std::string& utc);

// Indexes of the rows of a tab, the reply's last entry on top.
std::vector<size_t> PresentRowsFor(const PresentGet& list, int status);

// A row's time: the sending time on the unreceived tab, the receiving time
// on the other, from universal to local time; "" when the text is no time.
std::string PresentRowTime(const PresentList& present, int status);

// Ids to post for receive all, in the reply's order: everything but the
// received ones. A present without an id is skipped, never posted empty.
std::vector<std::string> PresentReceiveAllIds(const PresentGet& list);

}  // namespace economy
