/*
 * Shares screen pictures in two ways. ShareController runs one coroutine that captures, waits for
 * the file with input blocked, and shares it without a text. TwitterAction steps through
 * ActionMode in Update: 10 removes the old picture, 11 starts a capture, 12 waits for the file, 13
 * hands over text and picture, 14 waits for the answer. The answer arrives through a listener
 * added in Start, which writes it to sucsses; Update reads and clears it, and a shared text leads
 * on to IncentiveReceive.
 */
#include "game/ui/Share.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Share.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/IPresentMark.h"
#include "game/ui/ScreenCapture.h"

namespace {
void SetInput(bool active) {
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(active);
}
}  // namespace

void ShareController::Share() { StartCoroutine(ShareRoutine()); }

engine::Routine ShareController::ShareRoutine() {
    const std::string path = capture::DataPath("image.png");
    // A picture left from an earlier share would pass the Exists check below at once and be shared
    // in place of the new one.
    if (engine::Files::Exists(path)) engine::Files::Remove(path);
    engine::RoutineScheduler::Start(capture::CaptureScreenshot(path), nullptr);
    // Without a limit a picture that never comes would keep input blocked for good.
    float waited = 0;
    while (true) {
        // Repeated on each pass, so input goes off again if other code turned it on during the
        // wait; both ways out of the loop turn it back on.
        SetInput(false);
        if (engine::Files::Exists(path)) {
            SetInput(true);
            engine::ShareClient::Current().Share("", path);
            co_return;
        }
        if (waited >= kWaitLimitSeconds) {
            engine::Log::Warning("share: no picture of the screen");
            SetInput(true);
            co_return;
        }
        co_await engine::NextFrame{};
        waited += engine::Time::deltaTime;
    }
}

const char* TwitterAction::ResultText(engine::ShareResult result) {
    switch (result) {
        case engine::ShareResult::SharedText: return "donetw";
        case engine::ShareResult::SharedPicture: return "donesc";
        case engine::ShareResult::Cancelled: return "cancelsc";
    }
    return "";
}

void TwitterAction::Start() {
    shareTitle = SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.twitter);
    imageUri = capture::DataPath("Screenshot.png");
    engine::ShareClient& client = engine::ShareClient::Current();
    // Kept so that OnDestroy takes the listener off the very client it was added to, even if
    // Current() gives another by then, and skips it when that client is gone.
    client_ = client.weak_from_this();
    engine::Ref<TwitterAction> self = this;
    resultId_ = client.onResult.AddListener([self](engine::ShareResult result) {
        // The event can also fire for a share started elsewhere, such as ShareController's.
        // HandOver sets the flag, and the first answer clears it, so one share takes one answer.
        if (!self || !self->awaitingAnswer_) return;
        self->awaitingAnswer_ = false;
        self->sucsses = ResultText(result);
    });
}

void TwitterAction::OnDestroy() {
    if (auto client = client_.lock()) client->onResult.RemoveListener(resultId_);
}

void TwitterAction::HandOver() {
    // A picture that never came still leaves the text to share.
    const bool picture = engine::Files::Exists(imageUri);
    awaitingAnswer_ = true;
    engine::ShareClient::Current().Share(shareTitle, picture ? imageUri : "");
}

void TwitterAction::TweetActionScreenShot() {
    if (!isShoot) ActionMode = 10;
}

void TwitterAction::TweetActionTweetOnly() {
    if (!isShoot) isShoot = true;
}

void TwitterAction::TweetActionScreenShotDell() {
    if (!imageUri.empty() && engine::Files::Exists(imageUri)) engine::Files::Remove(imageUri);
}

void TwitterAction::Update() {
    switch (ActionMode) {
        case 10:
            isShoot = true;
            TweetActionScreenShotDell();
            ActionMode = 11;
            break;
        case 11: {
            auto* shot = gameObject()->AddComponent<ScreenCapture>();
            shot->Filename = imageUri;
            engine::Log::Info("Screenshot location=" + imageUri);
            latency = 0;
            latencyLimit = 5;
            ActionMode = 12;
            break;
        }
        // The wait includes the 0.2 s ScreenCapture lets pass before it captures. Both outcomes
        // lead to 13: after 5 s without a file, HandOver shares the text alone.
        case 12:
            latency += engine::Time::deltaTime;
            if (engine::Files::Exists(imageUri)) {
                engine::Log::Info("ScreenShot SaveCheck Done");
                ActionMode = 13;
            } else if (latency >= latencyLimit) {
                engine::Log::Info("ScreenShot SaveCheck TimeOut");
                ActionMode = 13;
            }
            break;
        case 13:
            isShoot = false;
            HandOver();
            ActionMode = 14;
            break;
        case 14:
            if (sucsses == "donesc" || sucsses == "cancelsc") {
                TweetActionScreenShotDell();
                engine::Log::Info("share: " + sucsses);
                sucsses.clear();
                ActionMode = 0;
            }
            break;
        default: break;
    }
    if (sucsses == "donetw") {
        // Cleared before the coroutine starts, so the next frame does not start it a second time.
        sucsses.clear();
        StartCoroutine(IncentiveReceive());
    }
}

engine::Routine TwitterAction::IncentiveReceive() {
    if (engine::PlayerPrefs::GetInt(kIncentiveKey, 0) != 0) co_return;
    SetInput(false);
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("presentID", "share_incentive");
    engine::Routine add = MyWebRequest::Post("user/present/add", MyWebRequest::YESNO, form, false);
    // The key is stored only once this request has succeeded, so after a failure the next shared
    // text asks for the present again.
    if (!co_await std::move(add)) {
        SetInput(true);
        co_return;
    }
    engine::PlayerPrefs::SetInt(kIncentiveKey, 1);
    engine::PlayerPrefs::Save();
    engine::Routine presents = MyWebRequest::Post("user/present/get", MyWebRequest::OK_RETRY, std::nullopt, false);
    co_await std::move(presents);
    engine::Routine status = MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY, std::nullopt, false);
    if (co_await std::move(status)) PresentMarkService::Get().Recheck();
    SetInput(true);
}
