/*
 * Keeps one holder object with the web client across scene changes and runs the home and gacha
 * pages on top of it. The pages reach the client through the static WebTest::jrc, so the holder
 * must exist before a draw can be sent. A draw goes from DoGacha to the client, and
 * GachapageController::Update polls until the reply is in, decodes it and writes the coloured card
 * numbers. isProcessing marks the time between those two steps.
 */
#include "game/tools/ProtoPages.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/Assert.h"

namespace tools {

using engine::Log;

engine::Ref<WebTest> WebTest::mInstance;
engine::Ref<JsonRequestController> WebTest::jrc;
int WebTest::userId = 0;
std::string WebTest::userName;

WebTest* WebTest::Instance() {
    if (!mInstance) {
        engine::GameObject* holder = engine::GameObject::Create("WebTest");
        mInstance = holder->AddComponent<WebTest>();
        jrc = holder->AddComponent<JsonRequestController>();
        engine::DontDestroyOnLoad(holder);
    }
    Assert::NonNull(mInstance.get());
    return mInstance.get();
}

void WebTest::Start() {
    // A holder built by the start scene registers itself here. One made by Instance() is already
    // registered and skips this.
    if (!mInstance) {
        mInstance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    // The client is looked up on this same object, so both components must sit together.
    jrc = gameObject()->GetComponent<JsonRequestController>();
}

void WebTest::Update() {
    // The load is asynchronous and the start scene stays active meanwhile. Without this latch each
    // frame would request the title scene again.
    if (isStarted) return;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->name() == kProtoStartScene) {
        engine::SceneManager::LoadSceneAsync(kProtoTitleScene);
        isStarted = true;
    }
}

void MypageController::Update() {
    if (textUserId) textUserId->text = "User ID : " + std::to_string(WebTest::userId);
    if (textUserName) textUserName->text = "User Name : " + WebTest::userName;
}

void MypageController::OnClickGachaSceneButton() { engine::SceneManager::LoadSceneAsync(kProtoGachaScene); }

std::string GachapageController::EncodeSendData(const SendData& data) {
    // The ordered type writes keys as inserted: {"gacha_id":1,"times":10}.
    nlohmann::ordered_json j;
    j["gacha_id"] = data.gacha_id;
    j["times"] = data.times;
    return j.dump();
}

std::optional<GachapageController::GachaResult> GachapageController::DecodeResult(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("output") || !j["output"].is_array()) return std::nullopt;
    GachaResult result;
    for (const auto& card : j["output"]) {
        // One bad entry rejects the whole result, so no partial draw is shown. An empty "output"
        // array is valid and gives an empty text.
        if (!card.is_object() || !card.contains("chara_card_id") || !card["chara_card_id"].is_number_integer())
            return std::nullopt;
        result.output.push_back({card["chara_card_id"].get<int>()});
    }
    return result;
}

// The tags are rich text, so the target Text must have supportRichText on: 2500 becomes
// "<color=yellow>2500</color> ".
std::string GachapageController::CardText(int id) {
    const std::string n = std::to_string(id);
    if (id < 2000) return n + " ";
    if (id < 3000) return "<color=yellow>" + n + "</color> ";
    return "<color=red>" + n + "</color> ";
}

void GachapageController::DoGacha(int times) {
    Log::Info("Do Gacha");
    // Presses during a draw are dropped, not queued. Update lowers the flag when the reply has
    // been collected.
    if (isProcessing) return;
    JsonRequestController* client = WebTest::jrc.get();
    if (!client) {
        Log::Warning("prototype gacha: no client; the page was opened without \"WebTest\"");
        return;
    }
    isProcessing = true;
    client->StartConnection("Gacha", EncodeSendData({1, times}));
}

void GachapageController::Update() {
    JsonRequestController* client = WebTest::jrc.get();
    if (!isProcessing || !client || client->isConnecting()) return;
    const auto text = client->getRecievedJson();
    // A failed draw has opened the error screen once; asking again each frame
    // would only queue the same change again.
    isProcessing = false;
    if (!text) return;
    Log::Info("text : " + *text);
    const auto result = DecodeResult(*text);
    if (!result) {
        Log::Warning("prototype gacha: the result is not a card list");
        // The text of the previous draw stays on screen.
        return;
    }
    std::string shown;
    for (const GachaData& card : result->output) {
        Log::Info("card : " + std::to_string(card.chara_card_id));
        shown += CardText(card.chara_card_id);
    }
    if (textGachaResult) textGachaResult->text = shown;
}

}  // namespace tools
