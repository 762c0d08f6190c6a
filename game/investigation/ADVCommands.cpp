// The investigation command set: one handler per command name, picked by
// ParseCommand. A handler returns whether the host must wait.
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVEffect.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTouchArea.h"
#include "game/investigation/PopupItemGet.h"
#include "game/investigation/TutorialGuide.h"
#include "game/story/ADVManager.h"

using engine::Log;
using Dic = ADVManagerEx::Dic;
using Tab = investigation::ItemTab;

namespace {

// Tests presence alone, so a bare word and key=value both count: "del=0" still selects the del
// branch of a handler.
bool Has(const Dic& d, const char* key) { return d.count(key) != 0; }
// A text as written; "" when absent or a bare word.
std::string Text(const Dic& d, const char* key) { return ADVManagerEx::GetData(d, key, "").value_or(""); }
// A text with a value (a bare word has none).
bool HasValue(const Dic& d, const char* key) { return ADVManagerEx::GetData(d, key, std::nullopt).has_value(); }
float F(const Dic& d, const char* key, float def) { return ADVManagerEx::GetValue(d, key, def); }

// The dictionary as "{key=value, word}" for the error lines.
std::string Render(const Dic& d) {
    std::string out = "{";
    for (const auto& [k, v] : d) {
        // A size above 1 means something already follows the opening brace, so the first entry
        // gets no comma.
        if (out.size() > 1) out += ", ";
        out += v ? k + "=" + *v : k;
    }
    return out + "}";
}

// Starts with one empty entry, so an empty text gives one empty string rather than an empty list.
// Two separators in a row likewise give an empty entry between them, which keeps later entries at
// their positions.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == ADVManagerEx::SEPARATOR)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Builds the tap callback shared by touch areas, images, pickup images and move buttons. It holds
// a Ref and resolves it at tap time, so a tap that arrives when the manager no longer resolves is
// dropped.
investigation::OnClickSelection TapReport(ADVManagerEx& ex) {
    return [self = engine::Ref<ADVManagerEx>(&ex)](const std::string& label) {
        if (auto* s = self.get()) s->OnClickTouchArea(label);
    };
}

// Creates the bar on first use and keeps it in the manager, so the hpbar and mode commands work on
// the same one. Callers must test the result, because ADVHpBar::Create returns null when its
// widget or component is absent.
ADVHpBar* EnsureHpBar(ADVManagerEx& ex) {
    if (!ex.advHpBar) ex.advHpBar = ADVHpBar::Create(ex.parentPopup.get());
    return ex.advHpBar.get();
}

// Sets IsRunning itself as well as returning true. Mode calls it directly, and the table entry for
// mode ignores the handler's result, so without the assignment a search would not wait.
bool SelectWait(ADVManagerEx& ex, const Dic& d) {
    ex.SetEnableTouchLayer(true);
    ex.IsRunning = true;
    // The entries were queued by earlier choice commands. With none queued, the player is left
    // with the touch layer alone.
    if (!ex.listChoiceData.empty()) ex.ShowChoice();
    if (HasValue(d, "msg") && ex.advManager) ex.advManager->SetMainText(Text(d, "msg"));
    return true;
}

// del is tested before add, so a line with both only deletes. A del without a name passes nullopt
// instead of an empty name, which keeps "no name given" distinct for Delete.
bool TouchArea(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "del")) {
        ADVTouchArea::Delete(ex.TouchLayer(), ADVManagerEx::GetData(d, "name", std::nullopt));
    } else if (Has(d, "add")) {
        ADVTouchArea::Create(ex.TouchLayer(), F(d, "x", 0), F(d, "y", 0), F(d, "width", -1), F(d, "height", -1),
                             Text(d, "name"), Text(d, "target"), TapReport(ex));
    } else {
        Log::Error("TouchArea error no subcommand :" + Render(d));
    }
    return false;
}

bool ImageObject(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "del")) {
        ADVImageObject::Delete(ex.ImageLayer(), ex.TouchLayer(), ADVManagerEx::GetData(d, "name", std::nullopt));
    } else if (Has(d, "add")) {
        ADVImageObject::Create(ex.ImageLayer(), ex.TouchLayer(), F(d, "x", 0), F(d, "y", 0), F(d, "width", -1),
                               F(d, "height", -1), Text(d, "filename"), Text(d, "name"), Text(d, "target"),
                               TapReport(ex));
    } else {
        Log::Error("ImageObject error no subcommand :" + Render(d));
    }
    return false;
}

