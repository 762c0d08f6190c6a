// The story form's screen: the top bar (record number, management code,
// record selector, save, preview, back, image test), the head fields and
// synopses on the left, and the two text blocks with their choices.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/CreateStoryManager.h"
#include "game/tools/StaffLabels.h"
#include "game/tools/StoryManagerPaths.h"
#include "game/tools/ToolScenes.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = story_form_paths;
using engine::Vector2;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::Caption;
using widgets::NameOf;
using widgets::Selector;
using widgets::SmallField;

// Takes the same name, position and size as a small field but builds the InputFieldCustom tree,
// which Wire must connect through InputFieldCustom::Wire rather than by fetching an InputField.
ui::Node Scrolling(const std::string& name, Vector2 pos, Vector2 size) {
    return InputFieldCustom::Tree(name, At(pos, size));
}

// One choice's panel, with k counted from 1. The y offset steps by 190 for panels 180 high: -390,
// -580 and -770, so the third ends at 950 within the column's 960.
ui::Node ChoiceGroup(int block, int k) {
    // The field names are put together to equal the record's own: block 1, choice 2 gives
    // "honbun01Select02", to which "_SelectText" and "_Trust" are added for the caption and the
    // number. The fixed "0" suits single-digit numbers only.
    const std::string base = "honbun0" + std::to_string(block) + "Select0" + std::to_string(k);
    return {.name = NameOf(own::ChoiceGroup(block, k)),
            .place = At({0, -390 - static_cast<float>(k - 1) * 190}, {700, 180}),
            .image = ui::ImageSpec{.color = kRow},
            .children = {SmallField(base + "_SelectText", At({10, -8}, {470, 44}), StaffLabel("ChoiceCaption")),
                         SmallField(base + "_Trust", At({490, -8}, {200, 44}), StaffLabel("Trust")),
                         Scrolling(base, {10, -60}, {680, 112})}};
}

// One text block from top to bottom: the text field ends at 46 + 268 = 314, the choice selector at
// 372, and the first choice panel starts at 390. All three choice panels are built whatever the
// selector shows.
ui::Node BlockColumn(int block, float x) {
    const std::string n = "0" + std::to_string(block);
    std::vector<ui::Node> children = {
        Caption("Caption", At({0, 0}, {500, 30}), StaffLabel("Honbun" + n)),
        Scrolling("honbun" + n, {0, -46}, {700, 268}),
        Caption("ChoicesCaption", At({0, -320}, {300, 30}), StaffLabel("EndsInChoices")),
        Selector(NameOf(own::BlockSelector(block)), At({310, -322}, {300, 50})),
    };
    // Only the first block can be previewed by itself, so the second has no such button and Wire
    // looks for just the one.
    if (block == 1)
        children.push_back(TextButton(NameOf(own::kPreviewHonbun01Button), At({440, 0}, {260, 42}),
                                      StaffLabel("PreviewThis"), kButton, 24));
    for (int k = 1; k <= 3; ++k) children.push_back(ChoiceGroup(block, k));
    return {.name = NameOf(own::Block(block)), .place = At({x, -110}, {700, 960}), .children = std::move(children)};
}

// The captions and fields are stacked by hand with offsets from the column's top. The last field
// ends at 772 + 188 = 960, exactly the column's height, so a new field needs space taken from
// others. The unprefixed names such as "title" and "gouryu" are the record's field names.
ui::Node HeadColumn() {
    return {.name = "Fields",
            .place = At({20, -110}, {440, 960}),
            .children = {
                Caption("TitleCaption", At({0, 0}, {440, 30}), StaffLabel("Title")),
                SmallField("title", At({0, -32}, {440, 50}), ""),
                Caption("StageCaption", At({0, -92}, {210, 30}), StaffLabel("Stage")),
                SmallField("stage", At({0, -124}, {210, 50}), ""),
                Caption("StoryNoCaption", At({230, -92}, {210, 30}), StaffLabel("StoryNo")),
                SmallField("storyNo", At({230, -124}, {210, 50}), ""),
                Caption("TicketCaption", At({0, -184}, {440, 30}), StaffLabel("Ticket")),
                Selector(NameOf(own::kTicketSelector), At({0, -216}, {440, 50})),
                Caption("Arasuzi01Caption", At({0, -276}, {440, 30}), StaffLabel("Arasuzi01")),
                Scrolling("arasuzi01", {0, -308}, {440, 190}),
                Caption("Arasuzi02Caption", At({0, -508}, {440, 30}), StaffLabel("Arasuzi02")),
                Scrolling("arasuzi02", {0, -540}, {440, 190}),
                Caption("GouryuCaption", At({0, -740}, {440, 30}), StaffLabel("Gouryu")),
                Scrolling("gouryu", {0, -772}, {440, 188}),
            }};
}

ui::Node TopBar() {
    auto button = [](const char* path, float x, float w, const char* label) {
        return TextButton(NameOf(path), At({x, -10}, {w, 60}), StaffLabel(label), kButton, 26);
    };
    return {
        .name = "TopBar",
        .place = At({0, 0}, {1920, 90}),
        .image = ui::ImageSpec{.color = kPanel},
        .children = {Label(NameOf(own::kTextId), At({20, -10}, {200, 60}), "", 28, kText),
                     Label(NameOf(own::kTextManagementId), At({230, -10}, {250, 60}), "", 28, kAccent),
                     Selector(NameOf(own::kRecordSelector), At({500, -15}, {450, 50})),
                     button(own::kSaveButton, 980, 160, "Save"), button(own::kPreviewButton, 1150, 160, "Preview"),
                     button(own::kBackButton, 1320, 160, "Back"), button(own::kImageTestButton, 1490, 200, "ImageTest"),
                     button(own::kImageUploadButton, 1700, 200, "ImageUpload")}};
}

