/*
 * Posts a command's JSON to the prototype server and holds the decoded reply until a page takes
 * it. StartConnection runs DoConnection as a coroutine, which drops the old reply, raises
 * isConecting, waits for the answer and leaves either an Apiret or nothing in recievedData. A page
 * polls isConnecting() and calls getRecievedJson() once it is false. An empty result at that point
 * means failure and opens the error scene.
 */
#include "game/tools/ProtoClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/CryptoZeroPad.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Settings.h"

namespace tools {

namespace {

using engine::Log;

constexpr const char* kBaseUrlSetting = "proto_server_url";
constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8642/proto/";
constexpr const char* kTimeoutSetting = "proto_server_timeout_seconds";
constexpr int kDefaultTimeoutSeconds = 30;

// A missing key and a value of another type both read as 0, so "returnCode": "5" gives 0, not 5.
int IntOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

std::string ProtoServerBaseUrl() {
    std::string url = engine::Settings::GetString(kBaseUrlSetting, kDefaultBaseUrl);
    // Callers append the path directly, so without the slash ".../proto" and "cake/Gacha" would
    // run together as ".../protocake/Gacha".
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

bool ProtoCipher::Prepare() {
    key_ = engine::Crypto::BytesOf(engine::Settings::GetString(kKeySetting, kDefaultKey));
    // AES-128 takes a 16-byte key and CBC a 16-byte IV. The same bytes serve as both, so one
    // length check covers the two.
    ready_ = key_.size() == 16;
    if (!ready_) Log::Warning(std::string("prototype client: \"") + kKeySetting + "\" is not 16 bytes long");
    return ready_;
}

std::optional<engine::Crypto::Bytes> ProtoCipher::Encrypt(const engine::Crypto::Bytes& plain) const {
    if (!ready_) return std::nullopt;
    return engine::Crypto::Aes128CbcEncryptZeroPadded(plain, key_, key_);
}

std::optional<engine::Crypto::Bytes> ProtoCipher::Decrypt(const engine::Crypto::Bytes& cipher) const {
    if (!ready_) return std::nullopt;
    return engine::Crypto::Aes128CbcDecrypt(cipher, key_, key_);
}

std::optional<JsonRequestController::Apiret> JsonRequestController::Apiret::Decode(const std::string& text) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested on
    // the next line.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto data = j.find("data");
    // Only "data" is required. {"data":"x"} decodes with all three numbers 0.
    if (data == j.end() || !data->is_string()) return std::nullopt;
    return Apiret(IntOf(j, "returnCode"), IntOf(j, "errorMessage"), IntOf(j, "errorDetail"), data->get<std::string>());
}

void JsonRequestController::Start() {
    engine::DontDestroyOnLoad(gameObject());
    cipher.Prepare();
}

void JsonRequestController::StartConnection(std::string command, std::string jsonString) {
    StartCoroutine(DoConnection(std::move(command), std::move(jsonString)));
}

std::optional<std::string> JsonRequestController::getRecievedJson() {
    if (isConecting) return std::nullopt;
    if (recievedData) return recievedData->data;
    // Each idle call without a reply asks for the error scene again, so a page should ask once per
    // request.
    engine::SceneManager::LoadSceneAsync(kErrorScene);
    return std::nullopt;
}

engine::Routine JsonRequestController::DoConnection(std::string command, std::string jsonString) {
    // Cleared before the wait, so a failed request can't hand out the previous reply.
    recievedData.reset();
    Log::Info("DoConnection:" + command);
    Log::Info("DoConnection:" + jsonString);
    isConecting = true;
    auto request =
        engine::WebRequest::PostRaw(ProtoServerBaseUrl() + "cake/" + command, jsonString, "application/json");
    request->timeout = engine::Settings::GetInt(kTimeoutSetting, kDefaultTimeoutSeconds);
    co_await request->SendWebRequest();
    const std::string text = request->downloadHandler.text();
    if (!request->isNetworkError() && request->responseCode() == 200 && !text.empty()) {
        Log::Info("recievedJsonString:" + text);
        recievedData = Apiret::Decode(text);
        if (!recievedData) Log::Warning("prototype client: the reply is not an envelope");
    } else {
        Log::Warning(
            "prototype client: " + request->url() + ": " +
            (request->isNetworkError() ? request->error() : "HTTP " + std::to_string(request->responseCode())));
    }
    // Lowered last, when recievedData is settled, because pollers take false as the sign that the
    // result can be read.
    isConecting = false;
}

}  // namespace tools
