/*
 * Tells the server that the held event has ended and stores its title, yielding whether it did so.
 * It works from the event status already held in VELQMainSystem and does not fetch it, so that has
 * to be current before the call.
 */
#include "game/core/EventLimitOver.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"

engine::Routine EventLimitOver::CheckEventLimitOver() {
    if (!VELQMainSystem::eventStatus || VELQMainSystem::eventStatus->status != "end") {
        co_yield false;
        co_return;
    }
    VELQMainSystem::VELQEvent* joining = VELQMainSystem::GetJoiningEvent();
    if (!joining) {
        // Nothing held to take an ID and a title from: nothing to report.
        engine::Log::Warning("event/status says the event ended, but no event is being held");
        co_yield false;
        co_return;
    }
    // Copied before the request, which spans frames: the title is needed afterwards, when the
    // event record may have been replaced.
    const std::string eventID = joining->eventID;
    const std::string title = joining->title;
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("eventID", eventID);
    engine::Routine call = MyWebRequest::Post("event/end", MyWebRequest::OK_RETRY, form, true);
    co_await std::move(call);
    engine::PlayerPrefs::SetString(kStoredTitleKey, title);
    engine::PlayerPrefs::Save();
    co_yield true;
}
