/*
 * Keeps the backlog as parallel static lists, where one index across them is one entry, and
 * rewinds the story to such an entry. Cutting and copying go through one tuple of references;
 * appending and restoring name the lists by hand. A rewind finds an entry, restores its state into
 * the statics, cuts the backlog from there on, appends a marker and only then restarts the script.
 */
#include "game/story/BackLog.h"

#include <algorithm>
#include <tuple>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/story/ADVManager.h"

namespace story {

namespace {

using S = ADVManagerStatics;

// Every one of the parallel lists, in one order.
auto AllLists() {
    // std::tie holds references, so a change made through the tuple changes the statics
    // themselves. A further parallel list has to be added here and in AppendMarker and Restore, or
    // its indices drift from the others.
    return std::tie(S::backlogText, S::backlogName, S::backlogVoice, S::backlogLine, S::backlogBlock,
                    S::backlogScenario, S::backlogSelectJumpScenario, S::backlogSelectJumpLabel,
                    S::backLogSelectJumpFlag, S::backLogSelectJumpMonth, S::backLogSelectJumpDay,
                    S::backLogSelectJumpTime, S::trustPoint_back, S::scenarioRoot_back, S::scenarioTitle_back,
                    S::date_month_back, S::date_day_back, S::date_time_back);
}

// Calls fn on every one of the parallel lists.
template <class F>
void EachList(F&& fn) {
    std::apply([&fn](auto&... list) { (fn(list), ...); }, AllLists());
}

}  // namespace

struct BackLogCopy::Lists {
    // std::decay_t drops the references, so this tuple owns its lists, in the order AllLists gives
    // them.
    decltype(std::apply([](auto&... list) { return std::tuple<std::decay_t<decltype(list)>...>{}; }, AllLists())) lists;
};

BackLogCopy BackLogCopy::Take(int count) {
    auto made = std::make_shared<Lists>();
    // Clamped to the text list alone, so the other lists must be at least as long. A count of 50
    // with 12 entries copies 12, a negative one none.
    const auto n = static_cast<size_t>(std::clamp(count, 0, BackLogEntries::Count()));
    std::apply(
        [n](auto&... to) {
        std::apply([&](auto&... from) { (to.assign(from.begin(), from.begin() + static_cast<long>(n)), ...); },
                   AllLists());
        },
        made->lists);
    BackLogCopy copy;
    copy.lists_ = std::move(made);
    return copy;
}

void BackLogCopy::PutBack() const {
    if (!lists_) {
        EachList([](auto& list) { list.clear(); });
        return;
    }
    // Assigned, not moved, so the same copy can be put back more than once.
    std::apply([this](auto&... to) { std::apply([&](const auto&... from) { ((to = from), ...); }, lists_->lists); },
               AllLists());
}

int BackLogEntries::Count() { return static_cast<int>(S::backlogText.size()); }

void BackLogEntries::RemoveRange(int index, int range) {
    // Each list is clamped to its own length: with 5 elements, index 3 and range 10, from is 3 and
    // to is 5, so two go. A negative range removes nothing.
    EachList([index, range](auto& list) {
        const int size = static_cast<int>(list.size());
        const int from = std::clamp(index, 0, size);
        const int to = std::clamp(from + std::max(range, 0), from, size);
        list.erase(list.begin() + from, list.begin() + to);
    });
}

void BackLogEntries::AppendMarker(const std::string& text, const std::string& scenario) {
    S::backlogText.push_back(text);
    S::backlogName.push_back("");
    S::backlogVoice.push_back("");
    S::backlogLine.push_back(-1);
    S::backlogBlock.push_back(-1);
    S::backlogScenario.push_back(scenario);
    S::backlogSelectJumpScenario.push_back(S::selJumpScenario);
    S::backlogSelectJumpLabel.push_back(S::selJumpLabel);
    S::backLogSelectJumpFlag.push_back(S::selJumpFlag);
    S::backLogSelectJumpMonth.push_back(S::selJump_date_month);
    S::backLogSelectJumpDay.push_back(S::selJump_date_day);
    S::backLogSelectJumpTime.push_back(S::selJump_date_time);
    S::trustPoint_back.push_back(S::trustPoint);
    S::scenarioRoot_back.push_back(S::scenarioRoot);
    S::scenarioTitle_back.push_back(S::scenarioTitle);
    S::date_month_back.push_back(S::date_month);
    S::date_day_back.push_back(S::date_day);
    S::date_time_back.push_back(S::date_time);
}

// With blocks 2, 5 and 9 of one scenario in that order, asking for 4 gives the entry of block 5.
// Markers carry -1 and so never match a block of 0 or more.
std::optional<int> BackLogEntries::FindRewindEntry(int block, const std::string& scenario) {
    // Lists of unequal length would index past one of them.
    const size_t n = std::min(S::backlogBlock.size(), S::backlogScenario.size());
    for (size_t i = 0; i < n; ++i)
        if (S::backlogBlock[i] >= block && S::backlogScenario[i] == scenario) return static_cast<int>(i);
    return std::nullopt;
}

void BackLogEntries::Restore(int i) {
    const auto k = static_cast<size_t>(i);
    // A list too short for k leaves its static as it was; a negative i becomes a huge size_t and
    // restores nothing.
    auto at = [k](const auto& list, auto& out) {
        if (k < list.size()) out = list[k];
    };
    at(S::backlogLine, S::_loadline);
    at(S::backlogBlock, S::_loadblock);
    at(S::backlogScenario, S::scenario);
    at(S::backlogSelectJumpScenario, S::selJumpScenario);
    at(S::backlogSelectJumpLabel, S::selJumpLabel);
    at(S::backLogSelectJumpFlag, S::selJumpFlag);
    at(S::backLogSelectJumpMonth, S::selJump_date_month);
    at(S::backLogSelectJumpDay, S::selJump_date_day);
    at(S::backLogSelectJumpTime, S::selJump_date_time);
    at(S::trustPoint_back, S::trustPoint);
    at(S::scenarioRoot_back, S::scenarioRoot);
    at(S::scenarioTitle_back, S::scenarioTitle);
    at(S::date_month_back, S::date_month);
    at(S::date_day_back, S::date_day);
    at(S::date_time_back, S::date_time);
}

void LoadBackScene(ADVManager& adv, int line, int block, const std::string& scenario) {
    ADVManager::scenario_bak = S::scenario;
    if (block < 0) return;
    if (auto i = BackLogEntries::FindRewindEntry(block, scenario)) {
        // Restored before the cut, since the cut removes this very entry. With 10 entries and a
        // match at 6, entries 6 to 9 go and the marker becomes entry 6, holding the state just
        // restored.
        BackLogEntries::Restore(*i);
        BackLogEntries::RemoveRange(*i, BackLogEntries::Count() - *i);
    } else {
        engine::Log::Warning("story: no backlog entry of " + scenario + " at block " + std::to_string(block) +
                             " (line " + std::to_string(line) + "); restarting from the current restore point");
    }
    BackLogEntries::AppendMarker(kRewindMarker, S::scenario);
    adv.inputDisable = true;
    adv.quickloadflag = true;
    adv.sceneback = true;
    S::textType = S::TextType::Normal;
    // The interpreter's one restore path; no step of it runs between the cut and the restart.
    adv.StartRestart();
}

}  // namespace story
