/*
 * Builds and runs the one editing form that serves every record family, driven by a
 * RecordDescription. BuildRecordForm creates the controls, attaches a RecordForm and wires
 * controls and buttons to it by name; Start then takes over the record handed on by the list. On
 * saving, the controls are read back over a copy of that record, which carries along values the
 * form doesn't show. Save, picture fetch and count run as coroutines and share isProcessing, so a
 * press during one of them is ignored.
 */
#include "game/tools/RecordForm.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/tools/AuthoringLabels.h"
#include "game/tools/InputFieldCustom.h"
#include "game/tools/RecordPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = record_paths;
using namespace screens::nodes;
using namespace screens::palette;

// Places are measured from the top left with y going down as negative numbers. A column takes 440
// + 30 = 470, so columns start at x 20, 490, 960 and so on.
constexpr float kColumnWidth = 440;
constexpr float kColumnGap = 30;
constexpr float kTop = -110;
constexpr float kBottom = -1060;
constexpr float kCaption = 28;
constexpr float kLine = 46;
constexpr float kMultiLine = 120;
constexpr float kGap = 10;

// Building, wiring, filling and reading back share this test, so a kept field is skipped in each
// of them and no control is looked up for it.
bool HasControl(const RecordField& f) { return f.kind != FieldKind::Kept; }

// The first picture field counts. Null means the form gets neither the image area nor the
// "GetImage" button.
const RecordField* PictureField(const RecordDescription& d) {
    for (const RecordField& f : d.fields)
        if (f.kind == FieldKind::Picture) return &f;
    return nullptr;
}

ui::Node FieldNode(const RecordField& f, float x, float y, float height) {
    // The control takes what the caption leaves: a multi-line box of 28 + 120 = 148 gives it 120.
    const ui::Place value = At({0, -kCaption}, {kColumnWidth, height - kCaption});
    ui::Node control = f.kind == FieldKind::MultiLine  ? InputFieldCustom::Tree("Value", value)
                       : f.kind == FieldKind::Selector ? widgets::Selector("Value", value)
                                                       : widgets::SmallField("Value", value, "");
    // The box is named after control(), the same name Wire uses to find it and to key the form's
    // maps.
    return {.name = f.control(),
            .place = At({x, y}, {kColumnWidth, height}),
            .children = {widgets::Caption("Caption", At({0, 0}, {kColumnWidth, kCaption}), AuthoringLabel(f.label)),
                         std::move(control)}};
}

// The fields flow down columns in record order; a form with a picture
// keeps the right half for it.
ui::Node FieldsNode(const RecordDescription& d) {
    std::vector<ui::Node> boxes;
    float x = 20, y = kTop;
    for (const RecordField& f : d.fields) {
        if (!HasControl(f)) continue;
        const float height = kCaption + (f.kind == FieldKind::MultiLine ? kMultiLine : kLine);
        // A box that would cross the bottom starts a new column. Single-line boxes use 74 plus a
        // gap of 10, so eleven fit: the twelfth would start at -1034 and end at -1108, below
        // -1060.
        if (y - height < kBottom) {
            x += kColumnWidth + kColumnGap;
            y = kTop;
        }
        boxes.push_back(FieldNode(f, x, y, height));
        y -= height + kGap;
    }
    return {.name = "Fields", .place = {ui::Anchor::Fill}, .children = std::move(boxes)};
}

ui::Node TopBar(const RecordDescription& d, std::vector<ui::Node> extra) {
    float x = 260;
    // Each call moves x on by 216, the 200 width plus 16: Save at 260, Back at 476. The optional
    // buttons take the next free place, so GetImage stands at 692 when there is no count button.
    auto button = [&](const std::string& path, const char* label) {
        ui::Node b = TextButton(widgets::NameOf(path), At({x, -10}, {200, 60}), AuthoringLabel(label), kButton, 26);
        x += 216;
        return b;
    };
    // Items in braces are evaluated left to right, which fixes Save before Back although both
    // calls change x.
    std::vector<ui::Node> children = {Label("text_id", At({20, -10}, {220, 60}), "", 28, kText),
                                      button(own::FormSave(d.canvas), "Save"), button(own::FormBack(d.canvas), "Back")};
    if (d.countControl) children.push_back(button(own::FormCount(d.canvas), "CountFromList"));
    if (PictureField(d)) children.push_back(button(own::FormGetImage(d.canvas), "GetImage"));
    // Extra nodes keep the places their caller gave them, as x is not applied to them.
    for (ui::Node& n : extra) children.push_back(std::move(n));
    return {.name = "TopBar",
            .place = At({0, 0}, {1920, 90}),
            .image = ui::ImageSpec{.color = kPanel},
            .children = std::move(children)};
}

