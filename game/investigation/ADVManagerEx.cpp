/*
 * Holds the state the investigation commands share and turns the player's taps into the end of the
 * host's wait. Script variables live in one dictionary, which also carries the equipped and the
 * attack item ids, so conditions can test them like any other variable. Parameter readers turn
 * command text into values, some of them looking variables up on the way. A tap stores its jump
 * label, closes the touch layer and clears IsRunning, after which the host can go on. Begin has to
 * run before the first command, and later calls to it do nothing.
 */
#include "game/investigation/ADVManagerEx.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTouchArea.h"
#include "game/investigation/TutorialGuide.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"

using engine::Log;

ADVManagerEx::ChoiceData::ChoiceData(std::string i, std::string t, std::string tg, bool isChoice, Type ty)
    : id(std::move(i)), text(std::move(t)), target(std::move(tg)), isChoiced(isChoice), type(ty) {}

ADVManagerEx::CraftInfo::CraftInfo(std::string a, std::string b, std::string result, std::string target)
    : item1(std::move(a)), item2(std::move(b)), craftItem(std::move(result)), label(std::move(target)) {}

// Each ingredient must be met by a different argument: a recipe of a and b refuses a with a, and
// only a recipe that names a twice accepts it.
bool ADVManagerEx::CraftInfo::IsCraft(const std::string& itemA, const std::string& itemB) const {
    return (item1 == itemA && item2 == itemB) || (item2 == itemA && item1 == itemB);
}

void ADVManagerEx::Start() { Begin(); }

void ADVManagerEx::Begin() {
    // Both Start and a host may call this. A second run would close a touch layer and hide item
    // buttons that commands had opened in the meantime.
    if (begun_) return;
    begun_ = true;
    advManager = GetComponent<ADVManager>();
    SetEnableTouchLayer(false);
    for (ADVItemListWindow* w : {advItemListWindow.get(), advItemEquipWindow.get()})
        if (w) w->RegisterADVManagerEx(this);
    if (buttonItemList) buttonItemList->SetActive(false);
    if (buttonItemEquip) buttonItemEquip->SetActive(false);
}

// --- host side ---

void ADVManagerEx::SetLabelJump(const std::string& label) {
    // "room" becomes "*room", while "*room" stays as it is. An empty label stays empty, which
    // clears the jump, so the host just continues.
    labelJump_ = !label.empty() && label.front() != '*' ? "*" + label : label;
}

// Reads the text line by line without running it or testing conditions, so a waiting command
// counts even in a branch that would not be taken.
bool ADVManagerEx::IsExistBlockSkipCommand(const std::string& scenarioText) {
    story::ScriptReader reader(scenarioText);
    while (auto line = reader.ReadLine()) {
        if (!ScenarioParser::IsCommandFomatLine(*line)) continue;
        const std::string name = ScenarioParser::GetCommandName(ScenarioParser::GetParseCommand(*line));
        if (name == "selectwait" || name == "guide" || name == "item") return true;
    }
    return false;
}

// --- variables ---

void ADVManagerEx::SetValue(const std::string& name, std::optional<std::string> data) {
    // Adds or overwrites. A variable set to nullopt still exists: IsExistDicValueDic gives true
    // for it while GetDicValue gives nullopt.
    dicValue[name] = std::move(data);
}

std::optional<std::string> ADVManagerEx::GetDicValue(const std::string& key) const {
    auto it = dicValue.find(key);
    return it != dicValue.end() ? it->second : std::nullopt;
}

bool ADVManagerEx::IsExistDicValueDic(const std::string& key) const { return dicValue.count(key) != 0; }

bool ADVManagerEx::IsCompare(const std::string& compareString) const {
    return ConditionParser::Eval(compareString, dicValue);
}

// --- parameter readers ---

std::optional<std::string> ADVManagerEx::GetData(const Dic& dic, const std::string& key,
                                                 std::optional<std::string> defaultValue) {
    auto it = dic.find(key);
    return it != dic.end() ? it->second : defaultValue;
}

std::optional<std::string> ADVManagerEx::GetDataEx(const Dic& dic, const std::string& key,
                                                   std::optional<std::string> defaultValue) const {
    auto it = dic.find(key);
    if (it == dic.end()) return defaultValue;
    // Follows one step only: if the parameter says "count" and count holds "3", the result is "3",
    // even if a variable named "3" exists. A variable without a value gives nullopt, not the
    // default.
    if (it->second && IsExistDicValueDic(*it->second)) return GetDicValue(*it->second);
    return it->second;
}

int ADVManagerEx::GetParamValue(const Dic& dic, const std::string& paramName, int defaultValue) const {
    // The default stands in only for a missing parameter. One that is present but not a number
    // reads as 0, so "abc" with a default of 5 gives 0.
    if (!dic.count(paramName)) return defaultValue;
    return GetValueInt(GetDataEx(dic, paramName, std::nullopt), 0);
}