bool PickupImage(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "del"))
        ADVPickupImage::Delete(ex.ImageLayer(), ex.TouchLayer());
    else if (Has(d, "add"))
        ADVPickupImage::Create(ex.ImageLayer(), ex.TouchLayer(), F(d, "x", 0), F(d, "y", 0), Text(d, "filename"),
                               Text(d, "target"), Text(d, "target_close"), TapReport(ex));
    else
        Log::Error("PickupImageObject error no subcommand :" + Render(d));
    return false;
}

bool SetValue(ADVManagerEx& ex, const Dic& d) {
    if (!Has(d, "set")) return false;
    const auto name = ADVManagerEx::GetData(d, "name", "");
    if (name) ex.SetValue(*name, ADVManagerEx::GetData(d, "data", ""));
    return false;
}

// Evaluates the formula and, when it holds, leaves a target label with the manager; it does not
// move the scenario itself, and the command never waits.
bool IfJump(ADVManagerEx& ex, const Dic& d) {
    if (ex.IsCompare(Text(d, "formula"))) ex.SetLabelJump(Text(d, "target"));
    return false;
}

// Off removes the guide and returns false, which the table stores in IsRunning and so ends the
// wait. Otherwise the wait lasts beyond this call, and the panel reports back through
// OnClickTutorialPanel.
bool Guide(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "off")) {
        ex.RemoveTutorialGuide();
        return false;
    }
    const auto mode = Has(d, "waitonly") ? TutorialGuide::Mode::GuidOnly
                                         : TutorialGuide::Mode::GuideWithUnmaskTouchArea;
    ex.tutorialGuide = TutorialGuide::Create(ex.parentGuide.get(), mode, F(d, "x", 0), F(d, "y", 0), F(d, "width", -1),
                                             F(d, "height", -1), [self = engine::Ref<ADVManagerEx>(&ex)](auto m) {
                                                 if (auto* s = self.get()) s->OnClickTutorialPanel(static_cast<int>(m));
                                             });
    return true;
}

bool Item(ADVManagerEx& ex, const Dic& d) {
    if (!Has(d, "get") || !HasValue(d, "id")) return false;
    const std::string id = Text(d, "id");
    const VELQMainSystem::StoryItemData* item = ex.GetItemData(id);
    if (!item) {
        Log::Error("Item: invalid itemId = " + id);
        return false;
    }
    // The item record is copied into the callback, so the callback does not depend on the pointer
    // from GetItemData still being valid when it runs.
    PopupItemGet::Popup(ex.parentPopup.get(), item->name, item->image,
                        [self = engine::Ref<ADVManagerEx>(&ex), record = *item] {
        if (auto* s = self.get()) {
            // The item goes into the windows before IsRunning is cleared, so it is in place by the
            // time the host may carry on.
            s->AddItemToUI(record);
            s->IsRunning = false;
        }
    });
    return true;
}

// The table ignores this handler's result. Only the opening of a search waits, and it does so
// through SelectWait; debug, reasoning and both end forms leave IsRunning false.
bool Mode(ADVManagerEx& ex, const Dic& d) {
    using P = ADVModePanel::Type;
    if (Has(d, "debug")) {
        ADVTouchArea::UpdateObject(ex.TouchLayer());
        ADVImageObject::UpdateObject(ex.ImageLayer());
    } else if (Has(d, "search")) {
        if (Has(d, "end")) {
            ADVModePanel::DeletePanel(ex.parentPopup.get(), P::Search);
            // After a search the item list button stays available and only the equip button goes
            // away.
            ex.ShowItemListButton(true);
            ex.ShowItemEquipButton(false);
            return false;
        }
        ADVModePanel::Create(ex.parentPopup.get(), P::Search);
        if (ex.advManager) ex.advManager->ShowMessageWindow(false);
        SelectWait(ex, d);
        ex.ShowItemListButton(true);
        ex.ShowItemEquipButton(true);
        return true;
    } else if (Has(d, "reasoning")) {
        if (Has(d, "end")) {
            ADVModePanel::DeletePanel(ex.parentPopup.get(), P::Detective);
            // The bar is hidden, not deleted, so the next reasoning mode or hpbar command finds it
            // again through EnsureHpBar.
            if (ex.advHpBar) ex.advHpBar->Hide();
        } else {
            ADVModePanel::Create(ex.parentPopup.get(), P::Detective);
            if (ADVHpBar* bar = EnsureHpBar(ex)) bar->Show(true);
            ex.ShowItemListButton(true);
        }
    }
    return false;
}