ui::Node Tree(const RecordDescription& d, std::vector<ui::Node> extra) {
    std::vector<ui::Node> children = {TopBar(d, std::move(extra)), FieldsNode(d)};
    if (PictureField(d))
        children.push_back({.name = "itemImage",
                            .place = At({1000, kTop}, {kNoPictureSide, kNoPictureSide}),
                            .image = ui::ImageSpec{.color = engine::Color::white(), .raycast = false}});
    return ScreenCanvas(own::FormCanvas(d.canvas),
                        {{.name = "Form", .place = {ui::Anchor::Fill}, .children = std::move(children)}});
}

// Needs the built tree and form->description already set. It fills the two maps that Fill and
// RecordFromForm later use to reach the controls.
void Wire(const ui::Binder& bind, RecordForm* form) {
    const RecordDescription& d = *form->description;
    for (const RecordField& f : d.fields) {
        if (!HasControl(f)) continue;
        engine::GameObject* node = bind.Object(widgets::Inside(own::Field(d.canvas, f.control())));
        if (f.kind == FieldKind::Selector) {
            std::vector<std::string> options;
            // Captions are added in the order of f.options, so the selected index stored in the
            // record refers to that order. Reordering the options changes the meaning of saved
            // files.
            for (const std::string& key : f.options) options.push_back(AuthoringLabel(key));
            form->dropdowns[f.control()] = widgets::WireSelector(node, options);
        } else if (f.kind == FieldKind::MultiLine) {
            form->inputfields[f.control()] = InputFieldCustom::Wire(node);
        } else if (node) {
            form->inputfields[f.control()] = node->GetComponent<engine::InputField>();
        }
    }
    form->text_id = bind.Get<engine::Text>(widgets::Inside(own::FormId(d.canvas)));
    form->itemImage = bind.Get<engine::Image>(widgets::Inside(own::FormPicture(d.canvas)));
    engine::Ref<RecordForm> self = form;
    // Wraps a member function as a button handler that first checks whether the form is still
    // there.
    auto call = [self](void (RecordForm::*fn)()) {
        return [self, fn] {
            if (self) (self.get()->*fn)();
        };
    };
    widgets::OnPress(bind, own::FormSave(d.canvas), call(&RecordForm::Push));
    widgets::OnPress(bind, own::FormBack(d.canvas), call(&RecordForm::Return));
    widgets::OnPress(bind, own::FormCount(d.canvas), call(&RecordForm::CountFromList));
    widgets::OnPress(bind, own::FormGetImage(d.canvas), call(&RecordForm::GetImage));
}

}  // namespace

// Fits a picture into 900 by 300 with its proportions kept and whole-number sides; smaller
// pictures are not enlarged. The height test works on the already reduced height: 1800 by 1200
// becomes 900 by 600, then 450 by 300.
engine::Vector2 PictureAreaSize(float w, float h) {
    if (w > 900) {
        const float k = w / 900.0f;
        w = std::trunc(w / k);
        h = std::trunc(h / k);
    }
    if (h > 300) {
        const float k = h / 300.0f;
        w = std::trunc(w / k);
        h = std::trunc(h / k);
    }
    return {w, h};
}

void RecordForm::Start() {
    edited = NewRecord(*description);
    if (description->handOver && *description->handOver) {
        // Normalizing gives every described key a value of a type the form can read, whatever the
        // list handed over.
        edited = NormalizedRecord(*description, **description->handOver);
        Fill(edited, true);
        // Emptied after use, or the next form opened for a new record would show this one again.
        description->handOver->reset();
    }
    // Comes after Fill because GetImage takes the picture's name from the text field.
    if (PictureField(*description)) GetImage();
    // Steps added by the form's builder run last and so find the controls already filled.
    for (auto& step : afterStart) step();
}

void RecordForm::Fill(const Record& record, bool withId) {
    if (withId && text_id) text_id->text = TextOf(record, "id");
    for (const RecordField& f : description->fields) {
        // A field without a key exists on the form alone; it is neither filled from the record nor
        // written to it.
        if (f.key.empty() || !HasControl(f)) continue;
        if (f.kind == FieldKind::Selector)
            SetSelector(f.control(), NumberOf(record, f.key));
        else
            SetFieldText(f.control(), FieldTextOf(record, f));
    }
}

Record RecordForm::RecordFromForm(const std::string& id) const {
    // Starting from the edited record carries the kept values through, as the loop below skips
    // them.
    Record r = edited;
    r["id"] = id;
    for (const RecordField& f : description->fields) {
        if (f.key.empty() || !HasControl(f)) continue;
        if (f.kind == FieldKind::Selector)
            r[f.key] = SelectorValue(f.control());
        else if (f.kind == FieldKind::Number)
            r[f.key] = ReadFormNumber(FieldText(f.control()));
        else
            r[f.key] = FieldText(f.control());
    }
    // Runs after the controls are read, so derived values see what was typed and the final id.
    if (description->complete) description->complete(r);
    return r;
}

