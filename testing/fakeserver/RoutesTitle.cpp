// The title's and the name entry's paths: the name save, which the server
// may refuse.
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

// The model may list words no name may hold ("refusedNames").
bool Refused(const Model& model, const std::string& name) {
    if (name.empty()) return true;
    for (const auto& word : model.data.value("refusedNames", json::array()))
        if (word.is_string() && !word.get_ref<const std::string&>().empty() &&
            name.find(word.get_ref<const std::string&>()) != std::string::npos)
            return true;
    return false;
}

Reply UserNameSave(const Call& call, Model& model, json& player) {
    const std::string first = call.Field("firstName"), last = call.Field("lastName");
    if (Refused(model, first) || Refused(model, last)) return Reply::Error(400, "name error");
    json& s = player["status"];
    s["firstName"] = first;
    s["lastName"] = last;
    return Reply::Json({{"userID", s["userID"]}, {"firstName", s["firstName"]}, {"lastName", s["lastName"]}});
}

}  // namespace

void RegisterTitleRoutes(FakeGameServer& s) { s.Route("user/name/save", ForPlayer(UserNameSave)); }

}  // namespace velq::testing::routes
