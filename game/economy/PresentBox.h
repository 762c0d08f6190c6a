#pragma once
// The present box: the presents the server holds, unreceived or received
// in two tabs, received one at a time or all at once, and the attention
// mark on the present button while any is unreceived.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/services/IPresentMark.h"

namespace economy {

class MailItemScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> titleText;  // the row's date
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::GameObject> itemIconObject;
    engine::Ref<engine::Button> recieveButton;
};

class MailManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kReceivedTemplate = "Prefab/Mail/Mail_Item_S_Recieved";
    static inline bool isChackSurprisedMark = false;
    // The box loaded over a screen that has none opens its list when it starts.
    static inline bool showOnStart = false;

    engine::Ref<engine::GameObject> mailCanvas;
    engine::Ref<engine::ScrollRect> mailScrollRect;
    engine::Ref<engine::GameObject> mailContent;
    const engine::Template* mail_item_S_prefab = nullptr;
    const engine::Template* mail_item_S_Recieved_prefab = nullptr;
    engine::Ref<engine::GameObject> surprisedmark, popupSurprisedmark;
    engine::Ref<engine::GameObject> unAcquiredOnImageObj, acquiredOnImageObj;
    engine::Ref<engine::Button> receiveAll;
    engine::Ref<engine::Text> historyText, noUnreceivedText;
    // How far receive all has come, and where it stopped.
    engine::Ref<engine::Text> progressText;

    void ShowMail();
    void ChangeStatus(int status);
    void ReceiveAll();
    void CheckSurprisedMark();

    engine::Routine ShowMailCoroutine();
    engine::Routine ReceiveCoroutine(std::string presentID);
    engine::Routine ReceiveAllCoroutine();

    int status() const { return status_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct RowKey {
        int status;
        std::string presentID;
        int occurrence;  // a repeated id keeps a row of its own
        auto operator<=>(const RowKey&) const = default;
    };
    // The rows by present; a rebuild updates them where they stand.
    std::map<RowKey, engine::Ref<engine::GameObject>> rows_;
    int status_ = 1;

    void SetMailList(int status);
    void FillRow(MailItemScript* row, size_t index, int status);
    void SetListControls(int status, bool hasRows);
    void RemoveRows(const std::vector<std::string>& presentIDs);
    void ClearRows();
};

// What a share present (or any screen below the economy) asks of the box.
class PresentBoxMark : public IPresentMark {
public:
    void Recheck() override { MailManager::isChackSurprisedMark = true; }
};

// Opens the present box over the current screen: the one already loaded, or
// the "Mail" layer loaded for it.
void OpenPresentBox();

}  // namespace economy
