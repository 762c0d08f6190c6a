#include "game/economy/PresentReceive.h"

#include "game/core/MyWebRequest.h"

namespace economy {

namespace {

// Calls are held in locals before they are awaited, as the compiler needs.
engine::Routine Use(std::string presentID, MyWebRequest::ErrorDialogType dialog) {
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("presentID", presentID);
    engine::Routine call = MyWebRequest::Post("user/present/use", dialog, form);
    const bool ok = co_await std::move(call);
    co_yield ok;
}

// The player's state and the list after receiving.
engine::Routine Refresh() {
    engine::Routine status = MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY, MyWebRequest::LangForm());
    if (!co_await std::move(status)) co_return;
    engine::Routine list = MyWebRequest::Post("user/present/get", MyWebRequest::OK_RETRY);
    const bool ok = co_await std::move(list);
    co_yield ok;
}

}  // namespace

engine::Routine ReceivePresent(std::string presentID) {
    if (presentID.empty()) co_return;
    MyWebRequest::SetInputActive(false);
    engine::Routine use = Use(presentID, MyWebRequest::YESNO);
    if (!co_await std::move(use)) co_return;
    engine::Routine refresh = Refresh();
    const bool ok = co_await std::move(refresh);
    co_yield ok;
}

engine::Routine ReceiveAllPresents(std::vector<std::string> ids, PresentProgress progress) {
    MyWebRequest::SetInputActive(false);
    size_t received = 0;
    for (const std::string& id : ids) {
        // A lost answer is sent again (same request id, received once); a
        // refusal ends the walk.
        engine::Routine use = Use(id, MyWebRequest::OK_RETRY);
        if (!co_await std::move(use)) co_return;
        ++received;
        if (progress) progress(received, ids.size());
    }
    if (received == 0) {
        co_yield true;
        co_return;
    }
    engine::Routine refresh = Refresh();
    const bool ok = co_await std::move(refresh);
    co_yield ok;
}

}  // namespace economy
