#pragma once
// The one modal dialog of the process: YES/NO in three sizes, SURE/NO, OK,
// CLOSE in three sizes, a busy notice and an interstitial notice. A routine
// shows a panel and ends once it has faded out again; the caller then reads
// the answer. The dialog never blocks or unblocks input itself.
//
//   co_await dialog->ShowDialogYESNO(text, "", MyDialog::M, 26, 1, 36, 1);
//   if (dialog->GetReturnYESNO()) ...
//
// The object comes from the template "Prefab/Dialog" (RegisterTemplate).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/core/AlphaMotion.h"
#include "game/core/MyDialogScroll.h"

class MyDialog : public engine::MonoBehaviour {
public:
    enum POPSIZE : int { SS = 0, S = 1, M = 2, L = 3, LL = 4 };

    static constexpr const char* kTemplatePath = "Prefab/Dialog";

    struct DialogClass {
        engine::Ref<engine::GameObject> obj;  // carries the panel's AlphaMotion
        engine::Ref<engine::Text> text;
        engine::Ref<engine::Text> titleText;  // may be absent
        engine::Ref<MyDialogScroll> scrollRect;  // LL only
        engine::Ref<engine::ContentSizeFitter> contentSizeFitter;  // LL only
    };

    DialogClass yesno, yesno_SS, yesno_LL;
    engine::Ref<engine::GameObject> ok;
    engine::Ref<engine::Text> okText;
    DialogClass sureno_SS;
    DialogClass close, close_SS, close_LL;
    engine::Ref<engine::GameObject> notify;
    engine::Ref<engine::GameObject> showInterstitial;
    engine::Ref<engine::Text> notifyText;

    bool retFlag = false;
    bool decide = false;
    bool showDialog = false;

    // The live dialog of the process (the last one created), or null.
    static MyDialog* Instance();
    // Registers the template builder under kTemplatePath (idempotent).
    static void RegisterTemplate();

    engine::Routine ShowDialogYESNO(std::string text, std::string titleText, POPSIZE popsize, int fontSize,
                                    float lineSpacing, int titleFontSize, float titleLineSpacing);
    engine::Routine ShowDialogSURENO(std::string text, std::string titleText, POPSIZE popsize, int fontSize,
                                     float lineSpacing, int titleFontSize, float titleLineSpacing);
    engine::Routine ShowDialogOK(std::string text);
    engine::Routine ShowDialogCLOSE(std::string text, std::string titleText, POPSIZE popsize);
    engine::Coroutine ShowDialogCloseStart(std::string text, std::string titleText, POPSIZE popsize);
    engine::Routine ShowDialogNOTIFY(std::string text);
    engine::Routine HideDialogNOTIFY();
    engine::Routine ShowInterstitial();

    // Button handlers bound on the template.
    void DecideYESNO(bool flag);
    void DecideOK() { decide = true; }
    void DecideCLOSE() { decide = true; }

    bool GetReturnYESNO() const { return retFlag; }
    bool GetShowDialog() const { return showDialog; }

    // The panel a size picks for each routine.
    DialogClass& YesNoPanel(POPSIZE popsize);
    DialogClass& ClosePanel(POPSIZE popsize);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Style {
        bool setFonts = false;
        int fontSize = 0;
        float lineSpacing = 1;
        int titleFontSize = 0;
        float titleLineSpacing = 1;
    };
    // Steps 2 to 9 shared by every panel that waits for a press.
    engine::Routine RunPanel(DialogClass panel, std::string text, std::string titleText, bool hasTitle, bool fitLong,
                             Style style);
    static void FitLongText(const DialogClass& panel);
    static void StartFade(engine::GameObject* panel, uint8_t motion);
    static engine::Routine WaitFade(engine::Ref<engine::GameObject> panel);
};
