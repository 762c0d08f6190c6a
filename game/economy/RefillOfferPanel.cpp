/*
 * Translates the hub's request into a panel type, opens the shared refill panel and checks it once
 * per frame until it is gone or inactive, then yields whether a refill was reported.
 */
#include "game/economy/RefillOfferPanel.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/economy/RefillPanel.h"

namespace economy {

engine::Routine RefillOfferPanel::Offer(RefillRequest request, engine::Ref<engine::GameObject>) {
    ReplenishManager::Type kind = ReplenishManager::Normal;
    switch (request.type) {
        case RefillRequest::Normal: kind = ReplenishManager::Normal; break;
        case RefillRequest::Affection: kind = ReplenishManager::Affection; break;
        case RefillRequest::Mission: kind = ReplenishManager::Mission; break;
        default:
            engine::Log::Error("refill: the hub asked for an unknown refill type " + std::to_string(request.type));
            co_return;
    }
    // Written before Open, because enabling the panel reads this limit to switch its buttons.
    if (kind == ReplenishManager::Affection) ReplenishManager::limitAffection = request.limitAffection;
    // Shared with the panel's hook, which may outlive this routine.
    auto bought = std::make_shared<bool>(false);
    // Open may return null, for example at a known balance of 0; the wait is then skipped and
    // false is yielded.
    engine::Ref<ReplenishManager> panel =
        RefillPanel::Open(kind, {.refilled = [bought](ReplenishManager::Type) { *bought = true; }});
    while (panel && panel->gameObject()->activeSelf()) co_await engine::NextFrame{};
    co_yield *bought;
}

}  // namespace economy
