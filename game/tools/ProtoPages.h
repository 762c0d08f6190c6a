#pragma once
// The prototype client's holder and its two test pages: a home page showing
// the test user and a gacha page that draws through the prototype server
// and shows the card numbers coloured by range.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/tools/ProtoClient.h"

namespace tools {

// The prototype's scenes. Its home and gacha pages live in scenes of their
// own names, since "Title" and "Gacha" are the game's.
constexpr const char* kProtoStartScene = "WebTest";
constexpr const char* kProtoTitleScene = "ProtoTitle";
constexpr const char* kProtoGachaScene = "ProtoGacha";

class WebTest : public engine::MonoBehaviour {
public:
    static engine::Ref<WebTest> mInstance;
    static engine::Ref<JsonRequestController> jrc;
    static int userId;
    static std::string userName;

    bool isStarted = false;

    // The holder, made on first use and kept for the whole run.
    static WebTest* Instance();

protected:
    void Start() override;
    void Update() override;
};

class MypageController : public engine::MonoBehaviour {
public:
    engine::Text* textUserId = nullptr;
    engine::Text* textUserName = nullptr;

    void OnClickGachaSceneButton();

protected:
    void Update() override;
};

class GachapageController : public engine::MonoBehaviour {
public:
    struct SendData {
        int gacha_id = 0;
        int times = 0;
    };
    struct GachaData {
        int chara_card_id = 0;
    };
    struct GachaResult {
        std::vector<GachaData> output;
    };

    bool isProcessing = false;
    engine::Text* textGachaResult = nullptr;

    void DoGacha(int times);

    static std::string EncodeSendData(const SendData& data);
    // nullopt when the text is not {"output": [{"chara_card_id": n}, ...]}.
    static std::optional<GachaResult> DecodeResult(const std::string& text);
    // Below 2000 plain, 2000 to 2999 yellow, from 3000 red; one blank after each.
    static std::string CardText(int id);

protected:
    void Update() override;
};

}  // namespace tools
