/*
 * Chains three server calls, each started only after the one before it succeeded; any failure ends
 * the routine early without yielding.
 */
#include "game/economy/PresentReward.h"

#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"

namespace economy {

engine::Routine GrantPresent(std::string presentID) {
    MyWebRequest::SetInputActive(false);
    engine::WWWForm add = MyWebRequest::LangForm();
    add.AddField("presentID", presentID);
    engine::Routine addCall = MyWebRequest::Post("user/present/add", MyWebRequest::OK_RETRY, add);
    // A successful add still ends here when presentAdd is unset, because the use call takes its ID
    // from there and not from the argument.
    if (!co_await std::move(addCall) || !VELQMainSystem::presentAdd) co_return;
    engine::WWWForm use = MyWebRequest::LangForm();
    use.AddField("presentID", VELQMainSystem::presentAdd->presentID);
    engine::Routine useCall = MyWebRequest::Post("user/present/use", MyWebRequest::OK_RETRY, use);
    if (!co_await std::move(useCall)) co_return;
    engine::Routine status = MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY, MyWebRequest::LangForm());
    if (!co_await std::move(status)) co_return;
    co_yield true;
}

}  // namespace economy
