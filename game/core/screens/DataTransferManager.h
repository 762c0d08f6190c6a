#pragma once
// The sending side of a device data transfer: the player sets a take-over
// password (stored by the server), then sees the account's transfer code and
// can copy it; once a password is set, the code is shown again after the
// password is typed. On the device only a salted digest of the password is
// kept, as proof that one is set; the password is shown in the clear only
// on the code panel, masked while typed, and never logged.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class DataTransferManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kTransferCodeKey = "velq_transfer_code";
    static constexpr const char* kTransferPasswordKey = "velq_transfer_password";
    static constexpr int kMinLength = 8;
    static constexpr int kMaxLength = 12;

    std::array<engine::Ref<engine::Text>, 8> transferTexts;
    engine::Ref<engine::Button> CreateCodeButton, ConfirmCodeButton;
    engine::Ref<engine::GameObject> CreateCodeCanvas;
    engine::Ref<engine::InputField> CreateCodeInputField, CreateCodeInputFieldRetype;
    engine::Ref<engine::GameObject> ConfirmCodeCanvas;
    engine::Ref<engine::InputField> ConfirmCodeInputField;
    engine::Ref<engine::GameObject> CreatedCodeCanvas;
    engine::Ref<engine::Text> CreatedCodeText, CreatedCodePassWord;

    void ShowCreateCodeCanvas();
    void DecideCreateCode();
    void ShowConfirmCodeCanvas();
    void DecideConfirmCode();
    void HideCreatedCode();
    void CodeCopyClipboard();
    // Whether a password is set; shows the matching button.
    bool ChecktransferCode();

    engine::Routine DecideCreateCodeCoroutine();
    engine::Routine DecideConfirmCodeCoroutine();
    engine::Routine CodeCopyClipboardCoroutine();

    // The length rule, in characters (code points).
    static bool IsValidLength(const std::string& password);
    // The stored proof matches typed; a legacy plain value that matches is
    // replaced by its digest.
    static bool MatchesStoredPassword(const std::string& typed);
    // One mask character per character of a password.
    static std::string Masked(const std::string& password);

protected:
    void Awake() override;

private:
    void ShowCode(const std::string& password);
};
