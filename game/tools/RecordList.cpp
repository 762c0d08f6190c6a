/*
 * Builds the list screen of a record family and runs it. BuildRecordList makes the widget tree
 * from the description and ties the component to it; at start ListRoutine loads the records and
 * BuildRows hangs one row per record under the content object. The row buttons lead either to the
 * form scene, with the record handed over through the description, or to a delete that ends in a
 * fresh listing. The members records and paths run in parallel: index i in both belongs to the
 * same row.
 */
#include "game/tools/RecordList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/tools/AuthoringLabels.h"
#include "game/tools/RecordPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = record_paths;
using namespace screens::nodes;
using namespace screens::palette;

// Shared by the row's box, its column labels and its preferred height in the layout, so the
// stacked rows keep the size their parts are placed for.
constexpr float kRowHeight = 80;
constexpr float kButtonWidth = 170;

// Lays the parts out from left to right with a running x. With two columns 300 and 200 wide the
// labels start at 20 and 320, Edit at 520, Delete at 706 (170 for the button, 16 for the gap) and
// the first family button at 892. The column widths therefore decide where the buttons land.
ui::Node RowTemplate(const RecordDescription& d) {
    std::vector<ui::Node> parts;
    float x = 20;
    for (const RowColumn& c : d.columns) {
        parts.push_back(Label(c.part, At({x, 0}, {c.width - 10, kRowHeight}), "", 28, kText));
        x += c.width;
    }
    // Captures x by reference and moves it on, so the order of the calls below is the order on
    // screen.
    auto button = [&](const std::string& name, const std::string& label, engine::Color color) {
        parts.push_back(TextButton(name, At({x, -10}, {kButtonWidth, 60}), AuthoringLabel(label), color, 26));
        x += kButtonWidth + 16;
    };
    button(own::kRowEdit, "Edit", kButton);
    button(own::kRowDelete, "Delete", engine::Color(0.7f, 0.3f, 0.3f));
    for (const RowAction& a : d.rowActions) button(a.part, a.label, kAccent);
    return {.name = d.rowPrefix,
            .place = At({0, 0}, {1840, kRowHeight}),
            .image = ui::ImageSpec{.color = kRow},
            .parts = {ui::LayoutElementPart{.preferredHeight = kRowHeight}},
            .children = std::move(parts)};
}

ui::Node Tree(const RecordDescription& d) {
    std::vector<ui::Node> bar = {
        Label("Heading", At({40, -10}, {900, 80}), AuthoringLabel(d.listTitle), 40, kText),
        TextButton("New", At({1640, -15}, {240, 70}), AuthoringLabel(d.newLabel), kAccent, 30, kDarkText)};
    // Return tests the same field, so the button and its action depend on one condition.
    if (!d.listBackScene.empty())
        bar.push_back(TextButton("Back", At({1380, -15}, {240, 70}), AuthoringLabel("Back"), kButton, 30));
    // The list begins at 40 and a row's first column at 20 inside it, hence 60: the heads stand
    // above their columns as long as both loops add up the same widths.
    float x = 60;
    for (const RowColumn& c : d.columns) {
        bar.push_back(Label(c.part + "Head", At({x, -100}, {c.width - 10, 50}), AuthoringLabel(c.label), 24, kDimText));
        x += c.width;
    }
    return ScreenCanvas(own::ListCanvas(d.canvas), {{.name = "TopBar",
                                                     .place = At({0, 0}, {1920, 160}),
                                                     .image = ui::ImageSpec{.color = kPanel},
                                                     .children = std::move(bar)},
                                                    ScrollingRows(At({40, -180}, {1840, 880}))});
}

}  // namespace

// The names "List" and "Content" are also spelled out in record_paths::ListContent, and the scroll
// part refers to its content by name, so a rename has to be made in all these places. The content
// starts without a height; the layout and size fitter parts are there to size it from the rows.
ui::Node ScrollingRows(ui::Place place) {
    return {.name = "List",
            .place = place,
            .image = ui::ImageSpec{.color = kTrack},
            .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{.content = "Content"}},
            .children = {{.name = "Content",
                          .place = {ui::Anchor::TopWide, {0, 0}, {0, 0}},
                          .parts = {ui::LayoutPart{.vertical = true, .spacing = 8, .controlHeight = false},
                                    ui::SizeFitterPart{}}}}};
}

namespace {

void LoadScene(const std::string& name) { SceneChangeService::Get().LoadScene(name); }

}  // namespace

void RecordList::GetList() { StartCoroutine(ListRoutine()); }

