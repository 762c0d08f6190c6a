// The text-field name entry: two fields cut to 5 characters, the enter
// button usable once both hold text, the save on the game server, and the
// way back into the story (or on through the prologue).
#include "game/flow/NameEntry.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/gfx/Utf8.h"
#include "engine/platform/Analytics.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Stopover.h"
#include "game/flow/TitleScene.h"

using engine::Routine;

namespace {

// A name the player has not given yet (the registration's placeholder) starts as a name in their language.
std::string OwnName(const std::string& name, const char* suggested) {
    return name == ConfigLanguageSelect::kPlaceholderName ? screens::LabelFrom(flow::kTitleLabels, suggested) : name;
}

std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

// The first `limit` characters of a field, in place.
void Cut(engine::InputField* field, size_t limit) {
    if (!field) return;
    const engine::Utf8::Decoded d = engine::Utf8::Decode(field->text());
    if (d.text.size() > limit) field->set_text(field->text().substr(0, d.offsets[limit]));
}

}  // namespace

void NameInput_InputField::Awake() {
    if (enterButton) enterButton->set_interactable(false);
}

void NameInput_InputField::Start() {
    if (lastNameInputField)
        lastNameInputField->set_text(OwnName(ADVManagerStatics::playerlastnames, "DefaultLastName"));
    if (firstNameInputField) firstNameInputField->set_text(OwnName(ADVManagerStatics::playername, "DefaultFirstName"));
    // A key or pad player starts on the first field still empty, else on Enter.
    engine::Selectable* first = enterButton.get();
    if (FieldText(firstNameInputField).empty()) first = firstNameInputField.get();
    if (FieldText(lastNameInputField).empty()) first = lastNameInputField.get();
    FirstSelection::On(gameObject(), {first, enterButton.get()});
}

void NameInput_InputField::Update() {
    if (count > 0 && enterButton)
        enterButton->set_interactable(!FieldText(lastNameInputField).empty() &&
                                      !FieldText(firstNameInputField).empty());
    Cut(lastNameInputField.get(), kMaxLength);
    Cut(firstNameInputField.get(), kMaxLength);
    ++count;
}

void NameInput_InputField::Decide() { StartCoroutine(DecideCoroutine()); }

Routine NameInput_InputField::DecideCoroutine() {
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("firstName", FieldText(firstNameInputField));
    form.AddField("lastName", FieldText(lastNameInputField));
    form.AddField("lang", "ja");  // the server keeps names under "ja" whatever the interface language
    Routine save = MyWebRequest::Post("user/name/save", MyWebRequest::YESNO, form);
    if (!co_await std::move(save)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    MyWebRequest::SetInputActive(true);
    const auto& done = SystemTextManager::systemTextJson.etc.nameChangeCompleted;
    if (MyDialog* dialog = MyDialog::Instance())
        co_await dialog->ShowDialogCLOSE(SystemTextManager::GetSystemTextAutoLanguageSelect(done),
                                         SystemTextManager::GetSystemTitleAutoLanguageSelect(done), MyDialog::SS);
    if (engine::PlayerPrefs::GetInt(kAnalyticsKey, 0) == 0) {
        engine::AttributionClient::Current().TrackEvent(VELQMainSystem::eventTokenNameInput);
        engine::PlayerPrefs::SetInt(kAnalyticsKey, 1);
        engine::PlayerPrefs::Save();
    }
    MyWebRequest::SetInputActive(true);
    if (ADVManagerStatics::advReturn) {
        Stopover::nextScene = "Main";
        Stopover::nowloading = true;
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
    } else if (VELQMainSystem::isPrologue && changeSceneAsync) {
        changeSceneAsync->LoadSceneAsync("Story");
    }
    co_yield true;
}
