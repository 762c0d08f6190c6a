#pragma once
// The present box's mark of unreceived presents. Screens below the economy
// that grant a present ask the box to look at its list again.
#include "game/core/services/Service.h"

class IPresentMark {
public:
    virtual ~IPresentMark() = default;
    // The present box checks its presents again and redraws its mark.
    virtual void Recheck() = 0;
};

// No present box: nothing to mark.
class NoPresentMark : public IPresentMark {
public:
    void Recheck() override {}
};

using PresentMarkService = services::Service<IPresentMark, NoPresentMark>;
