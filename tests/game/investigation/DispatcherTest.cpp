// Every command dispatched from a line: its effect, whether the host waits,
// where it continues and the log line of bad parameters.
#include <gtest/gtest.h>

#include <functional>

#include "InvestigationFixture.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/TutorialGuide.h"

namespace {

using investigation_test::InvestigationTest;
using Tab = investigation::ItemTab;

// One row holds the lines to run and what must be true after the last of them. Rows are filled by
// position, so a new field is safest at the end, where a row that leaves it out gets an empty
// value. A field put in the middle shifts the meaning of the existing rows.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, or googletest rejects the suite.
    const char* name;
    // These run on the same manager as the checked line, so their state carries over: "[hp set
    // value=5]" leaves 5, from which "[hp damage=9]" must stop at 0. Their return values are not
    // checked.
    std::vector<std::string> before;  // lines run first
    std::string line;
    bool waits;
    // Compared in every row, so "" states that no jump was set. The expected text has the star
    // that the manager adds: target=yes is read back as "*yes".
    std::string label;  // LabelJump after the line
    // An empty text skips the check; it does not demand a silent log.
    std::string log;  // a line the log holds, or ""
    // Runs straight after the line, with no frame in between, so it can test just what the command
    // does at once. A row with nullptr has no such check.
    std::function<bool(ADVManagerEx&)> effect;
};

class Dispatcher : public InvestigationTest, public ::testing::WithParamInterface<Case> {};

// Looks at direct children only and returns the first match or null. A widget nested deeper is not
// found.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    // An object asked to go can still be listed under its parent. The deletion rows look without
    // stepping a frame, so such an object has to count as gone already.
    for (auto* c : parent->transform()->children())
        if (!c->gameObject()->IsDestroyRequested() && c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}
// Counts the icons in one tab of the equipment window or of the list window. A tab without a list
// gives -1, not 0, so a row that expects an empty list fails when the list itself is absent.
int Icons(ADVManagerEx& ex, bool equip, Tab tab) {
    auto* w = equip ? ex.advItemEquipWindow.get() : ex.advItemListWindow.get();
    auto* l = w->GetItemListManager(tab);
    return l ? static_cast<int>(l->Icons().size()) : -1;
}
// An item already held, through have=1, shared by the rows that need one. The row that defines
// "cup" leaves have out and expects no icon, even after the item is fetched.
const char* kKey =
    R"([iteminfo add type=item id=key name="Key" desc="A brass key" icon=icon_key image=icon_key have=1])";

// Runs one row on a fresh fixture, so the scene and the manager's variables, hp and lists do not
// pass from row to row. The order of the checks matters: the log is emptied after the preparation
// and before the checked line.
TEST_P(Dispatcher, Line) {
    const Case& c = GetParam();
    for (const auto& l : c.before) ex->ParseCommand(l);
    // Drops what the set-up and the preparation lines logged, so that a message found later can
    // come only from the checked line.
    engine::Log::ClearRecent();
    EXPECT_EQ(ex->ParseCommand(c.line), c.waits);
    // The return value tells the caller to wait and IsRunning is the state the manager keeps, so
    // the two must agree. This also catches a wait left over: in the row for "[pickupchara off]"
    // the line before it starts a wait, and the flag must be down again afterwards.
    EXPECT_EQ(ex->IsRunning, c.waits);
    EXPECT_EQ(ex->LabelJump(), c.label);
    if (!c.log.empty()) {
        EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
    }
    // A function built from nullptr is empty and tests false. Calling it without this test would
    // throw std::bad_function_call.
    if (c.effect) {
        EXPECT_TRUE(c.effect(*ex));
    }
}

// Builds the check that a widget of this name hangs directly under the touch layer. The lambda
// keeps the pointer and not a copy of the text, so pass a string literal, which lives as long as
// the table does.
auto Touch(const char* name) {
    return [name](ADVManagerEx& ex) { return Child(ex.advTouchLayer.get(), name) != nullptr; };
}

