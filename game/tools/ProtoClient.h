#pragma once
// The prototype client: a web client apart from the game server's that posts
// raw JSON to the prototype server and keeps the decoded reply envelope.
// Staff test pages only; no request passes through its cipher transforms,
// which are prepared at start from the key setting.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Crypto.h"

namespace tools {

// The prototype server's base URL (setting "proto_server_url"), ending in "/".
std::string ProtoServerBaseUrl();

// AES-128-CBC with key and IV both the key text's bytes: zero padding out,
// PKCS7 in. The key text is the setting "proto_cipher_key"; peers of the
// prototype rely on this format.
class ProtoCipher {
public:
    static constexpr const char* kKeySetting = "proto_cipher_key";
    static constexpr const char* kDefaultKey = "C5E1097B3DA2F864";

    // False (and a log line) when the key text is not 16 bytes.
    bool Prepare();
    bool ready() const { return ready_; }
    std::optional<engine::Crypto::Bytes> Encrypt(const engine::Crypto::Bytes& plain) const;
    std::optional<engine::Crypto::Bytes> Decrypt(const engine::Crypto::Bytes& cipher) const;

private:
    engine::Crypto::Bytes key_;
    bool ready_ = false;
};

class JsonRequestController : public engine::MonoBehaviour {
public:
    // The prototype's error screen: the development error return, which
    // goes back to "WebTest" by itself.
    static constexpr const char* kErrorScene = "ErrorBackTitle";

    struct Apiret {
        int returnCode = 0;
        int errorMessage = 0;
        int errorDetail = 0;
        std::string data;
        Apiret(int code, int message, int detail, std::string payload)
            : returnCode(code), errorMessage(message), errorDetail(detail), data(std::move(payload)) {}
        // nullopt when the text is not a JSON object with a text "data".
        static std::optional<Apiret> Decode(const std::string& text);
    };

    bool isConecting = false;
    std::optional<Apiret> recievedData;
    ProtoCipher cipher;  // encrypts with zero padding, decrypts PKCS7

    void StartConnection(std::string command, std::string jsonString);
    bool isConnecting() const { return isConecting; }
    // nullopt while a request runs; the payload once one was decoded; else
    // the error screen opens and nullopt.
    std::optional<std::string> getRecievedJson();
    void deleteRecieveData() { recievedData.reset(); }

protected:
    void Start() override;

private:
    engine::Routine DoConnection(std::string command, std::string jsonString);
};

}  // namespace tools
