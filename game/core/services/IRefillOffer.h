#pragma once
// The gem refill that the story hub offers when points or the story gauge
// fall short. The refill screens belong to the economy; until they exist
// start-up binds a notice that the refill is not available yet.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/services/Service.h"

// What the hub asks for: which refill (`type`: 0 story gauge, 1 story
// points, 3 mission points) and the story points the chosen route or ending
// branch needs (the story-point refill compares them with the current ones).
struct RefillRequest {
    enum Type : int { Normal = 0, Affection = 1, Mission = 3 };
    int type = Normal;
    int limitAffection = 0;
};

class IRefillOffer {
public:
    virtual ~IRefillOffer() = default;
    // Runs the refill pop-up inside `popup` (the hub's shown pop-up object)
    // until it closes; the last value is true when points or tickets were
    // bought, so the hub redraws itself.
    virtual engine::Routine Offer(RefillRequest request, engine::Ref<engine::GameObject> popup) = 0;
};

// Offers nothing.
class NoRefillOffer : public IRefillOffer {
public:
    engine::Routine Offer(RefillRequest, engine::Ref<engine::GameObject>) override;
};

// Tells the player in the common dialog that the refill is not available
// yet, and buys nothing.
class RefillNotAvailable : public IRefillOffer {
public:
    static constexpr const char* kLabels = "Refill";
    engine::Routine Offer(RefillRequest request, engine::Ref<engine::GameObject> popup) override;
};

using RefillOfferService = services::Service<IRefillOffer, NoRefillOffer>;
