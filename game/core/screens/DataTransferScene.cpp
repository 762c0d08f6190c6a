// The data-transfer screen: notes and one button on the page, three modal
// panels (set the password, check it, show the code).
#include "engine/core/SceneManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/DataTransferManager.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"

using namespace engine;
using namespace screens::palette;

namespace screens {
namespace {

Text* Line(RectTransform* parent, const std::string& name, float y, float h, int size, Color color,
           TextAnchor align = TextAnchor::MiddleCenter) {
    return LabelAt(parent, name, {60, y}, {parent->sizeDelta.x - 120, h}, "", size, color, align);
}

template <class F>
Button* Bound(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& caption,
              Color color, Ref<DataTransferManager> self, F handler) {
    Button* b = MakeButton(parent, name, pos, size, caption, color);
    b->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
    return b;
}

}  // namespace

void BuildDataTransfer(Scene& scene) {
    RectTransform* root = MakeScreenCanvas(scene, "DataTransferCanvas");
    GameObject* host = scene.CreateRoot("DataTransfer");
    auto* m = host->AddComponent<DataTransferManager>();
    Ref<DataTransferManager> self = m;

    Box(root, "Header", {0, 0}, {1920, 150}, kPanel);
    m->transferTexts[0] = LabelAt(root, "Lead", {120, -30}, {1680, 90}, "", 48, kText, TextAnchor::MiddleCenter);
    Image* notes = Box(root, "Notes", {260, -210}, {1400, 420}, kPanel);
    m->transferTexts[1] = Line(notes->transform(), "Text", -40, 340, 34, kDimText, TextAnchor::MiddleLeft);
    m->CreateCodeButton = Bound(root, "CreateCodeButton", {660, -720}, {600, 140}, "", kAccent, self,
                                &DataTransferManager::ShowCreateCodeCanvas);
    m->ConfirmCodeButton = Bound(root, "ConfirmCodeButton", {560, -720}, {800, 140}, "", kAccent, self,
                                 &DataTransferManager::ShowConfirmCodeCanvas);
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const std::pair<Button*, const SystemTextManager::SystemLanguage*> captions[] = {
        {m->CreateCodeButton.get(), &etc.enterThePassword}, {m->ConfirmCodeButton.get(), &etc.passwordSetAtCodeCreation}};
    for (auto [button, entry] : captions) {
        Text* caption = button->transform()->Find("Text")->gameObject()->GetComponent<Text>();
        caption->text = SystemTextManager::GetSystemTextAutoLanguageSelect(*entry);
        caption->color = kDarkText;
    }

    // Setting the password.
    RectTransform* create = MakeModalPanel(root, "CreateCodeCanvas", {1200, 860});
    m->CreateCodeCanvas = create->parent()->gameObject();
    m->transferTexts[4] = Line(create, "Lead", -30, 120, 34, kText);
    m->transferTexts[2] = Line(create, "PasswordLabel", -160, 60, 32, kDimText, TextAnchor::MiddleLeft);
    m->CreateCodeInputField = MakeInputField(create, "Password", {60, -230}, {1080, 100}, true, "********");
    m->transferTexts[5] = Line(create, "RetypeLabel", -360, 60, 32, kDimText, TextAnchor::MiddleLeft);
    m->CreateCodeInputFieldRetype = MakeInputField(create, "PasswordRetype", {60, -430}, {1080, 100}, true, "********");
    m->transferTexts[6] = Line(create, "Hint", -550, 60, 28, kDimText);
    Bound(create, "OkButton", {200, -680}, {360, 120}, "OK", kAccent, self, &DataTransferManager::DecideCreateCode);
    MakeButton(create, "CloseButton", {640, -680}, {360, 120}, "×", kRow)->onClick.AddListener([self] {
        if (self && self->CreateCodeCanvas) self->CreateCodeCanvas->SetActive(false);
    });

    // Checking the password.
    RectTransform* confirm = MakeModalPanel(root, "ConfirmCodeCanvas", {1200, 600});
    m->ConfirmCodeCanvas = confirm->parent()->gameObject();
    m->transferTexts[3] = Line(confirm, "Lead", -40, 140, 34, kText);
    m->ConfirmCodeInputField = MakeInputField(confirm, "Password", {60, -220}, {1080, 100}, true, "********");
    Bound(confirm, "OkButton", {200, -420}, {360, 120}, "OK", kAccent, self, &DataTransferManager::DecideConfirmCode);
    MakeButton(confirm, "CloseButton", {640, -420}, {360, 120}, "×", kRow)->onClick.AddListener([self] {
        if (self && self->ConfirmCodeCanvas) self->ConfirmCodeCanvas->SetActive(false);
    });

    // The code and the (masked) password.
    RectTransform* created = MakeModalPanel(root, "CreatedCodeCanvas", {1200, 760});
    m->CreatedCodeCanvas = created->parent()->gameObject();
    m->transferTexts[7] = Line(created, "Lead", -40, 100, 34, kText);
    Image* codeBox = Box(created, "CodeBox", {160, -170}, {880, 150}, Color::white());
    m->CreatedCodeText = Label(codeBox->transform(), "Code", "", 64, kDarkText, TextAnchor::MiddleCenter);
    Image* passBox = Box(created, "PasswordBox", {160, -350}, {880, 110}, Color(0.85f, 0.87f, 0.92f));
    m->CreatedCodePassWord = Label(passBox->transform(), "Password", "", 48, kDarkText, TextAnchor::MiddleCenter);
    Bound(created, "CopyButton", {200, -560}, {360, 120}, "COPY", kButton, self,
          &DataTransferManager::CodeCopyClipboard);
    Bound(created, "CloseButton", {640, -560}, {360, 120}, "OK", kAccent, self, &DataTransferManager::HideCreatedCode);

    m->CreateCodeCanvas->SetActive(false);
    m->ConfirmCodeCanvas->SetActive(false);
    m->CreatedCodeCanvas->SetActive(false);
}

void RegisterScreenScenes() {
    if (!SceneManager::IsRegistered(kConfigScene)) SceneManager::Register(kConfigScene, BuildConfigMain);
    if (!SceneManager::IsRegistered(kLanguageSelectScene))
        SceneManager::Register(kLanguageSelectScene, BuildLanguageSelect);
    if (!SceneManager::IsRegistered(kDataTransferScene)) SceneManager::Register(kDataTransferScene, BuildDataTransfer);
}

}  // namespace screens
