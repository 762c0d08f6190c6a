// The present box's list: tab rows last entry first, local row times, the
// attention mark and the receive-all order.
#include <gtest/gtest.h>

#include "engine/data/Clock.h"
#include "game/economy/PresentBoxList.h"

namespace {

using ServerRecords::PresentGet;
using ServerRecords::PresentList;

using economy::kPresentReceived;
using economy::kPresentUnreceived;

// Feeds small hand-built lists to the present box's list functions, with neither scene nor server.
// Mixed supplies one list holding the known, missing and unexpected statuses plus an empty id, and
// the tests compare which entries each function picks from it.
PresentList Present(std::string id, std::optional<int> status) {
    PresentList p;
    p.presentID = std::move(id);
    p.status = status;
    return p;
}

PresentGet Mixed() {
    PresentGet list;
    list.presents = {Present("a", 1), Present("b", 0), Present("c", std::nullopt),
                     Present("d", 1), Present("", 1),  Present("f", 2)};
    return list;
}

TEST(PresentBoxList, RowsShowTheLastEntryOnTop) {
    // Rows are indices into the reply, counted from the back. The missing status (2) and the
    // unexpected one (5) appear on neither tab, while the empty id (4) still gets a row.
    EXPECT_EQ(economy::PresentRowsFor(Mixed(), kPresentUnreceived), (std::vector<size_t>{4, 3, 0}));
    EXPECT_EQ(economy::PresentRowsFor(Mixed(), kPresentReceived), (std::vector<size_t>{1}));
}

TEST(PresentBoxList, ReceiveAllGoesInReplyOrderSkippingReceivedAndEmptyIds) {
    // Unlike the tabs, this takes whatever is not marked received, so "c" and "f" are included.
    EXPECT_EQ(economy::PresentReceiveAllIds(Mixed()), (std::vector<std::string>{"a", "c", "d", "f"}));
}

TEST(PresentBoxList, MarkFollowsUnreceivedOnly) {
    EXPECT_TRUE(economy::HasUnreceivedPresent(Mixed()));
    PresentGet none;
    none.presents = {Present("b", 0), Present("c", std::nullopt), Present("f", 2)};
    EXPECT_FALSE(economy::HasUnreceivedPresent(none));
}

TEST(PresentBoxList, RowTimeIsLocalAndPerTab) {
    // The offset is shared state, so the last line of the test puts the system's zone back.
    engine::Clock::SetUtcOffset(9 * 3600);
    PresentList p = Present("a", 1);
    p.presentDate = "2020-01-31 15:00:00";
    p.receivedDate = "2020-03-01 10:20:30.75";
    // 15:00 plus nine hours crosses midnight and the end of the month. The other date loses its
    // fraction of a second, and one that cannot be parsed gives an empty text.
    EXPECT_EQ(economy::PresentRowTime(p, kPresentUnreceived), "2020-02-01 00:00:00");
    EXPECT_EQ(economy::PresentRowTime(p, kPresentReceived), "2020-03-01 19:20:30");
    p.presentDate = "soon";
    EXPECT_EQ(economy::PresentRowTime(p, kPresentUnreceived), "");
    engine::Clock::UseSystemTimeZone();
}

}  // namespace
