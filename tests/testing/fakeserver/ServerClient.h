#pragma once
// Form posts to a game server on loopback, as the game sends them.
#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace server_test {

struct Answer {
    int status = 0;  // 0: no reply
    nlohmann::json body;
};

class ServerClient {
public:
    explicit ServerClient(int port) : client_(std::make_unique<httplib::Client>("127.0.0.1", port)) {
        client_->set_read_timeout(10, 0);
    }

    Answer Post(const std::string& path, httplib::Params form, const std::string& token = "",
                httplib::Headers headers = {}) {
        if (!token.empty()) headers.emplace("X-USER-TOKEN", token);
        if (!form.count("lang")) form.emplace("lang", "ja");
        auto res = client_->Post(("/" + path).c_str(), headers, form);
        if (!res) return {};
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }

    // A JSON body, as the game posts the answers of a form it fills in.
    Answer PostJson(const std::string& path, const std::string& body, const std::string& token = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("X-USER-TOKEN", token);
        auto res = client_->Post(("/" + path).c_str(), headers, body, "application/json");
        if (!res) return {};
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }

    // A new account's token ("" when the registration failed).
    std::string Register(const std::string& deviceID = "0123456789abcdef") {
        Answer a = Post("user/register", {{"deviceID", deviceID}, {"platform", "android"}});
        return a.status == 200 ? a.body.value("userToken", "") : "";
    }

private:
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace server_test
