#include "game/flow/ServerCall.h"

#include "game/core/Config.h"

namespace flow {

engine::WWWForm Form() {
    engine::WWWForm form;
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

engine::WWWForm Form(const std::string& name, const std::string& value) {
    engine::WWWForm form;
    form.AddField(name, value);
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

engine::WWWForm Form(const std::string& name1, const std::string& value1, const std::string& name2,
                     const std::string& value2) {
    engine::WWWForm form;
    form.AddField(name1, value1);
    form.AddField(name2, value2);
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type, engine::WWWForm form) {
    engine::Routine post = MyWebRequest::Post(std::move(path), type, std::move(form), true);
    bool ok = co_await std::move(post);
    co_yield ok;
}

engine::Routine Call(std::string path, MyWebRequest::ErrorDialogType type) {
    engine::Routine post = MyWebRequest::Post(std::move(path), type, std::nullopt, true);
    bool ok = co_await std::move(post);
    co_yield ok;
}

}  // namespace flow
