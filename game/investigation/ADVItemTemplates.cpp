// Templates of the item icon and the choice widgets, and the two item
// windows of the story scene. Stand-in looks: dark panels, white text.
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/SystemTextManager.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/ADVPaths.h"
#include "game/investigation/ADVTemplates.h"
#include "game/investigation/ADVWidgets.h"

namespace investigation {
namespace {

namespace ui = engine::ui;
namespace paths = adv_paths;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using Tab = ItemTab;

// The fourth value is alpha: at 0.94 the panel lets a trace of the scene through, while cells,
// marks and buttons are opaque.
const Color kPanel{0.08f, 0.09f, 0.13f, 0.94f};
const Color kCell{0.2f, 0.23f, 0.32f, 1};
const Color kMark{0.98f, 0.8f, 0.3f, 1};
const Color kButton{0.32f, 0.42f, 0.66f, 1};

// Offsets count from the parent's centre with y growing upwards, so a button at y -250 lies below
// slots at y 90.
ui::Place Centre(engine::Vector2 at, engine::Vector2 size) { return {ui::Anchor::Center, at, size}; }
ui::TextSpec Caption(int size) {
    return {.size = size, .color = Color::white(), .align = engine::TextAnchor::MiddleCenter};
}
// The label child must carry the name paths::kLabel, because the wiring further down finds button
// captions under that name.
ui::Node Button(const char* name, engine::Vector2 at, engine::Vector2 size, int textSize = 32) {
    return {.name = name,
            .place = Centre(at, size),
            .image = ui::ImageSpec{.color = kButton},
            .parts = {ui::ButtonPart{}},
            .children = {{.name = paths::kLabel, .place = {ui::Anchor::Fill}, .text = Caption(textSize)}}};
}

// Connects a button to a member function. The arguments are copied into the listener, and the
// component is held by Ref, so a press after the component is gone does nothing. A null object or
// one without a Button is skipped, which lets WirePage call this for parts that only some pages
// have.
template <class C, class... A>
void Bind(GameObject* at, C* component, void (C::*handler)(A...), A... args) {
    auto* button = at ? at->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.AddListener([ref = engine::Ref<C>(component), handler, args...] {
        if (C* c = ref.get()) (c->*handler)(args...);
    });
}

// The cell itself is the button. Picture and selection frame have raycast off, so a tap on them
// lands on the cell, and the frame starts hidden until ShowSelectRect turns it on.
GameObject* Icon(RectTransform* parent) {
    GameObject* go =
        ui::Build({.name = ADVItemListIcon::kTemplate,
                   .place = Centre({0, 0}, {150, 150}),
                   .image = ui::ImageSpec{.color = kCell},
                   .parts = {ui::ButtonPart{}, ui::LayoutElementPart{150, 150}},
                   .children = {{.name = paths::kIconPicture,
                                 .place = Centre({0, 0}, {124, 124}),
                                 .image = ui::ImageSpec{.color = Color::white(), .raycast = false}},
                                {.name = paths::kIconSelect,
                                 .place = {ui::Anchor::Fill, {0, 0}, {8, 8}},
                                 .image = ui::ImageSpec{.color = {kMark.r, kMark.g, kMark.b, 0.45f}, .raycast = false},
                                 .active = false}}},
                  parent);
    auto* icon = go->AddComponent<ADVItemListIcon>();
    // Both children are used without a null check because Build has just created them under these
    // same names. Renaming one there means changing the lookup here.
    icon->spriteIcon = investigation::AddPicture(go->transform()->Find(paths::kIconPicture)->gameObject());
    icon->imageSelectRect = go->transform()->Find(paths::kIconSelect)->gameObject();
    Bind(go, icon, &ADVItemListIcon::OnClick);
    return go;
}

GameObject* ChoiceButton(RectTransform* parent) {
    GameObject* go = ui::Build({.name = ADVChoiceButton::kTemplate,
                                .place = Centre({0, 0}, {860, 100}),
                                .image = ui::ImageSpec{.color = {0.97f, 0.95f, 0.9f, 0.95f}},
                                .parts = {ui::ButtonPart{}},
                                .children = {{.name = paths::kLabel,
                                              .place = {ui::Anchor::Fill},
                                              .text = ui::TextSpec{.size = 36,
                                                                   .color = {0.16f, 0.15f, 0.2f, 1},
                                                                   .align = engine::TextAnchor::MiddleCenter}},
                                             {.name = paths::kChoiceMark,
                                              .place = {ui::Anchor::Left, {30, 0}, {36, 36}},
                                              .image = ui::ImageSpec{.color = kMark, .raycast = false},
                                              .active = false}}},
                               parent);
    // The component is added after Build because its fields point at the finished children. The
    // mark was built inactive, so a new choice shows without it.
    auto* button = go->AddComponent<ADVChoiceButton>();
    button->textChoice = go->transform()->Find(paths::kLabel)->gameObject()->GetComponent<engine::Text>();
    button->imageChoicedIcon = go->transform()->Find(paths::kChoiceMark)->gameObject();
    Bind(go, button, &ADVChoiceButton::OnClick);
    return go;
}

GameObject* ChoiceList(RectTransform* parent) {
    // A bare area of 900 by 600 with no picture of its own, the same size as the list area inside
    // ChoiceWithChara.
    GameObject* go = ui::Build({.name = ADVChoiceManager::kTemplate, .place = Centre({0, 0}, {900, 600})}, parent);
    go->AddComponent<ADVChoiceManager>();
    return go;
}

// The character stands left of centre on the screen's lower edge (its holder
// is a body's height), the column right, the show-item button below the column.
GameObject* ChoiceWithChara(RectTransform* parent) {
    GameObject* go = ui::Build({.name = ADVChoiceWithChara::kTemplate,
                                .place = {ui::Anchor::Fill},
                                .image = ui::ImageSpec{.color = {0, 0, 0, 0.35f}},
                                .parts = {ui::ModalPart{}},
                                .children = {{.name = paths::kChoiceMask, .place = Centre({-480, -90}, {760, 900})},
                                             {.name = paths::kChoiceList, .place = Centre({420, 60}, {900, 600})},
                                             Button(paths::kChoiceShowItem, {420, -400}, {520, 100})}},
                               parent);
    auto* window = go->AddComponent<ADVChoiceWithChara>();
    GameObject* list = go->transform()->Find(paths::kChoiceList)->gameObject();
    // The list area came out of Build as a plain object, so it gets its manager here directly and
    // not through the ChoiceList template.
    window->advChoiceManager = list->AddComponent<ADVChoiceManager>();
    window->maskObject = go->transform()->Find(paths::kChoiceMask)->gameObject();
    window->buttonShowItem = go->transform()->Find(paths::kChoiceShowItem)->gameObject();
    // The caption is copied once, from what systemTextJson holds at this moment, so the system
    // texts should be loaded before the template is first built. It is the same text as on the
    // item window's present button.
    if (auto* t = window->buttonShowItem->transform()->Find(paths::kLabel))
        SystemTextManager::SetText(t->gameObject()->GetComponent<engine::Text>(),
                                   SystemTextManager::systemTextJson.adv.itemlistButtonShow);
    Bind(window->buttonShowItem.get(), window, &ADVChoiceWithChara::OnClickShowItem);
    return go;
}

// One page: the icon row on the left, the detail panel on the right with
// the parts its kind uses.
ui::Node Slot(const char* name, float x) {
    // One craft slot: a cell that acts as a button, with frame, picture and title. Frame and
    // picture let taps through to the cell. The title is 50 high and centred 130 below the cell's
    // centre, so its top edge at -105 sits 5 under the cell's lower edge at -100.
    return {.name = name,
            .place = Centre({x, 90}, {200, 200}),
            .image = ui::ImageSpec{.color = kCell},
            .parts = {ui::ButtonPart{}},
            .children = {{.name = paths::kSlotFrame,
                          .place = {ui::Anchor::Fill, {0, 0}, {12, 12}},
                          .image = ui::ImageSpec{.color = {kMark.r, kMark.g, kMark.b, 0.5f}, .raycast = false}},
                         {.name = paths::kSlotPicture,
                          .place = Centre({0, 0}, {170, 170}),
                          .image = ui::ImageSpec{.color = Color::white(), .raycast = false}},
                         {.name = paths::kSlotTitle, .place = Centre({0, -130}, {260, 50}), .text = Caption(26)}}};
}

// The index becomes part of the node's name, List0 for the first page, and BuildWindow finds the
// page again by the same number. The kind decides which parts the detail panel gets.
ui::Node Page(int index, Tab kind) {
    std::vector<ui::Node> desc = {
        {.name = "Title", .place = {ui::Anchor::Top, {0, -20}, {560, 60}}, .text = Caption(36)},
        {.name = "Description", .place = {ui::Anchor::Bottom, {0, 130}, {560, 150}}, .text = Caption(26)}};
    // This relies on Description being the last entry so far: back() must be used before the slots
    // and the craft button are pushed behind it.
    if (kind == Tab::Craft) {
        // Between the slot titles and the craft button.
        desc.back().place = {ui::Anchor::Bottom, {0, 112}, {560, 86}};
        // The slots are 200 wide and centred at -140 and 140, so their inner edges at -40 and 40
        // leave a gap of 80.
        desc.push_back(Slot("Left", -140));
        desc.push_back(Slot("Right", 140));
        desc.push_back(Button("Craft", {0, -250}, {300, 80}));
    } else {
        // The large picture is for the pages without slots; on the craft page the two slots take
        // that space.
        desc.push_back({.name = "Picture",
                        .place = Centre({0, 70}, {260, 260}),
                        .image = ui::ImageSpec{.color = Color::white(), .raycast = false}});
        // Only the Equip page gets this button. WirePage looks for it on all pages and leaves the
        // fields empty where it is absent.
        if (kind == Tab::Equip) desc.push_back(Button("Equip", {0, -250}, {300, 80}));
    }
    // All pages of a window share this place, one on top of the other, so only one may show its
    // lists at a time; the window's tab functions see to that.
    return {.name = "List" + std::to_string(index),
            .place = {ui::Anchor::Fill, {0, -50}, {-40, -200}},
            .children = {{.name = paths::kListIcons,
                          .place = {ui::Anchor::Left, {20, 0}, {780, 620}},
                          .image = ui::ImageSpec{.color = {0, 0, 0, 0.25f}},
                          .parts = {ui::LayoutPart{.vertical = false,
                                                   .padding = 16,
                                                   .spacing = 16,
                                                   .expandWidth = false,
                                                   .expandHeight = false,
                                                   .controlWidth = false,
                                                   .controlHeight = false}}},
                         {.name = paths::kDesc,
                          .place = {ui::Anchor::Right, {-20, 0}, {600, 620}},
                          .image = ui::ImageSpec{.color = {0, 0, 0, 0.25f}},
                          .children = std::move(desc)}}};
}

// Describes the whole window as a node tree without creating anything; BuildWindow turns it into
// objects. Tab and page of the same index belong together, and tabs must be the same list in both
// places.
ui::Node Window(const char* name, const std::vector<Tab>& tabs, bool present) {
    std::vector<ui::Node> panel = {
        {.name = "Title", .place = {ui::Anchor::Top, {0, -20}, {800, 70}}, .text = Caption(44)},
        Button("Close", {680, 370}, {90, 90}, 44)};
    // back() is the close button just added and its first child the label. Button has given that
    // label a text spec, so the optional can be dereferenced.
    panel.back().children.front().text->text = "×";
    // Tab centres step by 270 from -590: -590, -320, -50. With a width of 250 that leaves 20
    // between neighbours.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        // Untinted, so the shown tab's picture stands out from the others'.
        panel.push_back({.name = "Tab" + std::to_string(i),
                         .place = Centre({-590 + 270.0f * i, 290}, {250, 72}),
                         .image = ui::ImageSpec{.color = Color::white()},
                         .parts = {ui::ButtonPart{}},
                         .children = {{.name = paths::kLabel, .place = {ui::Anchor::Fill}, .text = Caption(30)}}});
        panel.push_back(Page(i, tabs[i]));
    }
    // Without this node the window is the equip/craft kind; BuildWindow gets the same flag and
    // leaves buttonAttack empty to match.
    if (present) panel.push_back(Button("Attack", {430, -380}, {320, 80}));
    // Built inactive, so both windows stay hidden until Show turns one on.
    return {.name = name,
            .place = {ui::Anchor::Fill},
            .image = ui::ImageSpec{.color = {0, 0, 0, 0.5f}},
            .active = false,
            .parts = {ui::ModalPart{}},
            .children = {{.name = "Panel",
                          .place = Centre({0, 0}, {1500, 880}),
                          .image = ui::ImageSpec{.color = kPanel},
                          .children = std::move(panel)}}};
}

// Gives null both when the path leads nowhere and when the object lacks the component, so an
// absent part simply leaves its field empty.
template <class T>
T* Get(GameObject* root, const std::string& path) {
    RectTransform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
GameObject* Obj(GameObject* root, const std::string& path) {
    RectTransform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}
// Goes through AddPicture instead of looking for an existing component as Get does, so it is
// called once per object.
SpriteAtlasManager* Sprite(GameObject* root, const std::string& path) {
    GameObject* go = Obj(root, path);
    return go ? investigation::AddPicture(go) : nullptr;
}

// Attaches the tab component to a built page and fills its part references by path. Parts that
// this kind of page lacks come back as null, which ADVItemListManager checks for before it uses
// them.
ADVItemListManager* WirePage(GameObject* page, Tab kind) {
    auto* list = page->AddComponent<ADVItemListManager>();
    list->type = kind;
    list->listWindow = Obj(page, paths::kListIcons);
    list->descWindow = Obj(page, paths::kDesc);
    // Icons are created straight in the list box, whose layout part arranges them in a row, so
    // hiding the list hides them as well.
    list->contents = list->listWindow;
    list->textTitle = Get<engine::Text>(page, paths::kDescTitle);
    list->textDescription = Get<engine::Text>(page, paths::kDescText);
    list->imageSprite = Sprite(page, paths::kDescPicture);
    // Looked up on all pages without asking for the kind: where there is no equip button, both
    // fields are null and Bind returns without adding a listener.
    list->buttonEquip = Get<engine::Button>(page, paths::kEquipDo);
    list->textButtonEquip = Get<engine::Text>(page, std::string(paths::kEquipDo) + "/" + paths::kLabel);
    Bind(Obj(page, paths::kEquipDo), list, &ADVItemListManager::OnClickEquip);
    // Only the craft page has slots. Their picture, frame and title have the same names on both
    // sides, so the slot's own path in front tells left from right.
    if (kind == Tab::Craft) {
        const std::string l = paths::kCraftLeft, r = paths::kCraftRight;
        list->imageSpriteLeft = Sprite(page, l + "/" + paths::kSlotPicture);
        list->imageSpriteRight = Sprite(page, r + "/" + paths::kSlotPicture);
        list->imageRect1 = Obj(page, l + "/" + paths::kSlotFrame);
        list->imageRect2 = Obj(page, r + "/" + paths::kSlotFrame);
        list->textLeft = Get<engine::Text>(page, l + "/" + paths::kSlotTitle);
        list->textRight = Get<engine::Text>(page, r + "/" + paths::kSlotTitle);
        list->buttonCraft = Get<engine::Button>(page, paths::kCraftDo);
        list->textButtonCraft = Get<engine::Text>(page, std::string(paths::kCraftDo) + "/" + paths::kLabel);
        // The numbers are SLOT_ID_LEFT and SLOT_ID_RIGHT. Pressing a slot marks it as the one that
        // the next tapped item goes into.
        Bind(Obj(page, l), list, &ADVItemListManager::OnClickCraftSlot, 1);
        Bind(Obj(page, r), list, &ADVItemListManager::OnClickCraftSlot, 2);
        Bind(Obj(page, paths::kCraftDo), list, &ADVItemListManager::OnClickCraft);
    }
    return list;
}

// Creates the window's objects, adds the component, then wires buttons, pages and tabs. The tab
// list has to be complete before OnClickTab(0) and the first-selection entries below, which both
// read it.
ADVItemListWindow* BuildWindow(GameObject* canvas, const char* name, const std::vector<Tab>& tabs, bool present) {
    GameObject* go = ui::Build(Window(name, tabs, present), canvas->transform());
    auto* window = go->AddComponent<ADVItemListWindow>();
    window->textTitle = Get<engine::Text>(go, paths::kWindowTitle);
    window->buttonClose = Get<engine::Button>(go, paths::kWindowClose);
    Bind(Obj(go, paths::kWindowClose), window, &ADVItemListWindow::OnClickClose);
    // Leaving buttonAttack empty is what makes IsTypeItemList answer false, so this choice also
    // decides how Show and tab changes behave later.
    if (present) {
        window->buttonAttack = Get<engine::Button>(go, paths::kWindowAttack);
        window->textButtonAttack = Get<engine::Text>(go, paths::kWindowAttackText);
        Bind(Obj(go, paths::kWindowAttack), window, &ADVItemListWindow::OnClickAttack);
    }
    // Uses the same numbering as Window, so tab i and page i are found by name, and pushing them
    // in order makes i their index in listTabInfo as well.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const std::string tabPath = paths::kTabPrefix + std::to_string(i);
        ADVItemListManager* list = WirePage(Obj(go, paths::kListPrefix + std::to_string(i)), tabs[i]);
        list->SetPopupParent(canvas);  // before the window first shows
        window->listTabInfo.push_back({Sprite(go, tabPath), Get<engine::Text>(go, tabPath + "/" + paths::kLabel), list,
                                       Get<engine::Button>(go, tabPath)});
        // Used without a null check because Window gives each tab node a button part.
        auto* button = Get<engine::Button>(go, tabPath);
        // The shown tab cannot be pressed again; it keeps its own look instead of the dimmed one.
        button->colors.disabledColor = Color::white();
        // Passes the page and not its index, which selects the OnClickTab overload that also
        // switches the tab buttons and the present button. Both refs are held weakly in effect:
        // the window is checked before the call.
        button->onClick.AddListener(
            [w = engine::Ref<ADVItemListWindow>(window), l = engine::Ref<ADVItemListManager>(list)] {
            if (auto* win = w.get()) win->OnClickTab(l.get());
        });
    }
    window->OnClickTab(0);  // one page and its tab's picture until a caller picks the tab
    // A key or pad player starts on the shown tab's first entry, else on the
    // present or the close button.
    FirstSelection* holder = FirstSelection::On(go, {});
    // The entries go in by priority: the icon rows in tab order, then present, then close.
    for (const auto& tab : window->listTabInfo) holder->first.emplace_back(tab.advItemListManager->contents.get());
    holder->first.emplace_back(Obj(go, paths::kWindowAttack));
    holder->first.emplace_back(Obj(go, paths::kWindowClose));
    return window;
}

}  // namespace

