#pragma once
// The title's component: input back when the title starts, the data
// take-over (the transfer ID and password of another device's account make
// this device that account) and the support mail. The stored account is
// replaced only by the reply decoder of "transfer/do", in one transaction;
// the code and the password are never logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class TopManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "Top";

    engine::Ref<engine::GameObject> DataTransferCanvas;
    engine::Ref<engine::InputField> inputField_id;
    engine::Ref<engine::InputField> inputField_password;
    engine::Ref<engine::Text> notes;
    engine::Ref<engine::Text> ReadText;

    void ShowTransferCanvas();
    void DecideTransfer();
    void ContactButton();
    void HideTransferCanvas();

    // The take-over; its last value is true once this device holds the new account.
    engine::Routine DecideTransferCoroutine();

    // The take-over form: "transferCode", "password", "platform", "lang".
    static engine::WWWForm TransferForm(const std::string& code, const std::string& password);

protected:
    void Start() override;

private:
    // Fills the character table and the status that the reply decoders need.
    engine::Routine PrepareRecords();
};
