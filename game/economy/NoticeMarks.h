#pragma once
// The notice board's local marks in the key-value store: read marks per
// category, the don't-show-again mark of a forced notice, and the unread
// marks of the board's button and its two tabs.
#include <string>

#include "game/core/VELQMainSystem.h"

namespace economy {

inline constexpr const char* kNoticeUpdate = "update";
inline constexpr const char* kNoticeBug = "bug";

// The list a row of the board comes from.
enum class NoticeKind { Notice, Limited };

// "velq_readed_update_info_id_" + id and "velq_readed_bug_info_id_" + id,
// shared by notices and limited notices: the id alone names the mark, so
// reading either of two with one id clears both. "" for any other category
// (it is never marked).
std::string NoticeReadKey(const std::string& category, int id);
bool IsNoticeRead(const std::string& category, int id);
// Stores 1 under the read key and saves; nothing for another category.
void MarkNoticeRead(const std::string& category, int id);

// "velq_info_id_" + id: the forced notice is not shown again.
std::string NoticeDontShowKey(int id);

// What the board lists: enable 1 and a category of one of the two tabs.
bool IsNoticeListed(int enable, const std::string& category);

struct NoticeMarks {
    bool button = false;
    bool update = false;
    bool bug = false;
};

NoticeMarks UnreadNoticeMarks(const VELQMainSystem::InfoGet* info, const VELQMainSystem::LimitInfoGet* limited);

}  // namespace economy
