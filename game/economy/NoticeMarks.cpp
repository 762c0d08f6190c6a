/*
 * Keeps read marks as integers in PlayerPrefs and works out from them which unread badges to
 * light. Writing, reading and counting build their keys in one function, so a mark stored for a
 * category and id is found again by a later count. Counting starts with every badge off and goes
 * through the notices, then the limited notices; an entry can switch a badge on but not off.
 */
#include "game/economy/NoticeMarks.h"

#include "engine/data/PlayerPrefs.h"

namespace economy {

std::string NoticeReadKey(const std::string& category, int id) {
    if (category != kNoticeUpdate && category != kNoticeBug) return "";
    return "velq_readed_" + category + "_info_id_" + std::to_string(id);
}

bool IsNoticeRead(const std::string& category, int id) {
    const std::string key = NoticeReadKey(category, id);
    return !key.empty() && engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void MarkNoticeRead(const std::string& category, int id) {
    const std::string key = NoticeReadKey(category, id);
    if (key.empty()) return;
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
}

std::string NoticeDontShowKey(int id) { return "velq_info_id_" + std::to_string(id); }

bool IsNoticeListed(int enable, const std::string& category) {
    return enable == 1 && (category == kNoticeUpdate || category == kNoticeBug);
}

namespace {

// Called with the two fixed categories only, so the key is never empty and needs no check as in
// IsNoticeRead.
bool Holds(const std::string& category, int id) {
    return engine::PlayerPrefs::GetInt(NoticeReadKey(category, id), 0) == 1;
}

// The button counts any read mark of the id, whatever the entry's category
// and enable; a tab counts its own key, with no category counted as "update".
void Count(NoticeMarks& marks, const std::string& category, int id) {
    const bool readUpdate = Holds(kNoticeUpdate, id);
    const bool readBug = Holds(kNoticeBug, id);
    // With id 7 read under "bug" only, the button stays unlit, yet an entry 7 of category "update"
    // still lights the update tab.
    if (!readUpdate && !readBug) marks.button = true;
    if ((category.empty() || category == kNoticeUpdate) && !readUpdate)
        marks.update = true;
    else if (category == kNoticeBug && !readBug)
        marks.bug = true;
}

}  // namespace

NoticeMarks UnreadNoticeMarks(const VELQMainSystem::InfoGet* info, const VELQMainSystem::LimitInfoGet* limited) {
    NoticeMarks marks;
    if (info)
        for (const auto& n : info->info) Count(marks, n.category, n.id);
    if (limited)
        for (const auto& n : limited->limitInfo) Count(marks, n.category, n.id);
    return marks;
}

}  // namespace economy
