/*
 * Shows the privacy policy with one way on, chosen in Start by whether the digest story is still
 * unread. Both buttons store the consent first; the top one then asks changeSceneAsync for Top,
 * and the prologue one runs a coroutine that starts the digest on the server and loads Main.
 * BuildPrivacyPolicy makes the widgets, the scene changer and the component and links them, which
 * has to be done before Start reads the button handles.
 */
#include "game/flow/PrivacyPolicyScene.h"

#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/PrivacyPolicyView.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/PrivacyPolicyScenePaths.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"
#include "game/flow/TitleScene.h"

using engine::Routine;

bool PrivacyPolicy::DigestUnread() {
    const auto* digest = VELQMainSystem::GetSideStoryData(Stopover::kDigestID);
    return digest && !digest->read;
}

void PrivacyPolicy::StoreConsent() {
    engine::PlayerPrefs::SetInt(kConsentKey, 1);
    engine::PlayerPrefs::Save();
}

void PrivacyPolicy::Start() {
    const bool prologue = DigestUnread();
    if (goPrologueButton) goPrologueButton->SetActive(prologue);
    if (goTopButton) goTopButton->SetActive(!prologue);
    // A pad or key player starts on the way on that is shown.
    engine::GameObject* shown = (prologue ? goPrologueButton : goTopButton).get();
    if (engine::EventSystem* es = engine::EventSystem::current.get(); es && shown) es->SetSelectedGameObject(shown);
}

void PrivacyPolicy::Prologue() {
    StoreConsent();
    StartCoroutine(PrologueCoroutine());
}

void PrivacyPolicy::GoTop() {
    StoreConsent();
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Top");
}

Routine PrivacyPolicy::PrologueCoroutine() {
    MyWebRequest::SetInputActive(false);
    const auto* digest = VELQMainSystem::GetSideStoryData(Stopover::kDigestID);
    // Checked again because the digest may have changed since Start chose the button. This exit
    // loads no scene, so it gives back the input that was switched off above.
    if (!digest || digest->read) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    VELQMainSystem::isSideStoryPlay = true;
    VELQMainSystem::isPrologue = true;
    // The form takes its ID from digest before the await; digest is not read after it.
    Routine start =
        flow::Call("user/sidestory/start", MyWebRequest::OK_RETRY, flow::Form("sideStoryID", digest->sideStoryID));
    co_await std::move(start);
    // Set before Main is asked for, so that the return scene is in place when it opens.
    ADVManagerStatics::returnScene = "Top";
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
    co_yield true;
}

namespace flow {

namespace {

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = consent_paths;

// Both buttons share one rectangle, as Start shows just one of them. They are centred in the 1920
// width: 610 + 700 + 610. The policy view added later ends at 240 + 660 = 900, which leaves 30
// above them.
ui::Node Tree() {
    return ScreenCanvas(
        paths::kCanvas,
        {Box("Header", At({0, 0}, {1920, 130}), kPanel),
         Label(paths::kTitle, At({0, -20}, {1920, 90}), TitleLabel("PolicyTitle"), 52, kText, TextAnchor::MiddleCenter),
         Label(paths::kLead, At({160, -150}, {1600, 70}), TitleLabel("PolicyLead"), 32, kDimText,
               TextAnchor::MiddleCenter),
         TextButton(paths::kPrologueButton, At({610, -930}, {700, 120}), TitleLabel("GoPrologue"), kAccent, 40,
                    kDarkText),
         TextButton(paths::kTopButton, At({610, -930}, {700, 120}), TitleLabel("GoTop"), kAccent, 40, kDarkText)});
}

}  // namespace

void BuildPrivacyPolicy(Scene& scene) {
    GameObject* root = ui::Build(Tree(), scene);
    const ui::Binder bind(root);
    screens::BuildPrivacyPolicyView(root->transform(), paths::kPolicy, At({160, -240}, {1600, 660}));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* policy = scene.CreateRoot("PrivacyPolicy")->AddComponent<PrivacyPolicy>();
    // The click handlers hold this handle and test it, so a click after the component is gone does
    // nothing.
    Ref<PrivacyPolicy> self = policy;
    policy->changeSceneAsync = change;
    policy->goPrologueButton = bind.Object(paths::kPrologueButton);
    policy->goTopButton = bind.Object(paths::kTopButton);
    if (auto* b = bind.Get<Button>(paths::kPrologueButton))
        b->onClick.AddListener([self] {
            if (self) self->Prologue();
        });
    if (auto* b = bind.Get<Button>(paths::kTopButton))
        b->onClick.AddListener([self] {
            if (self) self->GoTop();
        });
}

}  // namespace flow