// There is no add word here: a line without del creates a button as long as dir has a value. A del
// without dir passes nullopt instead of a direction.
bool MoveButton(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "del")) {
        ADVMoveButton::Delete(ex.TouchLayer(), ADVManagerEx::GetData(d, "dir", std::nullopt));
    } else if (!HasValue(d, "dir")) {
        Log::Error("MoveButton: no dir " + Render(d));
    } else {
        ADVMoveButton::Create(ex.TouchLayer(), ADVMoveButton::GetDir(Text(d, "dir")), Text(d, "target"), TapReport(ex));
    }
    return false;
}

bool HpBar(ADVManagerEx& ex, const Dic& d) {
    ADVHpBar* bar = EnsureHpBar(ex);
    if (!bar) return false;
    // blink must be tested before on and off because it shares the word off: "blink off" stops the
    // blinking, while "off" alone hides the bar.
    if (Has(d, "blink")) {
        // The preview amount changes only when damage is given, so a later blink without it keeps
        // the earlier amount.
        if (Has(d, "damage")) bar->SetNextDamage(ex.GetParamValue(d, "damage", 0));
        bar->SetBlink(!Has(d, "off"));
    } else if (Has(d, "on")) {
        bar->Show(true);
    } else if (Has(d, "off")) {
        bar->Hide();
    }
    return false;
}

bool Hp(ADVManagerEx& ex, const Dic& d) {
    // set counts only together with value; a line with set but no value falls through to the
    // damage test.
    if (Has(d, "set") && Has(d, "value")) {
        ex.hp = ex.GetParamValue(d, "value", 0);
        ex.UpdateHpBar();
    } else if (Has(d, "damage")) {
        // Damage stops at zero: with hp 30 and damage 50 the difference is -20, and max turns it
        // into 0. The set branch above stores its value without this limit.
        ex.hp = std::max(0, ex.hp - ex.GetParamValue(d, "damage", 0));
        ex.UpdateHpBar();
    }
    Log::Info("hp = " + std::to_string(ex.hp));
    return false;
}

// off is tested before on, and both before set, so a line that mixes them obeys the first in that
// order. Setting the list does not show the button.
bool MoveSelect(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "off")) {
        ex.ShowMoveSelectButton(false);
    } else if (Has(d, "on")) {
        ex.ShowMoveSelectButton(true);
    } else if (!Has(d, "set")) {
        Log::Error("MoveSelect: no subcommand (on or off)");
    } else {
        // Both lists are needed to rebuild the places. When one is absent the existing places stay
        // as they are, and current below can still be applied on its own.
        if (HasValue(d, "namelist") && HasValue(d, "labellist") && ex.advMoveSelect)
            ex.advMoveSelect->Initialize(Split(Text(d, "namelist")), Split(Text(d, "labellist")),
                                         [self = engine::Ref<ADVManagerEx>(&ex)](const std::string& label) {
                if (auto* s = self.get()) s->OnClickMoveButton(label);
            });
        if (Has(d, "current")) ADVPlaceButton::SetCurrentPlace(Text(d, "current"));
    }
    return false;
}

bool ClearObject(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "all")) ex.ClearAllObject();
    return false;
}

// The order of the tests decides the picture: custom counts only with a filename, and without one
// the line may still match miss or attack. For those two, file stays empty because ADVEffect takes
// the picture from its own table.
bool Effect(ADVManagerEx& ex, const Dic& d) {
    using T = ADVEffect::Type;
    T type;
    std::string file;
    if (Has(d, "custom") && HasValue(d, "filename")) {
        type = T::CUSTOM;
        file = Text(d, "filename");
    } else if (Has(d, "miss")) {
        type = T::MISS;
    } else if (Has(d, "attack")) {
        type = T::ATTACK;
    } else {
        return false;
    }
    // The wait ends when the effect's fade ends, since that is when ADVEffect runs this callback.
    ADVEffect::Create(ex.parentGuide.get(), type, file, [self = engine::Ref<ADVManagerEx>(&ex)] {
        if (auto* s = self.get()) s->IsRunning = false;
    });
    return true;
}

