/*
 * Finds the gated scenario and the joined event in what VELQMainSystem holds, puts their points
 * and banner on widgets, and sends the player on to the story. The functions keep no state of
 * their own and work on the shared statics and the saved preferences. A list is filled by
 * StartRows, then AddRow for its entries, then EndRows, since StartRows clears the old content and
 * the spacers are appended in call order. ForgetEvent removes the saved keys once an event is
 * over.
 */
#include "game/events/EventGate.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/AlbumWidgets.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/flow/ChangeSceneAsync.h"

namespace events {

// The result points into VELQMainSystem's own vector, so use it at once and do not keep it across
// a call that may refill the list.
NextScenario* GateEntry() {
    std::vector<NextScenario>* next = VELQMainSystem::GetEventNextScenarios();
    if (!next) return nullptr;
    for (auto& n : *next)
        if (n.eventScenarioID == VELQMainSystem::nextScenarioID) return &n;
    return nullptr;
}

// An unknown count is not taken for zero: without a user status or a coin value this is false,
// with 0 it is true, with 1 false.
bool NoGems() {
    const auto& s = VELQMainSystem::userStatus;
    return s && s->coin && *s->coin <= 0;
}

std::string PointText(const std::optional<int>& point) { return point ? std::to_string(*point) : std::string(); }

void SetEventBanner(engine::Image* image) {
    if (!image) return;
    const std::string path = VELQMainSystem::GetEventCurrentBannerPath();
    if (path.empty()) return;
    // The slot is marked before the sprite is looked up, so it is marked even if no sprite is
    // found. Only an empty path leaves it untouched.
    MarkPictureSlot(image->gameObject());
    if (engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleBANNER(engine::Files::Stem(path))) {
        image->sprite = std::move(sprite);
        image->preserveAspect = true;
    }
}

std::string JoinedEventID() {
    if (const VELQMainSystem::VELQEvent* e = VELQMainSystem::GetJoiningEvent()) return e->eventID;
    engine::Log::Warning("event call without a joined event");
    return "";
}

namespace {
void AddSpacer(engine::GameObject* content, const engine::Template& spacer, const char* name) {
    // AddRow gives null for a null content or a template without a builder, and then there is
    // nothing to name.
    if (engine::GameObject* go = AddRow(content, spacer)) go->name = name;
}
}  // namespace

void StartRows(engine::GameObject* content, const engine::Template& spacer) {
    if (!content) return;
    // The old rows go first, because the header is appended and would otherwise end up behind
    // them.
    album_widgets::DestroyRows(content);
    AddSpacer(content, spacer, "header");
}

engine::GameObject* AddRow(engine::GameObject* content, const engine::Template& row) {
    if (!content || !row.build) return nullptr;
    engine::GameObject* go = engine::Instantiate(row, content->transform());
    // The row templates are built inactive, so without this the copy would stay invisible.
    if (go) go->SetActive(true);
    return go;
}

void EndRows(engine::GameObject* content, const engine::Template& spacer) { AddSpacer(content, spacer, "footer"); }

// An absent requirement keeps the gate closed and does not count as 0: required 30 opens at 30 but
// not at 29, and an empty one never opens.
bool GateMet(const std::optional<int>& required, int current) { return required && current >= *required; }

void ShowGate(engine::Text* required, engine::Text* current, const std::optional<int>& point, int now) {
    // Both the scenario entry and the point must be known before the text is replaced, while the
    // current value is written regardless.
    if (required && GateEntry() && point) required->text = std::to_string(*point);
    if (current) current->text = std::to_string(now);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The flag and the return scene are statics that outlive this scene, and they are set even when
// change is null.
void StartGatedStory(ChangeSceneAsync* change) {
    VELQMainSystem::isEventStoryPlay = true;
    if (change) change->LoadSceneAsync("Main");
    ADVManagerStatics::returnScene = "EventMain";
}

void ForgetEvent() {
    engine::PlayerPrefs::DeleteKey(kEventRouteKey);
    engine::PlayerPrefs::DeleteKey(kEndAfterFlagKey);
    engine::PlayerPrefs::Save();
    ChangeSceneAsync::returnSceneName.clear();
}

}  // namespace events