// A control that is missing reads as empty text, and SelectorValue likewise gives 0, so callers
// need no check of their own.
std::string RecordForm::FieldText(const std::string& control) const {
    auto it = inputfields.find(control);
    return it != inputfields.end() && it->second ? it->second->text() : std::string();
}

void RecordForm::SetFieldText(const std::string& control, const std::string& text) {
    auto it = inputfields.find(control);
    if (it != inputfields.end() && it->second) it->second->set_text(text);
}

int RecordForm::SelectorValue(const std::string& control) const {
    auto it = dropdowns.find(control);
    return it != dropdowns.end() && it->second ? it->second->value() : 0;
}

void RecordForm::SetSelector(const std::string& control, int value) {
    auto it = dropdowns.find(control);
    if (it != dropdowns.end() && it->second) it->second->set_value(value);
}

void RecordForm::Push() {
    if (isProcessing) return;
    isProcessing = true;
    StartCoroutine(SaveRoutine());
}

engine::Routine RecordForm::SaveRoutine() {
    auto folders = FoldersOf(*description);
    if (!folders) {
        engine::Log::Warning("authoring: " + description->formScene + ": no folder chosen, nothing is saved");
        // This early exit has to lower the flag too, or the form would ignore every later press.
        isProcessing = false;
        co_return;
    }
    engine::Ref<RecordForm> self = this;
    auto record = [self](const std::string& id) {
        return self ? self->RecordFromForm(id).dump(-1, ' ', false) : std::string("{}");
    };
    engine::Routine save = SaveChain(*description->family, *folders, text_id ? text_id->text : std::string(), record);
    const bool uploaded = co_await std::move(save);
    isProcessing = false;
    // After a failed upload the form stays open with its entries, so the user can try again.
    if (uploaded) SceneChangeService::Get().LoadScene(description->family->sceneAfterUpload);
}

void RecordForm::GetImage() {
    const RecordField* picture = PictureField(*description);
    if (!picture || isProcessing) return;
    isProcessing = true;
    // The name is read once here; typing during the fetch does not affect it.
    StartCoroutine(PictureRoutine(FieldText(picture->control())));
}

// The name is taken by value so that it lives in the coroutine and not in a caller's temporary.
engine::Routine RecordForm::PictureRoutine(std::string name) {
    engine::RoutineOf<DevReply> fetch = ImageFetch(std::move(name));
    DevReply reply = co_await std::move(fetch);
    engine::Log::Info("request.downloadHandler.text.Length = " + std::to_string(reply.text().size()));
    ShowPicture(reply);
    isProcessing = false;
}

void RecordForm::ShowPicture(const DevReply& reply) {
    if (!itemImage) return;
    engine::RectTransform* area = itemImage->rectTransform();
    // A reply that is no image and image bytes that can't be decoded both end as null and show the
    // blank square.
    engine::TexturePtr picture = IsImageReply(reply) ? GetTexture2DorSprite::Texture2DFromBinary(reply.bytes) : nullptr;
    if (!picture) {
        itemImage->sprite = nullptr;
        area->sizeDelta = {kNoPictureSide, kNoPictureSide};
        return;
    }
    tex = picture;
    itemImage->sprite = GetTexture2DorSprite::SpriteFromTexture2D(tex);
    // The area follows the picture's own size each time, which also undoes the square left by an
    // earlier failure.
    area->sizeDelta = PictureAreaSize(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
}

void RecordForm::CountFromList() {
    if (isProcessing) return;
    isProcessing = true;
    StartCoroutine(CountRoutine());
}

engine::Routine RecordForm::CountRoutine() {
    auto folders = FoldersOf(*description);
    // Without a chosen folder no request goes out and the shown id stays as it was.
    if (folders) {
        engine::RoutineOf<DevReply> list = ListCall(*description->family, *folders);
        DevReply reply = co_await std::move(list);
        if (auto paths = DecodePathList(reply.text()); paths && text_id)
            text_id->text = std::to_string(paths->size() + 1);
        else
            engine::Log::Warning("authoring: " + description->formScene + ": the record list is not a path list");
    }
    isProcessing = false;
}

// Leaves without saving, so changes made in the controls are dropped.
void RecordForm::Return() { SceneChangeService::Get().LoadScene(description->listScene); }

RecordForm* BuildRecordForm(engine::Scene& scene, const RecordDescription& d, std::vector<ui::Node> extraBar,
                            engine::GameObject** root) {
    engine::BuildScope scope;
    engine::GameObject* built = ui::Build(Tree(d, std::move(extraBar)), scene);
    const ui::Binder bind(built);
    auto* form = scene.CreateRoot(d.formScene)->AddComponent<RecordForm>();
    // The form keeps a pointer, so the description must outlive it. It is set before Wire, which
    // reads it, and Start relies on it as well.
    form->description = &d;
    Wire(bind, form);
    // Hands the built canvas to callers that ask for it, for instance to wire the nodes they
    // passed in extraBar.
    if (root) *root = built;
    return form;
}

}  // namespace tools
