/*
 * Connects service interfaces to their concrete classes. BindServices creates a new implementation
 * for each and hands it to the matching holder, and ServiceBindings reports which holders are
 * filled. The advertising client differs: it is set through AdClient, and the reset registered
 * here puts it back between tests.
 */
#include "game/flow/ServiceBindings.h"

#include <memory>

#include "engine/app/World.h"
#include "engine/platform/AdsClip.h"
#include "engine/platform/Settings.h"

#include "game/assets/AudioManager.h"
#include "game/assets/IHubScene.h"
#include "game/assets/SpriteAtlasService.h"
#include "game/core/services/IAtlasService.h"
#include "game/core/services/IRefillOffer.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/IScreenPages.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/CommonUI.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Stopover.h"
#include "game/investigation/InvestigationHost.h"
#include "game/story/ExtensionCommands.h"

#ifndef VELQ_AD_CLIP
// Lets the code compile when the build defines no clip; AdClipPath uses it as the default for the
// setting.
#define VELQ_AD_CLIP ""
#endif

namespace flow {

namespace {
// Back to the logging client between tests, as every other binding is reset.
[[maybe_unused]] const bool kAdsReset =
    engine::World::AddReset("advertising", [] { engine::AdClient::SetCurrent(nullptr); });
}  // namespace

std::string AdClipPath() { return engine::Settings::GetString(kAdClipSetting, VELQ_AD_CLIP); }

// An empty name becomes nullopt, so the caller can tell that no next scene is set. The value is
// read anew on each call, and the hub keeps no copy.
std::optional<std::string> StopoverHub::NextScene() {
    if (Stopover::nextScene.empty()) return std::nullopt;
    return Stopover::nextScene;
}

void BindServices() {
    SoundService::Bind(std::make_shared<AudioManagerSound>());
    SceneChangeService::Bind(std::make_shared<ChangeSceneAsyncService>());
    AtlasService::Bind(std::make_shared<SpriteAtlasService>());
    ScreenPagesService::Bind(std::make_shared<CommonUIScreenPages>());
    HubSceneService::Bind(std::make_shared<StopoverHub>());
    RefillOfferService::Bind(std::make_shared<RefillNotAvailable>());
    // Investigation lines in the story go to the investigation command set.
    story::ExtensionCommandService::Bind(std::make_shared<investigation::InvestigationHost>());
    // No advertising SDK here: rewarded videos are the stand-in clip.
    engine::AdClient::SetCurrent(std::make_shared<engine::ClipAdClient>(AdClipPath()));
}

// The advertising entry has no IsBound to ask, so it tests the type of the current client: only a
// ClipAdClient counts as bound.
std::vector<ServiceBinding> ServiceBindings() {
    return {
        {"sound", SoundService::IsBound()},
        {"scene change", SceneChangeService::IsBound()},
        {"atlas", AtlasService::IsBound()},
        {"screen pages", ScreenPagesService::IsBound()},
        {"hub scene", HubSceneService::IsBound()},
        {"refill offer", RefillOfferService::IsBound()},
        {"extension commands", story::ExtensionCommandService::IsBound()},
        {"advertising", dynamic_cast<engine::ClipAdClient*>(&engine::AdClient::Current()) != nullptr},
    };
}

}  // namespace flow
