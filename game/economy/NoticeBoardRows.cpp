#include "game/economy/NoticeBoardRows.h"

#include "engine/data/PlayerPrefs.h"
#include "game/core/OutsideText.h"
#include "game/economy/PresentBoxList.h"

namespace economy {

namespace {

std::string Title(const std::string& title) {
    return outside_text::BoundedCopy(title, outside_text::kTitleBytes, "notice title");
}

}  // namespace

std::vector<NoticeRow> NoticeRowsFor(const VELQMainSystem::InfoGet* info, const VELQMainSystem::LimitInfoGet* limited,
                                     const std::string& category) {
    std::vector<NoticeRow> rows;
    if (limited)
        for (const auto& n : limited->limitInfo) {
            if (n.enable != 1 || n.category != category) continue;
            rows.push_back({NoticeKind::Limited, n.id, Title(n.title), "", n.imagePath, !IsNoticeRead(category, n.id)});
        }
    if (info)
        for (const auto& n : info->info) {
            if (n.enable != 1 || n.category != category) continue;
            rows.push_back({NoticeKind::Notice, n.id, Title(n.infoTitle), LocalTimeText(n.infoOpenDate), n.imagePath,
                            !IsNoticeRead(category, n.id)});
        }
    return rows;
}

std::vector<size_t> ForcedNoticeIndexes(const VELQMainSystem::InfoGet& info) {
    std::vector<size_t> out;
    for (size_t i = 0; i < info.info.size(); ++i) {
        const auto& n = info.info[i];
        if (n.enable == 1 && n.forceView == 1 && engine::PlayerPrefs::GetInt(NoticeDontShowKey(n.id), 0) != 1)
            out.push_back(i);
    }
    return out;
}

const VELQMainSystem::Info* FindNotice(int id) {
    if (!VELQMainSystem::infoGet) return nullptr;
    for (const auto& n : VELQMainSystem::infoGet->info)
        if (n.id == id) return &n;
    return nullptr;
}

const VELQMainSystem::LimitInfo* FindLimitedNotice(int id) {
    if (!VELQMainSystem::limitInfoGet) return nullptr;
    for (const auto& n : VELQMainSystem::limitInfoGet->limitInfo)
        if (n.id == id) return &n;
    return nullptr;
}

}  // namespace economy
