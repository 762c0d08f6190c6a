#pragma once
// What the notice board lists and forces: the rows of one category
// (limited notices first, each list in server order) and the forced
// notices still to show in this run.
#include <string>
#include <vector>

#include "game/economy/NoticeMarks.h"

namespace economy {

struct NoticeRow {
    NoticeKind kind = NoticeKind::Notice;
    int id = 0;
    std::string title;
    std::string date;  // local "yyyy-MM-dd HH:mm:ss"; limited notices show none
    std::string imagePath;
    bool unread = false;
};

std::vector<NoticeRow> NoticeRowsFor(const VELQMainSystem::InfoGet* info, const VELQMainSystem::LimitInfoGet* limited,
                                     const std::string& category);

// Indexes into info of the forced notices (enable 1, forceView 1) whose
// don't-show-again mark is not set, in list order.
std::vector<size_t> ForcedNoticeIndexes(const VELQMainSystem::InfoGet& info);

// A notice or limited notice by its list and id; null when it is gone.
const VELQMainSystem::Info* FindNotice(int id);
const VELQMainSystem::LimitInfo* FindLimitedNotice(int id);

}  // namespace economy
