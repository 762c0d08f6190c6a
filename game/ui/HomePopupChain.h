#pragma once
// The pop-ups the last story left pending, shown one after the other when the
// home screen starts: the ending notice, the mental tip, the heart offer and
// the review question; and the review pop-up a yes opens.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The heart offer's texts: the stress check (not in this program yet) owns
// the offer; the home screen hands it a title and a body through these
// statics, which the pop-up copies into its two texts whenever it is shown.
class StressCheckRecoveryText : public engine::MonoBehaviour {
public:
    static inline std::string title;
    static inline std::string main;
    engine::Ref<engine::Text> titleText, mainText;

protected:
    void OnEnable() override;
};

// The review pop-up: the store page or a close; either answer removes it and
// puts the next question 122 days ahead.
class ReView : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplatePath = "Prefab/Canvas/POPUP_SS_Type_CLOSE_Canvas_ReView";
    engine::Ref<engine::GameObject> destroyObj;

    void ReView_Android();
    void Close();
    // Registers the pop-up's template (idempotent).
    static void RegisterTemplate();
};

namespace home {

// The days every answer to the review question puts the next one off.
constexpr int kReviewRecoveryDays = 122;

// The heart offer's body for the check codes ("A", "B", "C", "all"; others add nothing).
std::string HeartOfferBody(const std::vector<std::string>& codes);

// The chain itself; host is the home manager's object, heartOffer the offer pop-up.
engine::Routine PopupChain(engine::Ref<engine::GameObject> host, engine::Ref<engine::GameObject> heartOffer);

}  // namespace home
