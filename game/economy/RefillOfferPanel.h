#pragma once
// The story hub's refill offer served by the refill panel: the request's
// type and route limit go to the panel's statics, the panel opens over the
// hub's pop-up, and the offer ends when the panel closes.
#include "game/core/services/IRefillOffer.h"

namespace economy {

class RefillOfferPanel : public IRefillOffer {
public:
    // Yields true when the server accepted a refill before the panel closed.
    engine::Routine Offer(RefillRequest request, engine::Ref<engine::GameObject> popup) override;
};

}  // namespace economy
