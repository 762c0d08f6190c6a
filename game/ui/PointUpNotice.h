#pragma once
// Notices of increased points: a headline (the choices raised the affection,
// or a refill raised the affection or the mission points by some amount) and
// the values before and now. One component per counter; they differ only in
// the headline of a refill and the server record they read. The texts are
// filled once, on the notice's first frame.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/SystemTextManager.h"

class PointUpNotice : public engine::MonoBehaviour {
public:
    enum Type : int { ChoiceIncreased = 0, ReplenishIncreased = 1 };

    engine::Ref<engine::Text> yourChoice, beforeText, nowText;
    Type type = ChoiceIncreased;

    // Bound to the notice's close control.
    void DestroyObject(engine::GameObject* obj);

protected:
    void Start() override { Fill(); }

    // What a refill's reply holds: the added and the resulting amount.
    struct Amounts {
        std::optional<int> added, resulting;
    };
    virtual const SystemTextManager::SystemLanguage& RefillHeadline() const = 0;
    virtual Amounts RefillAmounts() const = 0;

private:
    void Fill();
};

class IncrasedAffectionManager : public PointUpNotice {
protected:
    const SystemTextManager::SystemLanguage& RefillHeadline() const override;
    Amounts RefillAmounts() const override;
};

class IncrasedEventAffectionManager : public PointUpNotice {
protected:
    const SystemTextManager::SystemLanguage& RefillHeadline() const override;
    Amounts RefillAmounts() const override;
};

class IncrasedMissionManager : public PointUpNotice {
protected:
    const SystemTextManager::SystemLanguage& RefillHeadline() const override;
    Amounts RefillAmounts() const override;
};

class IncrasedEventMissionManager : public PointUpNotice {
protected:
    const SystemTextManager::SystemLanguage& RefillHeadline() const override;
    Amounts RefillAmounts() const override;
};

namespace ui {
// Registers the four notice templates (idempotent).
void RegisterPointUpNoticeTemplates();
}  // namespace ui
