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

void Count(NoticeMarks& marks, int enable, const std::string& category, int id) {
    if (!IsNoticeListed(enable, category) || IsNoticeRead(category, id)) return;
    marks.button = true;
    (category == kNoticeBug ? marks.bug : marks.update) = true;
}

}  // namespace

NoticeMarks UnreadNoticeMarks(const VELQMainSystem::InfoGet* info, const VELQMainSystem::LimitInfoGet* limited) {
    NoticeMarks marks;
    if (info)
        for (const auto& n : info->info) Count(marks, n.enable, n.category, n.id);
    if (limited)
        for (const auto& n : limited->limitInfo) Count(marks, n.enable, n.category, n.id);
    return marks;
}

}  // namespace economy