// Reads the text as it stands, without looking up variables as GetParamValue does.
float ADVManagerEx::GetValue(const Dic& dic, const std::string& key, float defaultValue) {
    auto it = dic.find(key);
    return it == dic.end() ? defaultValue : GetValue(it->second, 0);
}

int ADVManagerEx::GetValueInt(const Dic& dic, const std::string& key, int defaultValue) {
    auto it = dic.find(key);
    return it == dic.end() ? defaultValue : GetValueInt(it->second, 0);
}

float ADVManagerEx::GetValue(const std::optional<std::string>& value, float) {
    // Not a number, and a number that is not finite, read as 0.
    auto v = value ? story::ParseFloat(*value) : std::nullopt;
    return v && std::isfinite(*v) ? *v : 0;
}

// The second parameter is ignored: a missing or unreadable value gives 0 whatever the caller
// passes.
int ADVManagerEx::GetValueInt(const std::optional<std::string>& value, int) {
    auto v = value ? story::ParseInt(*value) : std::nullopt;
    return v ? *v : 0;
}

// --- items and equipment ---

const VELQMainSystem::StoryItemData* ADVManagerEx::GetItemData(const std::string& itemId) const {
    // The first match wins when ids repeat. The result points into listItemData, so it must not be
    // kept across changes to that list.
    for (const auto& item : listItemData)
        if (item.id == itemId) return &item;
    return nullptr;
}

std::optional<std::string> ADVManagerEx::GetEquipItemId() const { return GetDicValue(VALUE::SELECT_ITEM_ID); }

void ADVManagerEx::SetEquipItemId(const std::string& itemId) {
    // Setting the variable through SetValue alone would leave the slot's picture on the old item.
    SetValue(VALUE::SELECT_ITEM_ID, itemId);
    UpdateEquipItem();
}

void ADVManagerEx::UpdateEquipItem() {
    const auto id = GetEquipItemId();
    // An id with no defined item is shown as nothing equipped: the picture gets an empty name and
    // the empty mark appears.
    const auto* item = id ? GetItemData(*id) : nullptr;
    if (imageSpriteEquipItem) imageSpriteEquipItem->UpdateSprite(item ? item->icon : "", false);
    if (auto* mark = equipEmptyMark.get()) mark->SetActive(item == nullptr);
}

void ADVManagerEx::SetSelectAttackItemId(const std::string& itemId) { SetValue(VALUE::SELECT_ATTACK_ITEM_ID, itemId); }

// --- search widgets ---

void ADVManagerEx::SetEnableTouchLayer(bool isEnable) {
    // The layer is switched on before a selection is offered in it.
    if (advTouchLayer) advTouchLayer->SetActive(isEnable);
    // Open, the layer hands a key or pad player its first area.
    if (isEnable) ADVPickupImage::OfferSelection(advTouchLayer.get());
    // These flags belong to the classes, not to single widgets, so they gate all areas, arrows and
    // pickups at once and must change together with the layer.
    ADVTouchArea::IsEnable = isEnable;
    ADVMoveButton::IsEnable = isEnable;
    ADVPickupImage::IsEnable = isEnable;
}

void ADVManagerEx::ShowMoveSelectButton(bool isShow) {
    if (advMoveSelect) advMoveSelect->Show(isShow);
}

bool ADVManagerEx::IsVisibleMoveSelectButton() const { return advMoveSelect && advMoveSelect->IsVisible(); }

void ADVManagerEx::OnClickTouchArea(const std::string& labelName) {
    Log::Info("OnClickTouchArea:" + labelName);
    // An empty label leaves an earlier jump label in place.
    if (!labelName.empty()) SetLabelJump(labelName);
    SetEnableTouchLayer(false);
    // Cleared last, so the label and the closed layer are already in place when the host sees the
    // wait end.
    IsRunning = false;
}

void ADVManagerEx::OnClickMoveButton(const std::string& labelName) {
    // The objects go first, because the tap that follows ends the wait and lets the script
    // continue.
    ClearAllObject();
    OnClickTouchArea(labelName);
}

// --- pictures and HP ---

void ADVManagerEx::ClearAllObject() {
    DeleteAllImage();
    ADVPickupImage::Delete(advImageLayer.get(), advTouchLayer.get());
}

void ADVManagerEx::DeleteAllImage() {
    ADVImageObject::Delete(advImageLayer.get(), advTouchLayer.get(), std::nullopt);
    ADVTouchArea::Delete(advTouchLayer.get(), std::nullopt);
}

// Changing hp does not move the bar by itself; this has to be called afterwards.
void ADVManagerEx::UpdateHpBar() {
    if (advHpBar) advHpBar->SetHp(static_cast<float>(hp));
}

// --- tutorial guide ---

void ADVManagerEx::RemoveTutorialGuide() {
    if (TutorialGuide* guide = tutorialGuide.get()) guide->RemoveGuide();
    tutorialGuide = nullptr;
}

// The argument is ignored, and the jump label is left as it was.
void ADVManagerEx::OnClickTutorialPanel(int) {
    Log::Info("OnClickTutorialPanel!");
    RemoveTutorialGuide();
    IsRunning = false;
}
