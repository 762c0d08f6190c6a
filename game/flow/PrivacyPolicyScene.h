#pragma once
// The first-run consent. While the prologue digest is unread its control
// stores the consent (before any server call, so it holds even if the
// process ends at once) and starts the digest, which returns to the title;
// otherwise the top control stores the consent and opens the title.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class ChangeSceneAsync;

class PrivacyPolicy : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "PrivacyPolicy";
    static constexpr const char* kConsentKey = "velq_first_privacy_policy";

    engine::Ref<engine::GameObject> goTopButton;
    engine::Ref<engine::GameObject> goPrologueButton;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;

    void Prologue();
    // The top control's road: the player agreed there too.
    void GoTop();
    engine::Routine PrologueCoroutine();

    // The digest is listed and not yet read.
    static bool DigestUnread();
    static void StoreConsent();

protected:
    void Start() override;
};

namespace flow {
void BuildPrivacyPolicy(engine::Scene& scene);
}  // namespace flow