// Appends rows without removing the old ones, so a caller that lists again has to clear the
// content first, as DeleteRoutine does. Without folders, or after an incomplete load, no rows are
// built.
engine::Routine RecordList::ListRoutine() {
    records.clear();
    auto folders = FoldersOf(*description);
    if (!folders) {
        engine::Log::Warning("authoring: " + description->listScene + ": no folder chosen, nothing is listed");
        co_return;
    }
    std::vector<Record>* list = &records;
    const RecordDescription* d = description;
    // Puts each decoded record straight into the member and reports to LoadList whether the reply
    // could be decoded; a reply that could not adds nothing.
    auto add = [list, d](const std::string& reply) {
        auto record = DecodeRecord(*d, reply);
        if (record) list->push_back(std::move(*record));
        return record.has_value();
    };
    engine::RoutineOf<LoadedList> load = LoadList(*description->family, *folders, add);
    LoadedList loaded = co_await std::move(load);
    if (!loaded.complete) co_return;
    paths = std::move(loaded.paths);
    BuildRows();
}

// Stops at the shorter of records and paths, so neither is read past its end. The index is added
// to the row prefix: a prefix "row" gives "row0", "row1" and so on.
void RecordList::BuildRows() {
    if (!contentObj) return;
    const RecordDescription& d = *description;
    const ui::Node row = RowTemplate(d);
    engine::Ref<RecordList> self = this;
    for (size_t i = 0; i < records.size() && i < paths.size(); ++i) {
        ui::Node node = row;
        node.name = d.rowPrefix + std::to_string(i);
        const ui::Binder bind(ui::Build(node, contentObj->transform()));
        for (const RowColumn& c : d.columns)
            if (auto* text = bind.Get<engine::Text>(c.part)) {
                // A record without the column's key shows a blank, a number is written as digits,
                // and other values go through TextOf.
                const Record& r = records[i];
                auto it = r.find(c.key);
                text->text = it == r.end()     ? ""
                             : it->is_number() ? std::to_string(NumberOf(r, c.key))
                                               : TextOf(r, c.key);
            }
        // The listeners keep their own copies, so a press does not depend on the member lists,
        // which the next listing clears and refills.
        const Record record = records[i];
        const std::string path = paths[i];
        auto press = [&](const std::string& part, std::function<void()> fn) {
            if (auto* b = bind.Get<engine::Button>(part)) b->onClick.AddListener(std::move(fn));
        };
        press(own::kRowEdit, [self, record] {
            if (self) self->Edit(record);
        });
        press(own::kRowDelete, [self, path] {
            if (self) self->Delete(path);
        });
        for (const RowAction& a : d.rowActions) press(a.part, [run = a.run, path] { run(path); });
    }
}

// The record is stored before the scene change, so it is in place when the form scene opens.
void RecordList::Edit(const Record& record) {
    if (description->handOver) *description->handOver = record;
    LoadScene(description->formScene);
}

// Empties the hand-over so that a record from an earlier Edit is not taken for the new one.
void RecordList::EditNew() {
    if (description->handOver) description->handOver->reset();
    LoadScene(description->formScene);
}

void RecordList::Return() {
    if (!description->listBackScene.empty()) LoadScene(description->listBackScene);
}

void RecordList::Delete(const std::string& path) { StartCoroutine(DeleteRoutine(path)); }

// Takes the path by value because the coroutine can outlive the caller's string. The reply is only
// logged and the list is loaded again whatever it says, so a record that is still on the server
// comes back as a row.
engine::Routine RecordList::DeleteRoutine(std::string path) {
    auto folders = FoldersOf(*description);
    if (!folders) co_return;
    engine::Log::Info(path);
    engine::RoutineOf<DevReply> remove = DeleteCall(*description->family, *folders, path);
    DevReply reply = co_await std::move(remove);
    engine::Log::Info(reply.text());
    if (contentObj)
        for (engine::GameObject* child : GetAllChildren::GetAll(contentObj.get())) engine::Destroy(child);
    // Leaves a frame between destroying the old rows and listing again into the same content
    // object.
    co_await engine::NextFrame{};
    GetList();
}

void BuildRecordList(engine::Scene& scene, const RecordDescription& d) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(d), scene));
    auto* list = scene.CreateRoot(d.listScene)->AddComponent<RecordList>();
    // Only the address is kept, so the description must outlive the screen. Start goes on to
    // dereference it, so it has to be set before Start runs.
    list->description = &d;
    list->contentObj = bind.Object(widgets::Inside(own::ListContent(d.canvas)));
    engine::Ref<RecordList> self = list;
    widgets::OnPress(bind, own::ListNew(d.canvas), [self] {
        if (self) self->EditNew();
    });
    widgets::OnPress(bind, own::ListBack(d.canvas), [self] {
        if (self) self->Return();
    });
}

}  // namespace tools
