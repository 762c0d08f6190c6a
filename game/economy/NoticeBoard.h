#pragma once
// The notice board: the server's notices in two category tabs, a detail
// panel with the marked-up body, unread marks on the opening button and the
// tabs, the forced notices once per run and, after them, the one-time
// notice that a joined event has ended. The board makes no server call.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/economy/NoticeBoardRows.h"
#include "game/economy/NoticeMarkup.h"

class ChangeSceneAsync;

namespace economy {

class InfoManager : public engine::MonoBehaviour {
public:
    static inline bool forceViewChecked = false;
    static constexpr float heightExpandRate = 1.2f;

    engine::Ref<engine::GameObject> newsCanvas;
    engine::Ref<engine::ScrollRect> newsScrollRect;
    engine::Ref<engine::GameObject> newsContent;
    const engine::Template* banner_news_M_prefab = nullptr;
    const engine::Template* banner_news_S_prefab = nullptr;
    engine::Ref<engine::GameObject> infoSurprisedmark;
    engine::Ref<engine::GameObject> upDateSurprisedmark, bugSurprisedmark;
    engine::Ref<engine::GameObject> upDateOnImageObj, bugOnImageObj;
    engine::Ref<engine::GameObject> newsViewCanvas;
    engine::Ref<engine::ScrollRect> newsViewScrollRect;
    engine::Ref<engine::GameObject> newsViewContent;
    engine::Ref<engine::Text> popUpTitleText;
    const engine::Template* popUpText = nullptr;
    const engine::Template* popUpImageObj = nullptr;
    engine::Ref<engine::Toggle> dontDisplay;
    engine::Ref<engine::Text> dontDisplayText;
    engine::Ref<CommonPlayAudio> commonPlayAudio;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    bool isForceViewChecking = false;

    bool isShow = false;
    bool isforceViewing = true;
    bool isNewsCanvasOn = false;
    int nowInfoID = -1;
    std::string prevCategory;
    std::vector<engine::Ref<engine::GameObject>> destroyList;

    void ShowInfo();
    void ChangeCategoryUpdate();
    void ChangeCategoryBug();
    void SetInfomation(const std::string& category);
    void ForceNewsViewClose();
    void CheckSurprisedmark();
    // Replaces the detail's blocks with those of a marked-up body.
    void ParseInfoScript(const std::optional<std::string>& script);

    engine::Routine ShowInfoCoroutine();
    engine::Routine ShowInfoViewCoroutine(NoticeKind kind, int id);
    engine::Routine ForceNewsViewCloseCoroutine();
    engine::Routine ShowForceInfo();
    engine::Routine ShowEventEnd();

protected:
    void Awake() override;
    void Start() override;

private:
    struct RowKey {
        NoticeKind kind;
        int id;
        int occurrence;  // a repeated id keeps a row of its own
        bool banner;
        auto operator<=>(const RowKey&) const = default;
    };
    // The list rows by entry; a refresh updates them where they stand.
    std::map<RowKey, engine::Ref<engine::GameObject>> rows_;

    // Marks the notice read, sets the title and builds its body; false when it is gone.
    bool SetPOPUPText(NoticeKind kind, int id);
    void SetPOPUPText(int id, const std::string& category, const std::string& title,
                      const std::optional<std::string>& body);
    engine::GameObject* RowFor(bool banner);
    void FillRow(engine::GameObject* row, const NoticeRow& data, const engine::SpritePtr& picture);
    void SetTabImages(const std::string& category);
    engine::GameObject* AddTextBlock();
    void FinishTextBlock(engine::GameObject* block);
    void AddPictureBlock(const NoticePicture& pic);
    NoticeContext Context() const;
};

}  // namespace economy
