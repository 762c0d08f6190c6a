/*
 * Fills a notice's headline and its before and now values from one of two sources. After a choice,
 * both values come from the affection kept in VELQMainSystem; after a refill, they come from the
 * reply record that the subclass picks through RefillHeadline and RefillAmounts. An amount that is
 * not there is shown as an empty text, not as 0.
 */
#include "game/ui/PointUpNotice.h"

#include <string>

#include "game/core/VELQMainSystem.h"

namespace {

using Entry = SystemTextManager::SystemLanguage;

std::string Decimal(std::optional<int> v) { return v ? std::to_string(*v) : std::string(); }

void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The amount goes in after the language is chosen, so each translation can place [num] where its
// sentence needs it.
std::string Headline(const Entry& entry, const std::string& num) {
    return SystemTextManager::TextReplace(SystemTextManager::GetSystemTextAutoLanguageSelect(entry), "[num]", {num});
}

// The three readings of a refill reply, whichever record it is.
template <class Record, class Member>
std::pair<std::optional<int>, std::optional<int>> Read(const std::shared_ptr<Record>& record, Member added,
                                                       Member resulting) {
    // Without a record both amounts are empty, and Fill blanks the numbers. Both fields must have
    // the same type, as they share the Member parameter.
    if (!record) return {};
    return {(*record).*added, (*record).*resulting};
}

}  // namespace

// Destroys the object handed in, not the one this component sits on, so the caller decides how
// much goes.
void PointUpNotice::DestroyObject(engine::GameObject* obj) {
    if (obj) engine::Destroy(obj);
}

void PointUpNotice::Fill() {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // This case never asks the subclass. With 30 before and 45 now the headline gets 15.
    if (type == ChoiceIncreased) {
        const int before = VELQMainSystem::beforeAffection, now = VELQMainSystem::nowAffection;
        Put(yourChoice, Headline(etc.yourChoiceIncreased, std::to_string(now - before)));
        Put(beforeText, std::to_string(before));
        Put(nowText, std::to_string(now));
    } else if (type == ReplenishIncreased) {
        const Amounts a = RefillAmounts();
        Put(yourChoice, Headline(RefillHeadline(), Decimal(a.added)));
        // The reply has no earlier value, so it is worked out: 120 resulting with 20 added gives
        // 100. If either is absent the text stays empty.
        Put(beforeText, a.added && a.resulting ? std::to_string(*a.resulting - *a.added) : std::string());
        Put(nowText, Decimal(a.resulting));
    }
}

const Entry& IncrasedAffectionManager::RefillHeadline() const {
    return SystemTextManager::systemTextJson.etc.theAffectionIncreased;
}
PointUpNotice::Amounts IncrasedAffectionManager::RefillAmounts() const {
    auto [added, resulting] = Read(VELQMainSystem::addStoryPoint, &VELQMainSystem::AddStoryPoint::addStoryPoint,
                                   &VELQMainSystem::AddStoryPoint::currentStoryPoint);
    return {added, resulting};
}

// Same headline as for the story affection; only the record read differs.
const Entry& IncrasedEventAffectionManager::RefillHeadline() const {
    return SystemTextManager::systemTextJson.etc.theAffectionIncreased;
}
PointUpNotice::Amounts IncrasedEventAffectionManager::RefillAmounts() const {
    auto [added, resulting] = Read(VELQMainSystem::eventStoryPointAdd,
                                   &VELQMainSystem::EventStoryPointAdd::addStoryPoint,
                                   &VELQMainSystem::EventStoryPointAdd::currentStoryPoint);
    return {added, resulting};
}

const Entry& IncrasedMissionManager::RefillHeadline() const {
    return SystemTextManager::systemTextJson.etc.theMissonPointIncreased;
}
PointUpNotice::Amounts IncrasedMissionManager::RefillAmounts() const {
    auto [added, resulting] = Read(VELQMainSystem::missionPointAdd, &VELQMainSystem::MissionPointAdd::addMissionPoint,
                                   &VELQMainSystem::MissionPointAdd::currentMissionPoint);
    return {added, resulting};
}

// Shares its headline with the other mission notice and differs from it in the record.
const Entry& IncrasedEventMissionManager::RefillHeadline() const {
    return SystemTextManager::systemTextJson.etc.theMissonPointIncreased;
}
PointUpNotice::Amounts IncrasedEventMissionManager::RefillAmounts() const {
    auto [added, resulting] = Read(VELQMainSystem::eventMissionPointAdd,
                                   &VELQMainSystem::EventMissionPointAdd::addMissionPoint,
                                   &VELQMainSystem::EventMissionPointAdd::currentMissionPoint);
    return {added, resulting};
}