bool ItemInfo(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "add")) {
        const std::string type = Text(d, "type"), id = Text(d, "id"), name = Text(d, "name"), desc = Text(d, "desc");
        const std::string icon = Text(d, "icon"), image = Text(d, "image");
        if (id.empty() || name.empty() || desc.empty()) Log::Error("ItemInfo: not found id or name or desc");
        // Runs add on whichever of the two item windows exists, so memos and character cards reach
        // both, and a window that has not been made is skipped.
        auto each = [&ex](auto add) {
            for (ADVItemListWindow* w : {ex.advItemListWindow.get(), ex.advItemEquipWindow.get()})
                if (w) add(w);
        };
        if (type == "memo") {
            VELQMainSystem::StoryItemMemo memo{id, name, desc, icon};
            each([&](ADVItemListWindow* w) { w->AddData(memo); });
        } else if (type == "item") {
            VELQMainSystem::StoryItemData item{id, name, desc, icon, image, Text(d, "special") == "1"};
            // Each item is recorded here whether or not the player has it; only have=1 also puts
            // it into the windows. One without have=1 is just known to the manager until another
            // command hands it over.
            ex.listItemData.push_back(item);
            if (Text(d, "have") == "1") ex.AddItemToUI(item);
        } else if (type == "chara") {
            VELQMainSystem::StoryItemCharacter card{id, name, desc, icon, image, Text(d, "image_unknown")};
            each([&](ADVItemListWindow* w) { w->AddData(card); });
        } else {
            Log::Error("ItemInfo: type is unknown : " + type);
        }
    }
    // This is not an else of add, so one line may both add and delete, with the deletion last.
    if (Has(d, "del")) ex.DeleteItemFromUI(ex.GetDataEx(d, "id", "").value_or(""));
    return false;
}

// Returns the tab of the first matching word, or fallback when none matches. With the equip and
// craft table, "craft" gives Craft, while a line without a type gives Equip.
Tab TabOf(const std::string& word, std::initializer_list<std::pair<const char*, Tab>> table, Tab fallback) {
    for (const auto& [w, t] : table)
        if (word == w) return t;
    return fallback;
}

bool ItemList(ADVManagerEx& ex, const Dic& d) {
    const Tab tab =
        TabOf(Text(d, "type"), {{"memo", Tab::Memo}, {"item", Tab::Item}, {"chara", Tab::Character}}, Tab::Memo);
    // Runs before on and off are looked at, so the tab and its lock can be changed without opening
    // the window. A line without type selects Memo, even when it only says off.
    ex.SetItemListWindowSelectTab(tab, Has(d, "lock"));
    if (Has(d, "on")) {
        const bool attack = Has(d, "attack");
        ex.ShowItemListWindow(
            attack, attack,
            [self = engine::Ref<ADVManagerEx>(&ex), attack](const std::string& id) {
            ADVManagerEx* s = self.get();
            if (!s) return;
            // The chosen id is stored before IsRunning is cleared, so the host finds it when it
            // carries on. Outside attack mode the id is ignored and the selection merely ends the
            // wait.
            if (attack) s->SetSelectAttackItemId(id);
            s->IsRunning = false;
            },
            true);
        return true;
    }
    if (Has(d, "off") && ex.advItemListWindow) ex.advItemListWindow->Hide();
    return false;
}

bool EquipCraft(ADVManagerEx& ex, const Dic& d) {
    ADVItemListWindow* w = ex.advItemEquipWindow.get();
    const Tab tab = TabOf(Text(d, "type"), {{"equip", Tab::Equip}, {"craft", Tab::Craft}}, Tab::Equip);
    if (w) w->SelectTab(tab, Has(d, "lock"));
    if (Has(d, "on")) {
        if (w) {
            // Passed on before Show, so the window already knows the equipped item when it opens.
            w->NotifyCurrentEquipItemId(ex.GetEquipItemId().value_or(""));
            w->Show(
                true, false, false,
                [self = engine::Ref<ADVManagerEx>(&ex)](const std::string&) {
                if (auto* s = self.get()) s->IsRunning = false;
                },
                true);
        }
        return true;
    }
    if (Has(d, "off") && w) w->Hide();
    return false;
}

// Records the recipe and nothing more: two ingredients, the result and a target. No window is
// touched and the command does not wait.
bool Craft(ADVManagerEx& ex, const Dic& d) {
    if (!Has(d, "add")) return false;
    const std::string a = Text(d, "item1"), b = Text(d, "item2"), result = Text(d, "result");
    if (a.empty() || b.empty() || result.empty()) Log::Error("Craft: not found item1 or item2 or craftitem");
    ex.listCraftInfo.emplace_back(a, b, result, Text(d, "target"));
    return false;
}

// The two tests are independent: a line with neither word changes nothing, and one with both ends
// up hidden because off is applied last. The result is always false, so these commands never wait.
bool ShowButton(const Dic& d, const std::function<void(bool)>& show) {
    if (Has(d, "on")) show(true);
    if (Has(d, "off")) show(false);
    return false;
}

