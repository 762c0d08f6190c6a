/*
 * Runs the pending home pop-ups one after another: the ending message, the mental tip, the heart
 * offer and the review question. PopupChain reads a flag in VELQMainSystem for each, clears it and
 * waits for the pop-up to finish before opening the next. The heart offer's text travels through
 * the static fields of StressCheckRecoveryText, which are copied to the screen on enabling. A yes
 * to the review question builds the ReView pop-up from a template, and its buttons open the store
 * or close it.
 */
#include "game/ui/HomePopupChain.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/ui/HomeLabels.h"
#include "game/ui/MyPagePaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;

void StressCheckRecoveryText::OnEnable() {
    // The static texts are copied at this moment, so they must be set before the object is
    // enabled; a later change shows at the next enabling.
    if (titleText) titleText->text = title;
    if (mainText) mainText->text = main;
}

void ReView::ReView_Android() {
    VELQMainSystem::ReviewStoreOpen();
    if (destroyObj) Destroy(destroyObj.get());
}

void ReView::Close() {
    VELQMainSystem::UpdateReviewRecoveryTime(home::kReviewRecoveryDays, true);
    if (destroyObj) Destroy(destroyObj.get());
}

namespace {

namespace rp = ui_paths::review;

// The button names here must agree with the paths BuildReview looks up.
ui::Node ReviewTree() {
    return {.name = rp::kRoot,
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 90}},
            .children = {Modal(
                "Popup", {980, 520},
                {Label("Title", At({40, -30}, {900, 80}), home::HomeLabel("ReviewTitle"), 44, kAccent,
                       TextAnchor::MiddleCenter),
                 Label("Message", At({60, -130}, {860, 170}), home::HomeLabel("ReviewMessage"), 32, kText,
                       TextAnchor::MiddleCenter),
                 TextButton("ReviewButton", At({100, -360}, {360, 110}), home::HomeLabel("ReviewGo"), kAccent, 36,
                            kDarkText),
                 TextButton("CloseButton", At({520, -360}, {360, 110}), home::HomeLabel("Close"), kButton, 36)})}};
}

GameObject* BuildReview(RectTransform* parent) {
    GameObject* root = ui::Build(ReviewTree(), parent);
    const ui::Binder bind(root);
    auto* review = root->AddComponent<ReView>();
    review->destroyObj = root;
    // The handlers hold a Ref and test it, so a click after the pop-up is destroyed does nothing.
    Ref<ReView> self = review;
    if (auto* b = bind.Get<Button>(rp::kReviewButton))
        b->onClick.AddListener([self] {
            if (self) self->ReView_Android();
        });
    if (auto* b = bind.Get<Button>(rp::kCloseButton))
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
    return root;
}

MyDialog* Dialog() {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) Log::Error("home: no common dialog; the pending pop-up is skipped");
    return dialog;
}

}  // namespace

void ReView::RegisterTemplate() {
    // A template already under this path is kept, so repeated calls do not register it twice.
    if (!Resources::LoadTemplate(kTemplatePath)) Resources::RegisterTemplate(kTemplatePath, &BuildReview);
}

namespace home {

// Lines follow the order of codes, and an unknown code adds nothing. {"B", "all"} gives the lead,
// a blank line, then the HeartOfferB and HeartOfferAll texts.
std::string HeartOfferBody(const std::vector<std::string>& codes) {
    // One line per offered check, each in the player's language.
    static constexpr std::pair<const char*, const char*> kLines[] = {
        {"A", "HeartOfferA"}, {"B", "HeartOfferB"}, {"C", "HeartOfferC"}, {"all", "HeartOfferAll"}};
    std::string body = HomeLabel("HeartOfferLead") + "\n";
    for (const std::string& code : codes)
        for (const auto& [name, key] : kLines)
            if (code == name) body += "\n" + HomeLabel(key);
    return body;
}

Routine PopupChain(Ref<GameObject> host, Ref<GameObject> heartOffer) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    if (VELQMainSystem::isEndPOPShow) {
        // Cleared before the first wait, so a chain started meanwhile does not show the ending
        // again.
        VELQMainSystem::isEndPOPShow = false;
        Routine post = MyWebRequest::Post("user/story/get", MyWebRequest::OK_RETRY);
        co_await std::move(post);
        MyWebRequest::SetInputActive(true);
        if (MyDialog* dialog = Dialog()) {
            Routine shown = dialog->ShowDialogCLOSE(
                SystemTextManager::GetSystemTextAutoLanguageSelect(etc.theStoryGreetedTheEnding), "", MyDialog::M);
            co_await std::move(shown);
        }
    }
    if (VELQMainSystem::isShowMentalTips) {
        VELQMainSystem::isShowMentalTips = false;
        const auto& finish = VELQMainSystem::scenarioFinish;
        if (!finish || !finish->tips)
            Log::Warning("home: a tip was asked for, but the finished scenario brought none");
        else if (MyDialog* dialog = Dialog()) {
            Routine shown = dialog->ShowDialogCLOSE(finish->tips->content, "", MyDialog::LL);
            co_await std::move(shown);
        }
    }
    if (VELQMainSystem::isShowInsentiveAvailable) {
        VELQMainSystem::isShowInsentiveAvailable = false;
        const auto& finish = VELQMainSystem::scenarioFinish;
        // Set before SetActive below, because OnEnable copies them. Without a finished scenario
        // the body is the lead alone.
        StressCheckRecoveryText::title = HomeLabel("HeartOfferTitle");
        StressCheckRecoveryText::main =
            HeartOfferBody(finish ? finish->insentiveAvailableChecks : std::vector<std::string>{});
        if (heartOffer) heartOffer->SetActive(true);
    }
    if (!VELQMainSystem::isReviewDisplay) co_return;
    // The heart offer has no routine to await, so its active state is polled each frame; the
    // question opens once it is closed.
    VELQMainSystem::isReviewDisplay = false;
    while (heartOffer && heartOffer->activeSelf()) co_await NextFrame{};
    MyDialog* dialog = Dialog();
    if (!dialog) co_return;
    Routine asked = dialog->ShowDialogSURENO(SystemTextManager::GetSystemTextAutoLanguageSelect(etc.reviewDisplay), "",
                                             MyDialog::SS, 24, 1.0f, 36, 1.0f);
    co_await std::move(asked);
    // The dialog may have gone during the wait, so it is fetched again.
    dialog = MyDialog::Instance();
    if (dialog && dialog->retFlag) {
        ReView::RegisterTemplate();
        if (const Template* t = Resources::LoadTemplate(ReView::kTemplatePath)) {
            GameObject* pop = Instantiate(*t, nullptr);
            // The pop-up is created without a parent to turn with, so it copies the host's
            // rotation.
            if (pop && host) pop->transform()->localRotationZ = host->transform()->localRotationZ;
        }
        co_return;
    }
    // Reached on a no, and also when the dialog has gone; after a yes, ReView::Close makes this
    // call instead.
    VELQMainSystem::UpdateReviewRecoveryTime(kReviewRecoveryDays, true);
}

}  // namespace home
