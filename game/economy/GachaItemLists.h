#pragma once
// The two prize panels of the gacha screen: the prize list of the selected
// gacha (owned and missing prizes) and the prizes just drawn. Each fills
// its rows whenever it is shown; a row whose prize carries a side story
// starts it (the first one), after which the story returns to the gacha.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ChangeSceneAsync.h"

namespace economy {

// One row as the panels show it.
struct PrizeRow {
    std::string picture;
    std::string title;
    std::string sub;
    bool pressable = true;
    std::string sideStoryID;  // empty: none
};

// The prizes of the last draw.
std::vector<PrizeRow> DrawnPrizeRows();

class GachaListPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> gachaContent;
    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<engine::ScrollRect> gachaScrollRect;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Selectable> closeButton;  // the panel's close, last in the keys' walk

    // Starts the prize's side story; the story comes back to "Gacha".
    engine::Routine SideStoryScenarioStart(std::string sideStoryID);

protected:
    void OnEnable() override;
    void Update() override;
    virtual std::vector<PrizeRow> Rows() const = 0;
    void Refill();

private:
    engine::Routine Fill();
    void ChainKeys(const std::vector<engine::GameObject*>& objects, const std::vector<PrizeRow>& rows) const;
    void KeepInView(engine::GameObject* row) const;
    engine::Ref<engine::GameObject> followed_;
};

class GachaItemListManager : public GachaListPanel {
public:
    void SetItemList() { Refill(); }

protected:
    std::vector<PrizeRow> Rows() const override;
};

class GachaDrawItemListManager : public GachaListPanel {
public:
    void SetDrawItemList() { Refill(); }

protected:
    std::vector<PrizeRow> Rows() const override;
};

}  // namespace economy