// Queues an entry without showing it; a later selectwait, search mode or pickupchara displays the
// list, so the choice lines must come before that command.
bool Choice(ADVManagerEx& ex, const Dic& d) {
    if (!Has(d, "add")) return false;
    const std::string id = Text(d, "id");
    // The flag is looked up in the stored values under the choice's own id: if the value kept for
    // "c1" is "1", the choice with id c1 is created with the flag true.
    ex.listChoiceData.emplace_back(id, Text(d, "text"), Text(d, "target"), ex.GetDicValue(id) == "1",
                                   ADVManagerEx::ChoiceData::Type::Choice);
    return false;
}

// restore is tested first and its result becomes the wait flag, so the scenario goes on when
// RestoreWindow reports false. on passes the queued choices and waits for the answer in
// OnClickChoiceButton.
bool PickupChara(ADVManagerEx& ex, const Dic& d) {
    if (Has(d, "restore")) return ADVChoiceWithChara::RestoreWindow(ex.parentSelect.get());
    if (Has(d, "on")) {
        ADVChoiceWithChara::ShowChoice(&ex, ex.listChoiceData, ex.parentSelect.get(), Text(d, "name"), Text(d, "dress"),
                                       Text(d, "face"), Text(d, "type"), Text(d, "asktarget"),
                                       [self = engine::Ref<ADVManagerEx>(&ex)](auto data) {
            if (auto* s = self.get()) s->OnClickChoiceButton(std::move(data));
        });
        return true;
    }
    if (Has(d, "off")) ADVChoiceWithChara::DeleteWindow(ex.parentSelect.get());
    return false;
}

struct Handler {
    // A false result need not mean "go on": it is stored only if setsRunning is true, and
    // otherwise IsRunning stays as the handler left it.
    std::function<bool(ADVManagerEx&, const Dic&)> run;
    bool setsRunning;  // IsRunning := the handler's result
};

// Built once, on the first call, and shared afterwards, so an iterator from find can be compared
// with end() from another call. A new handler that waits needs setsRunning true, or must set
// IsRunning itself as SelectWait does.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> table = {
        {"selectwait", {SelectWait, true}},
        {"toucharea", {TouchArea, false}},
        {"image", {ImageObject, false}},
        {"pickupimage", {PickupImage, false}},
        {"value", {SetValue, false}},
        {"if", {IfJump, false}},
        {"guide", {Guide, true}},
        {"item", {Item, true}},
        {"mode", {Mode, false}},
        {"movebutton", {MoveButton, false}},
        {"hpbar", {HpBar, false}},
        {"hp", {Hp, false}},
        {"moveselect", {MoveSelect, false}},
        {"clearobject", {ClearObject, false}},
        {"effect", {Effect, true}},
        {"iteminfo", {ItemInfo, false}},
        {"itemlist", {ItemList, true}},
        {"equipcraft", {EquipCraft, true}},
        {"craft", {Craft, false}},
        {"itemlistbutton",
         {[](ADVManagerEx& ex, const Dic& d) { return ShowButton(d, [&](bool s) { ex.ShowItemListButton(s); }); },
          false}},
        {"equipbutton",
         {[](ADVManagerEx& ex, const Dic& d) { return ShowButton(d, [&](bool s) { ex.ShowItemEquipButton(s); }); },
          false}},
        {"choice", {Choice, false}},
        {"pickupchara", {PickupChara, true}},
    };
    return table;
}

}  // namespace

// Returns whether the host must wait. Plain text lines and unknown command names return false, the
// unknown ones without an error line.
bool ADVManagerEx::ParseCommand(const std::string& line) {
    Begin();
    // Reset before the handler runs, because handlers whose result is ignored leave this value as
    // the answer.
    IsRunning = false;
    // Cleared for each line, so a jump label left by an earlier command is not taken for this
    // one's.
    labelJump_.clear();
    if (!ScenarioParser::IsCommandFomatLine(line)) {
        Log::Info("ParseCommand NO COMMAND :" + line);
        return false;
    }
    Log::Info("ParseCommand :" + line);
    const Dic dic = ScenarioParser::GetParseCommand(line);
    auto it = Handlers().find(ScenarioParser::GetCommandName(dic));
    if (it == Handlers().end()) return IsRunning;
    const bool wait = it->second.run(*this, dic);
    // Overwrites what was written during the call, so a callback that clears IsRunning has to run
    // after its handler has returned.
    if (it->second.setsRunning) IsRunning = wait;
    return IsRunning;
}

bool ADVManagerEx::IsCommandName(const std::string& name) { return Handlers().count(name) != 0; }