// Many rows come in pairs that differ in one thing. With flag set to 3, "flag==3" holds and the
// label becomes "*yes"; the next row leaves flag unset, so the label stays empty. In the same way
// hp starts at 5 before value=abc, so the logged "hp = 0" shows that the bad number was stored as
// 0 and did not leave the old value.
const Case kCases[] =
    {
        {"NotACommand", {}, "plain text", false, "", "ParseCommand NO COMMAND :plain text", nullptr},
        {"UnknownName", {}, "[memoinfo add]", false, "", "ParseCommand :[memoinfo add]", nullptr},
        {"SelectWait",
         {},
         "[selectwait]",
         true,
         "",
         "",
         [](ADVManagerEx& ex) { return ex.advTouchLayer->activeSelf(); }},
        {"SelectWaitShowsChoices",
         {"[choice add id=c1 text=\"Ask\" target=ask]"},
         "[selectwait]",
         true,
         "",
         "",
         [](ADVManagerEx& ex) { return Child(ex.parentSelect.get(), "ADVChoiceManager") != nullptr; }},
        {"TouchAreaAdd",
         {},
         "[toucharea add x=10 y=20 width=100 height=80 name=door target=door]",
         false,
         "",
         "",
         Touch("ADVTouchArea_door")},
        {"TouchAreaAddAndDelDeletes",
         {"[toucharea add name=a target=a]"},
         "[toucharea add del]",
         false,
         "",
         "",
         [](ADVManagerEx& ex) { return Child(ex.advTouchLayer.get(), "ADVTouchArea_a") == nullptr; }},
        {"TouchAreaNoSub",
         {},
         "[toucharea name=a]",
         false,
         "",
         "TouchArea error no subcommand :{_command=toucharea, name=a}",
         nullptr},
        {"ImageAdd",
         {},
         "[image add x=0 y=0 filename=desk name=desk]",
         false,
         "",
         "",
         [](ADVManagerEx& ex) { return Child(ex.advImageLayer.get(), "ADVImageObject_desk") != nullptr; }},
        {"PickupAdd",
         {},
         "[pickupimage add filename=letter target=read target_close=back]",
         false,
         "",
         "",
         [](ADVManagerEx& ex) { return Child(ex.advImageLayer.get(), "ADVPickupImage") != nullptr; }},
        {"ValueSet",
         {},
         "[value set name=flag data=3]",
         false,
         "",
         "",
         [](ADVManagerEx& ex) { return ex.GetDicValue("flag") == "3"; }},
        {"IfTrueJumps",
         {"[value set name=flag data=3]"},
         "[if formula=\"flag==3\" target=yes]",
         false,
         "*yes",
         "",
         nullptr},
        {"IfFalseStays", {}, "[if formula=\"flag==3\" target=yes]", false, "", "", nullptr},
        {"GuideWaits",
         {},
         "[guide x=0 y=0 width=200 height=100]",
         true,
         "",
         "",
         [](ADVManagerEx& ex) { return ex.tutorialGuide.get() != nullptr; }},
        {"GuideOffNoWait", {}, "[guide off]", false, "", "", nullptr},
        {"ItemUndefined", {}, "[item get id=ghost]", false, "", "Item: invalid itemId = ghost", nullptr},
        {"ItemDefinedWaitsUnlisted",
         {R"([iteminfo add type=item id=cup name="Cup" desc="A cup" icon=icon_key])"},
         "[item get id=cup]",
         true,
         "",
         "",
         [](ADVManagerEx& ex) { return Icons(ex, false, Tab::Item) == 0; }},
        {"ModeSearchWaits",
         {},
         "[mode search]",
         true,
         "",
         "",
         [](ADVManagerEx& ex) {
    // One line has to bring up both buttons; no button command runs before it.
    return ex.buttonItemList->activeSelf() && ex.buttonItemEquip->activeSelf();
         }},
        {"ModeSearchEnd",
         {"[equipbutton on]"},
         "[mode search end]",
         false,
         "",
         "",
         [](ADVManagerEx& ex) {
    // The equipment button was switched on by the line before, so finding it hidden shows that the
    // end of the mode took it away. The list button must be up at the same moment.
    return ex.buttonItemList->activeSelf() && !ex.buttonItemEquip->activeSelf();
         }},
           {"ModeReasoningMakesBar",
            {},
            "[mode reasoning]",
            false,
            "",
            "",
            [](ADVManagerEx& ex) {
    // The pointer is tested first, so a bar that was not made fails the row and does not crash the
    // run.
    return ex.advHpBar && ex.advHpBar->gameObject()->activeSelf();
            }},
    {"ModeDebugNoWait", {}, "[mode debug on]", false, "", "", [](ADVManagerEx&) { return !ADVManagerEx::IsDebug(); }},
    {"MoveButtonLeft", {}, "[movebutton dir=left target=west]", false, "", "", Touch("ADVMoveButton_Left")},
    {"MoveButtonNoDir",
     {},
     "[movebutton target=west]",
     false,
     "",
     "MoveButton: no dir {_command=movebutton, target=west}",
     nullptr},
    {"HpBarBlink",
     {},
     "[hpbar blink damage=30]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return ex.advHpBar && ex.advHpBar->blinkType == ADVHpBar::BlinkType::Blink; }},
    {"HpSet", {}, "[hp set value=40]", false, "", "hp = 40", [](ADVManagerEx& ex) { return ex.hp == 40; }},
    {"HpDamageFloorsAtZero", {"[hp set value=5]"}, "[hp damage=9]", false, "", "hp = 0", nullptr},
    {"HpSetNotANumber", {"[hp set value=5]"}, "[hp set value=abc]", false, "", "hp = 0", nullptr},
    {"MoveSelectNoSub", {}, "[moveselect]", false, "", "MoveSelect: no subcommand (on or off)", nullptr},
    {"MoveSelectSet",
     {},
     "[moveselect set namelist=\"Hall,Yard\" labellist=\"hall,yard\" current=hall]",
     false,
     "",
     "",
     [](ADVManagerEx&) { return ADVPlaceButton::currentPlace == "hall"; }},
    {"ClearObjectAll",
     {"[toucharea add name=a]"},
     "[clearobject all]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return Child(ex.advTouchLayer.get(), "ADVTouchArea_a") == nullptr; }},
    {"EffectMissWins",
     {},
     "[effect attack miss]",
     true,
     "",
     "",
     [](ADVManagerEx& ex) { return Child(ex.parentGuide.get(), "ADVEffect_MISS") != nullptr; }},
    {"EffectCustomWithoutFileNoWait", {}, "[effect custom]", false, "", "", nullptr},
    {"ItemInfoMissingDesc",
     {},
     "[iteminfo add type=memo id=m name=Note]",
     false,
     "",
     "ItemInfo: not found id or name or desc",
     [](ADVManagerEx& ex) { return Icons(ex, false, Tab::Memo) == 1; }},
    {"ItemInfoUnknownType",
     {},
     "[iteminfo add type=thing id=t name=T desc=D]",
     false,
     "",
     "ItemInfo: type is unknown : thing",
     nullptr},
    {"ItemInfoHeldItemInBothWindows",
     {},
     kKey,
     false,
     "",
     "",
     [](ADVManagerEx& ex) {
    // One held item has to appear three times: in the list window's item tab and in the equipment
    // window's equip and craft tabs. Comparing with exactly 1 also catches an icon added twice.
    return Icons(ex, false, Tab::Item) == 1 && Icons(ex, true, Tab::Equip) == 1 && Icons(ex, true, Tab::Craft) == 1;
     }},
    {"ItemInfoDelByVariable",
     {kKey, "[value set name=which data=key]"},
     "[iteminfo del id=which]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return Icons(ex, false, Tab::Item) == 0 && ex.GetItemData("key"); }},
    {"ItemListOnWaits",
     {},
     "[itemlist type=item lock on attack]",
     true,
     "",
     "",
     [](ADVManagerEx& ex) {
    // The window being up is the effect of "on"; the bare word "attack" in the line is what has to
    // enable the attack button.
    return ex.advItemListWindow->gameObject()->activeSelf() && ex.advItemListWindow->IsEnableAttackButton();
     }},
    {"EquipCraftOnWaits",
     {},
     "[equipcraft type=craft on]",
     true,
     "",
     "",
     [](ADVManagerEx& ex) { return ex.advItemEquipWindow->gameObject()->activeSelf(); }},
    {"CraftMissingPart",
     {},
     "[craft add item1=a result=c]",
     false,
     "",
     "Craft: not found item1 or item2 or craftitem",
     [](ADVManagerEx& ex) { return ex.listCraftInfo.size() == 1; }},
    {"ItemListButtonBothHides",
     {"[itemlistbutton on]"},
     "[itemlistbutton on off]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return !ex.buttonItemList->activeSelf(); }},
    {"ChoiceAddTakenEarlier",
     {"[value set name=c1 data=1]"},
     "[choice add id=c1 text=\"Ask\" target=ask]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return ex.listChoiceData.size() == 1 && ex.listChoiceData[0].isChoiced; }},
    {"PickupCharaOnWaits",
     {"[choice add id=c1 text=\"Ask\" target=ask]"},
     "[pickupchara on name=nobody dress=a face=b type=c asktarget=show]",
     true,
     "",
     "",
     [](ADVManagerEx& ex) { return Child(ex.parentSelect.get(), "ADVChoiceWithChara") != nullptr; }},
    {"PickupCharaRestoreWithoutWindow", {}, "[pickupchara restore]", false, "", "", nullptr},
    {"PickupCharaOffClearsChoices",
     {"[choice add id=c1 text=\"Ask\" target=ask]", "[pickupchara on name=nobody asktarget=show]"},
     "[pickupchara off]",
     false,
     "",
     "",
     [](ADVManagerEx& ex) { return ex.listChoiceData.empty() && !ex.advTouchLayer->activeSelf(); }},
    };

// Names the tests after their rows, as in Commands/Dispatcher.Line/HpSet. Without the generator
// they would be numbered, and a row added in the middle would renumber those after it.
INSTANTIATE_TEST_SUITE_P(Commands, Dispatcher, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
