/*
 * Runs the side story's start request as a coroutine, blocking input before the call is built and
 * giving it back here only on failure.
 */
#include "game/economy/ShopSideStory.h"

#include "game/core/MyWebRequest.h"
#include "game/flow/ServerCall.h"

namespace economy {

engine::Routine PostSideStoryStart(std::string sideStoryID) {
    MyWebRequest::SetInputActive(false);
    engine::Routine call =
        flow::Call("user/sidestory/start", MyWebRequest::YESNO, flow::Form("sideStoryID", sideStoryID));
    const bool ok = co_await std::move(call);
    if (!ok) MyWebRequest::SetInputActive(true);
    co_yield ok;
}

}  // namespace economy
