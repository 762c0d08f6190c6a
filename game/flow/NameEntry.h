#pragma once
// The two name entries a story's "[name_edit]" leads to. The text-field
// entry saves a family and a first name of up to 5 characters each on the
// game server; the kana-grid entry, driven by pad buttons, keeps a name of
// up to 4 characters picked from the grid and its candidate windows.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/AlphaMotion.h"
#include "game/flow/KanaGrid.h"
#include "game/flow/KanaGridCursor.h"

class ChangeSceneAsync;

class NameInput_InputField : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "ChangeName";
    static constexpr int kMaxLength = 5;  // characters per field
    static constexpr const char* kAnalyticsKey = "velq_adjust_name_input";

    engine::Ref<engine::InputField> lastNameInputField, firstNameInputField;
    engine::Ref<engine::Button> enterButton;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    int count = 0;

    void Decide();
    engine::Routine DecideCoroutine();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

class NameInput : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "NameInput";
    static constexpr int kMaxLength = 4;
    static constexpr const char* kBackText = "タイトル画面に戻ります。\nよろしいですか？";

    // The name being entered; it lives for the whole process.
    static inline std::string name = "ほしぞら";
    std::string name_BAK;
    std::string initname;
    std::array<engine::Ref<engine::Text>, kMaxLength> text;
    std::array<engine::Ref<engine::GameObject>, kMaxLength> underbar;
    std::array<engine::Ref<engine::Text>, 15> hiragana;
    kana::Table<std::string> strArray;
    kana::CodeTables tables;
    std::u32string _text;
    engine::Ref<engine::GameObject> selectname;
    engine::Ref<engine::Text> selectnametext;
    engine::Ref<engine::CanvasGroup> selectnameGroup;
    bool onNameWindow = false;
    engine::Ref<NameInputCursor> nameinputcursor;
    engine::Ref<NameInputCursor2> nameinputcursor2;
    int curindex = 0;
    bool isMain = false, showDialog = false, isHide = false, isBackToTitle = false;
    engine::Ref<AlphaMotion> nameinputalphamotion;

    void NameInputHide();
    void SetText();
    void NameUpDate();
    engine::Routine BackDialog();
    engine::Routine DecideDialog();
    // The decide key's action (pad Start, End) for a tap on the screen's decide button.
    void Decide();

    // The target the screen leaves for: "Title" after the back dialog, else "RouteSelect".
    std::string LeaveTarget() const { return isBackToTitle ? "Title" : "RouteSelect"; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void MainStep();
    void Draw();
    void Confirm();
    void Cancel();
    void CloseWindow();
    void Leave();
    void StopCursors();
    void StartCursors();
    bool leaving_ = false;  // "Stopover" has been asked for
};
