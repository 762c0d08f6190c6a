/*
 * Turns the live widgets of an ADVManagerEx into plain values and later builds equal widgets from
 * them. Of walks the live children of the layers and copies names, labels, rectangles and flags,
 * so the record holds no pointer to a widget. ApplyTo first clears what stands, then builds in a
 * fixed order. Images come before touch areas, because BuildImages empties the touch layer at its
 * end and BuildTouch looks for the new pickup window on the image layer. Tap callbacks cannot be
 * stored as values, so a Report kind is recorded and the callback is made anew from it.
 */
#include "game/investigation/WidgetSnapshot.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTouchArea.h"

namespace investigation {

namespace {

using W = WidgetSnapshot;

// Children whose destruction was requested are left out, so a widget on its way out is neither
// recorded nor found by PickupOn after ApplyTo has cleared a layer. A null parent gives an empty
// list, which lets callers pass an absent layer without a check. Sibling order is kept, and the
// record depends on that.
std::vector<engine::GameObject*> LiveChildren(const engine::GameObject* parent) {
    std::vector<engine::GameObject*> out;
    if (!parent) return out;
    for (engine::RectTransform* c : parent->transform()->children())
        if (!c->gameObject()->IsDestroyRequested()) out.push_back(c->gameObject());
    return out;
}

// Takes the anchored position and sizeDelta, the same four numbers that the Create calls receive
// on the way back. The object must not be null.
W::Rect RectOf(const engine::GameObject* go) {
    const engine::RectTransform* t = go->transform();
    return {t->anchoredPosition.x, t->anchoredPosition.y, t->sizeDelta.x, t->sizeDelta.y};
}

// The callback holds a Ref and tests it at each tap, so a tap that arrives when the manager is
// gone does nothing.
OnClickSelection TapReport(ADVManagerEx& ex) {
    return [self = engine::Ref<ADVManagerEx>(&ex)](const std::string& label) {
        if (auto* s = self.get()) s->OnClickTouchArea(label);
    };
}

void RecordTouch(W& w, const engine::GameObject* layer) {
    // The close button's area is known by its object name alone, so the name is put together here
    // with the same two helpers instead of being written out.
    const std::string close = ADVTouchArea::GetObjectName(ADVPickupImage::GetObjectName("Close"));
    const size_t prefix = std::string_view(ADVTouchArea::NAME_PREFIX).size();
    for (engine::GameObject* go : LiveChildren(layer)) {
        if (auto* area = go->GetComponent<ADVTouchArea>()) {
            // The order of the tests matters: an area without a callback is None even if it bears
            // the close button's name. Whatever else has a callback counts as reporting to the
            // extension.
            const W::Report report = !area->onClickSelection ? W::Report::None
                                     : go->name == close     ? W::Report::PickupClose
                                                             : W::Report::Extension;
            // The prefix is cut because BuildTouch hands the bare name to Create. The cut is
            // capped at the name's length, since substr throws when it starts past the end; a name
            // shorter than the prefix becomes empty.
            w.touch.push_back(
                W::Area{go->name.substr(std::min(prefix, go->name.size())), area->labelName, RectOf(go), report});
        } else if (auto* arrow = go->GetComponent<ADVMoveButton>()) {
            w.touch.push_back(W::Arrow{arrow->dir, arrow->labelName, arrow->isEnableLocal});
        }
    }
}

void RecordImages(W& w, const engine::GameObject* layer) {
    for (engine::GameObject* go : LiveChildren(layer)) {
        // Pictures and pickup windows go into one list so that their order among each other
        // survives, and with it the drawing order. A child with neither component is skipped.
        if (auto* picture = go->GetComponent<ADVImageObject>())
            w.images.push_back(
                W::Picture{picture->objName, picture->fileName, picture->labelName, RectOf(go), picture->isImageSet});
        else if (auto* pickup = go->GetComponent<ADVPickupImage>())
            w.images.push_back(W::Pickup{pickup->fileName, pickup->labelName, pickup->labelCloseName,
                                         go->transform()->anchoredPosition.x, go->transform()->anchoredPosition.y,
                                         pickup->isImageSet});
    }
}

// Panels are taken as found, but an HP bar counts only if it is the one the manager refers to.
// BuildPopup points advHpBar at the bar it makes, so a second recorded bar would take that place.
void RecordPopup(W& w, const ADVManagerEx& ex) {
    for (engine::GameObject* go : LiveChildren(ex.parentPopup.get())) {
        if (auto* panel = go->GetComponent<ADVModePanel>())
            w.popup.push_back(W::Panel{panel->type});
        else if (auto* bar = go->GetComponent<ADVHpBar>(); bar && bar == ex.advHpBar.get())
            w.popup.push_back(
                W::HpBar{go->activeSelf(), bar->blinkType == ADVHpBar::BlinkType::Blink, bar->nextDamage});
    }
}

// The pickup window found on the image layer, for its close button's area.
ADVPickupImage* PickupOn(const engine::GameObject* layer) {
    for (engine::GameObject* go : LiveChildren(layer))
        if (auto* pickup = go->GetComponent<ADVPickupImage>()) return pickup;
    return nullptr;
}

// What the widgets' own start would add is made from the record instead.
void BuildImages(const W& w, ADVManagerEx& ex) {
    for (const auto& entry : w.images) {
        if (const auto* p = std::get_if<W::Picture>(&entry)) {
            // The picture gets its callback here, but its tap area comes from the touch record.
            // With isImageSet carried over, a picture whose area had been made counts as done and
            // does not add a second one.
            ADVImageObject* made = ADVImageObject::Create(ex.ImageLayer(), ex.TouchLayer(), p->rect.x, p->rect.y,
                                                          p->rect.width, p->rect.height, p->file, p->name, p->label,
                                                          TapReport(ex));
            if (made) made->isImageSet = p->areaMade;
        } else if (const auto* k = std::get_if<W::Pickup>(&entry)) {
            ADVPickupImage* made = ADVPickupImage::Create(ex.ImageLayer(), ex.TouchLayer(), k->x, k->y, k->file,
                                                          k->label, k->labelClose, TapReport(ex));
            if (made) made->isImageSet = k->areasMade;
        }
    }
    // The pickup window's back area made on creation is among the recorded ones.
    DestroyChildren(ex.TouchLayer(), [](const std::string&) { return true; });
}

void BuildTouch(const W& w, ADVManagerEx& ex) {
    // Held as a Ref shared by the close callbacks, so a tap after the window is gone is dropped.
    // It is empty when no pickup window was recorded.
    engine::Ref<ADVPickupImage> pickup(PickupOn(ex.ImageLayer()));
    for (const auto& entry : w.touch) {
        if (const auto* a = std::get_if<W::Area>(&entry)) {
            // Stays empty for Report::None, so a later Of reads the area as None again.
            OnClickSelection report;
            if (a->report == W::Report::Extension) report = TapReport(ex);
            if (a->report == W::Report::PickupClose)
                report = [pickup](const std::string& label) {
                    if (auto* p = pickup.get()) p->OnClickClose(label);
                };
            ADVTouchArea::Create(ex.TouchLayer(), a->rect.x, a->rect.y, a->rect.width, a->rect.height, a->name,
                                 a->label, std::move(report));
        } else if (const auto* r = std::get_if<W::Arrow>(&entry)) {
            if (ADVMoveButton* arrow = ADVMoveButton::Create(ex.TouchLayer(), r->dir, r->label, TapReport(ex))) {
                // Create does not take the shown state, so it is set afterwards and the picture is
                // refreshed to match it.
                arrow->isEnableLocal = r->shown;
                arrow->UpdateImage();
            }
        }
    }
    // Runs once the loop is over, when the arrows it links are all on the layer.
    LinkArrows(ex.TouchLayer());
}

void BuildPlaces(const W& w, ADVManagerEx& ex) {
    ADVMoveSelect* control = ex.advMoveSelect.get();
    if (!control) return;
    // The two lists run in parallel: entry n of names and entry n of labels describe the same
    // place.
    std::vector<std::string> names, labels;
    for (const W::Place& p : w.places) {
        names.push_back(p.name);
        labels.push_back(p.label);
    }
    control->Initialize(names, labels, [self = engine::Ref<ADVManagerEx>(&ex)](const std::string& label) {
        if (auto* s = self.get()) s->OnClickMoveButton(label);
    });
    // The list stands closed, as after a place was chosen.
    if (ADVSelectPlace* list = control->advSelectPlace.get()) {
        // Coroutines are stopped before the panel is hidden and moved, so that none of them goes
        // on changing the list afterwards. The base goes to x 0 and keeps its height.
        list->StopAllCoroutines();
        if (list->panelBG) list->panelBG->SetActive(false);
        if (engine::RectTransform* base = list->rectTransformBase.get())
            SetLocal(base->gameObject(), {0, base->anchoredPosition.y});
    }
    ex.ShowMoveSelectButton(w.placesShown);
}

void BuildPopup(const W& w, ADVManagerEx& ex) {
    for (const auto& entry : w.popup) {
        if (const auto* p = std::get_if<W::Panel>(&entry)) {
            ADVModePanel::Create(ex.parentPopup.get(), p->type, false);
        } else if (const auto* h = std::get_if<W::HpBar>(&entry)) {
            ex.advHpBar = ADVHpBar::Create(ex.parentPopup.get());
            if (ADVHpBar* bar = ex.advHpBar.get()) {
                // Damage, blink and visibility are put back first, and the manager then refreshes
                // the bar with them in place. The record holds no hit points, so those must be
                // right in the manager already.
                bar->SetDamage(h->nextDamage);
                bar->SetBlink(h->blink);
                bar->Show(h->shown);
                ex.UpdateHpBar();
            }
        }
    }
}

void BuildGuide(const W& w, ADVManagerEx& ex) {
    if (!w.guide) return;
    // A guide recorded without an unmask image has the default rectangle, position 0, 0 and size
    // -1, -1, and those numbers are passed on as they are.
    const W::Rect& r = w.guide->rect;
    ex.tutorialGuide = TutorialGuide::Create(ex.parentGuide.get(), w.guide->mode, r.x, r.y, r.width, r.height,
                                             [self = engine::Ref<ADVManagerEx>(&ex)](TutorialGuide::Mode m) {
        if (auto* s = self.get()) s->OnClickTutorialPanel(static_cast<int>(m));
    });
}

}  // namespace

WidgetSnapshot WidgetSnapshot::Of(const ADVManagerEx& ex) {
    W w;
    RecordTouch(w, ex.advTouchLayer.get());
    RecordImages(w, ex.advImageLayer.get());
    // Without a move control, placesShown stays false and places stays empty. A missing list or
    // content object leads to LiveChildren(nullptr), which also gives no places.
    if (const ADVMoveSelect* control = ex.advMoveSelect.get()) {
        w.placesShown = control->IsVisible();
        const ADVSelectPlace* list = control->advSelectPlace.get();
        for (engine::GameObject* go : LiveChildren(list ? list->parentContent.get() : nullptr))
            if (auto* b = go->GetComponent<ADVPlaceButton>())
                w.places.push_back({b->textButton ? b->textButton->text : "", b->label});
    }
    w.itemListButton = ex.buttonItemList && ex.buttonItemList->activeSelf();
    w.equipButton = ex.buttonItemEquip && ex.buttonItemEquip->activeSelf();
    RecordPopup(w, ex);
    // A guide already asked to go is treated as closed, otherwise a restore would open it again.
    if (const TutorialGuide* guide = ex.tutorialGuide.get(); guide && !guide->gameObject()->IsDestroyRequested())
        w.guide = Guide{guide->mode, guide->imageUnmask ? RectOf(guide->imageUnmask->gameObject()) : Rect{}};
    return w;
}

void WidgetSnapshot::ApplyTo(ADVManagerEx& ex) const {
    // Whatever stood or was under way: pictures, areas, arrows, choices,
    // pop-ups, effects, panels, the bar, guides and the item windows.
    auto all = [](const std::string&) { return true; };
    for (engine::GameObject* layer : {ex.advImageLayer.get(), ex.advTouchLayer.get(), ex.parentSelect.get(),
                                      ex.parentPopup.get(), ex.parentGuide.get()})
        DestroyChildren(layer, all);
    // The two references are cleared with their objects. BuildPopup and BuildGuide set them again
    // only if the record has a bar or a guide, so without one they stay null.
    ex.advHpBar = nullptr;
    ex.tutorialGuide = nullptr;
    for (ADVItemListWindow* window : {ex.advItemListWindow.get(), ex.advItemEquipWindow.get()})
        if (window) window->Hide();
    ex.IsRunning = false;
    ex.SetEnableTouchLayer(false);

    BuildImages(*this, ex);
    BuildTouch(*this, ex);
    BuildPlaces(*this, ex);
    ex.ShowItemListButton(itemListButton);
    ex.ShowItemEquipButton(equipButton);
    BuildPopup(*this, ex);
    BuildGuide(*this, ex);
}

}  // namespace investigation