void RegisterItemTemplates() {
    const std::pair<const char*, GameObject* (*)(RectTransform*)> entries[] = {
        {ADVItemListIcon::kTemplate, Icon},
        {ADVChoiceButton::kTemplate, ChoiceButton},
        {ADVChoiceManager::kTemplate, ChoiceList},
        {ADVChoiceWithChara::kTemplate, ChoiceWithChara},
    };
    for (const auto& [name, build] : entries) {
        const std::string path = std::string(kTemplatePrefix) + name;
        // A template already available under this path is kept, so calling this function again
        // replaces nothing.
        if (!engine::Resources::LoadTemplate(path)) engine::Resources::RegisterTemplate(path, build);
    }
}

// Builds both windows under the canvas even without a manager; a null ex just means that nobody is
// handed the pointers. The tabs' own link to the manager is not set here but by
// RegisterADVManagerEx, and until then OnClickCraft returns at once and OnClickEquip notifies no
// one.
void BuildItemWindows(GameObject* canvas, ADVManagerEx* ex) {
    ADVItemListWindow* list = BuildWindow(canvas, paths::kItemListWindow, {Tab::Memo, Tab::Item, Tab::Character}, true);
    ADVItemListWindow* equip = BuildWindow(canvas, paths::kEquipWindow, {Tab::Equip, Tab::Craft}, false);
    if (!ex) return;
    ex->advItemListWindow = list;
    ex->advItemEquipWindow = equip;
}

}  // namespace investigation