// The root fills the canvas, so its children are placed as if directly on it. The columns span 20
// to 460, 480 to 1180 and 1200 to 1900, with gaps of 20 between them.
ui::Node Tree() {
    return ScreenCanvas(own::kCanvas,
                        {{.name = NameOf(own::kRoot),
                          .place = {ui::Anchor::Fill},
                          .children = {TopBar(), HeadColumn(), BlockColumn(1, 480), BlockColumn(2, 1200)}}});
}

// Connects the built objects to the form: first the fields, labels, selectors and choice parents,
// then the listeners, and last one check of the choices. The listeners are added from the form's
// own selector members, so those must be set before them.
void Wire(const ui::Binder& bind, CreateStoryManager* form) {
    for (const StoryFormField& f : StoryFormFields()) {
        const std::string path = own::Field(f.name);
        // Both kinds end up in the same map under the field's name, so the form can read a value
        // by name without knowing which widget holds it.
        if (f.kind == StoryFormField::Kind::Scrolling)
            form->inputfields[f.name] = InputFieldCustom::Wire(bind.Object(widgets::Inside(path)));
        else
            form->inputfields[f.name] = bind.Get<engine::InputField>(widgets::Inside(path));
    }
    form->text_id = bind.Get<engine::Text>(widgets::Inside(own::kTextId));
    form->text_Managementid = bind.Get<engine::Text>(widgets::Inside(own::kTextManagementId));
    // The record selector starts without options; they have to be supplied later, when the records
    // are known.
    form->dropdown = widgets::WireSelector(bind.Object(widgets::Inside(own::kRecordSelector)), {});
    form->dropdown_ticket =
        widgets::WireSelector(bind.Object(widgets::Inside(own::kTicketSelector)),
                              {StaffLabel("Ticket0"), StaffLabel("Ticket1"), StaffLabel("Ticket2")});
    // The order matters: a block ends in choices when its selector shows index 1, so "NoChoices"
    // has to stay first. Both blocks share this list.
    const std::vector<std::string> choices = {StaffLabel("NoChoices"), StaffLabel("WithChoices")};
    form->dropdown_honbun01Select = widgets::WireSelector(bind.Object(widgets::Inside(own::BlockSelector(1))), choices);
    form->dropdown_honbun02Select = widgets::WireSelector(bind.Object(widgets::Inside(own::BlockSelector(2))), choices);
    // Choice k lands at index k - 1 in each list, because they are filled in order from empty.
    // Calling Wire twice on one form would add the parents again.
    for (int k = 1; k <= 3; ++k) {
        form->block1Choices.push_back(bind.Object(widgets::Inside(own::ChoiceGroup(1, k))));
        form->block2Choices.push_back(bind.Object(widgets::Inside(own::ChoiceGroup(2, k))));
    }
    // The form's image is the one on the first block's text field itself, not a separate picture
    // object. If the field is not found the member is left as it was.
    if (engine::GameObject* main = bind.Object(widgets::Inside(own::Field("honbun01"))))
        form->image = main->GetComponent<engine::Image>();

    engine::Ref<CreateStoryManager> self = form;
    // Binds a member function without arguments to a press. The preview is called both with and
    // without an argument, so its two buttons use lambdas of their own.
    auto call = [self](void (CreateStoryManager::*fn)()) {
        return [self, fn] {
            if (self) (self.get()->*fn)();
        };
    };
    // The new index is ignored here; the form is only told that the choice of record changed.
    if (form->dropdown)
        form->dropdown->onValueChanged.AddListener([self](int) {
            if (self) self->GetScenarioData();
        });
    // Both selectors lead to the same check, which is not told which of them changed. A selector
    // that could not be wired is passed over.
    for (auto* selector : {form->dropdown_honbun01Select.get(), form->dropdown_honbun02Select.get()})
        if (selector)
            selector->onValueChanged.AddListener([self](int) {
                if (self) self->HonbunSelectCheck();
            });
    widgets::OnPress(bind, own::kSaveButton, call(&CreateStoryManager::PushStoryText));
    widgets::OnPress(bind, own::kPreviewButton, [self] {
        if (self) self->PreView();
    });
    widgets::OnPress(bind, own::kPreviewHonbun01Button, [self] {
        if (self) self->PreView("honbun01");
    });
    widgets::OnPress(bind, own::kBackButton, call(&CreateStoryManager::ReturnStoryList));
    widgets::OnPress(bind, own::kImageTestButton, call(&CreateStoryManager::TestGetImage));
    widgets::OnPress(bind, own::kImageUploadButton, call(&CreateStoryManager::PushImageData));
    // No selector has changed yet, so the check is run once by hand to bring the form into line
    // with the selectors' starting values.
    form->HonbunSelectCheck();
}

}  // namespace

void BuildStoryManager(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* form = scene.CreateRoot(CreateStoryManager::kSceneName)->AddComponent<CreateStoryManager>();
    Wire(bind, form);
}

}  // namespace tools
