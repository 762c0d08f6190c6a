/*
 * Describes the scenario record for the generic list and form, and runs what the scenario form
 * adds to them. StartSteps loads the record selector, whose callback leads to GetScenarioData;
 * that either fetches the chosen record or, when the preview flag is set, puts the backed-up form
 * back. Both PreView forms first copy the form into static maps, then fill scenarioText and start
 * the story preview. The statics carry the state across the scene change, and the flag has to stay
 * set until the restore has run.
 */
#include "game/tools/RouteScenario.h"

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ADVManagerStatics.h"
#include "game/tools/EventRoute.h"
#include "game/tools/InputFieldCustom.h"
#include "game/tools/RecordFamilies.h"
#include "game/tools/RecordPaths.h"
#include "game/tools/RecordSelector.h"
#include "game/tools/StoryRecord.h"

namespace tools {

namespace {

using K = FieldKind;
using S = ADVManagerStatics;

// Names a control, not a record key: the record's own needPoint entry is Kept and has no control
// name given, while this one belongs to the entry with the empty key.
constexpr const char* kNeedPointControl = "needPoint";

bool PreviewFlag() { return PreviewFlagSet(CreateEventRoot_Scenario_Manager::kPreviewFlag); }

// The nine fields of one block's three choices, in file order.
void AddChoices(std::vector<RecordField>& fields, const std::string& block) {
    // Block "01" with k = 2 gives honbun01Select02, honbun01Select02_SelectText and
    // honbun01Select02_Trust. PreView and HonbunSelectCheck rebuild these names by hand, so a
    // change to the pattern has to be made in all three places.
    for (int k = 1; k <= 3; ++k) {
        const std::string base = "honbun" + block + "Select0" + std::to_string(k);
        fields.push_back({base, K::MultiLine, "ChoiceText"});
        fields.push_back({base + "_SelectText", K::Text, "ChoiceCaption"});
        fields.push_back({base + "_Trust", K::Number, "Trust"});
    }
}

std::vector<RecordField> ScenarioFields() {
    // The order matters: index 1 means the block ends in choices, and both PreView and
    // HonbunSelectCheck test for that number.
    const std::vector<std::string> choices = {"NoChoices", "WithChoices"};
    std::vector<RecordField> f = {{"id", K::Kept},
                                  {"management_id", K::Kept},  // made from stage and story on saving
                                  {"title", K::Text, "Title"},
                                  {"targetChara", K::Kept},
                                  {"ticket", K::Selector, "Ticket", {"Ticket0", "Ticket1", "Ticket2"}},
                                  {"stage", K::Number, "Stage"},
                                  {"storyNo", K::Number, "StoryNo"},
                                  {"arasuzi01", K::MultiLine, "Arasuzi01"},
                                  {"honbun01", K::MultiLine, "Honbun01"},
                                  {"arasuzi02", K::MultiLine, "Arasuzi02"},
                                  {"honbun02", K::MultiLine, "Honbun02"},
                                  {"honbun01Select", K::Selector, "Honbun01Choices", choices}};
    AddChoices(f, "01");
    f.push_back({"honbun02Select", K::Selector, "Honbun02Choices", choices});
    AddChoices(f, "02");
    f.push_back({"gouryu", K::MultiLine, "Gouryu"});
    // The needed points are always saved as 0; their field is neither filled nor read.
    f.push_back({"needPoint", K::Kept, "", {}, 0});
    f.push_back({"", K::Number, "NeedPoint", {}, nullptr, std::string(kNeedPointControl)});
    f.push_back({"selectData01", K::Kept});
    f.push_back({"selectData02", K::Kept});
    return f;
}

// Gives the two folder names that a scenario request needs, the event's and the route's, each cut
// to its last path part. When either has not been chosen the result is nullopt, and the callers
// then send no request.
std::optional<FolderFields> ScenarioFolders() {
    if (CreateEventRoot_List::static_dirname.empty() || CreateEventRoot_Scenario_List::static_dirname.empty())
        return std::nullopt;
    return FolderFields{{"dirname1", FileNamePart(CreateEventRoot_List::static_dirname)},
                        {"dirname2", FileNamePart(CreateEventRoot_Scenario_List::static_dirname)}};
}

}  // namespace

const RecordDescription& RouteScenarioDescription() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // the pointers inside it stay valid.
    static const RecordDescription d{
        .canvas = "EventRouteScenario",
        .family = &kRouteScenarioFamily,
        .listScene = CreateEventRoot_Scenario_List::kSceneName,
        .formScene = CreateEventRoot_Scenario_Manager::kSceneName,
        .listTitle = "ScenarioListTitle",
        .newLabel = "NewScenario",
        .rowPrefix = "storyListObject_",
        .fields = ScenarioFields(),
        .columns = {{"management_id", "text_managementID", "ManagementId", 240},
                    {"title", "text_title", "Title", 560},
                    {"targetChara", "text_targetChara", "TargetChara", 240},
                    {"stage", "text_stage", "Stage", 120},
                    {"storyNo", "text_storyNo", "StoryNo", 120}},
        .folders = ScenarioFolders,
        .handOver = &CreateEventRoot_Scenario_Manager::static_data,
        .listBackScene = CreateEventRoot_List::kSceneName,
        .complete =
            [](Record& r) {
        // Derived from stage and storyNo at this point, so whatever management_id the record held
        // before is replaced and cannot disagree with the two numbers.
        r["management_id"] = ManagementCode(NumberOf(r, "stage"), NumberOf(r, "storyNo"));
        r["needPoint"] = 0;
        },
        };
    return d;
}

void CreateEventRoot_Scenario_Manager::StartSteps() {
    // A flag that is already set must be left alone here: it tells ScenarioDataRoutine to restore
    // the form after a preview, and that routine clears it.
    if (!PreviewFlag()) S::BoolDic[kPreviewFlag] = false;
    GetScenarioList();
    // Matches the choice boxes to the selectors' present values at once, without waiting for the
    // list request started above.
    HonbunSelectCheck();
}

void CreateEventRoot_Scenario_Manager::Update() {
    // Worked out again from the typed text on each update, so the shown code follows stage and
    // storyNo without listeners on those fields.
    if (text_Managementid && form)
        text_Managementid->text = ManagementCodeDisplay(form->FieldText("stage"), form->FieldText("storyNo"));
}

void CreateEventRoot_Scenario_Manager::GetScenarioList() {
    // With no event or route chosen the selector keeps its options.
    if (ScenarioFolders() && dropdown) StartCoroutine(ScenarioListRoutine());
}

engine::Routine CreateEventRoot_Scenario_Manager::ScenarioListRoutine() {
    engine::Ref<CreateEventRoot_Scenario_Manager> self = this;
    // The kept dropdownValue is passed along so that the selector can return to the entry chosen
    // before a preview. The callback tests self because the form may be gone by the time the list
    // arrives.
    return LoadRecordSelector(kRouteScenarioFamily, ScenarioFolders().value_or(FolderFields{}), dropdown, kPreviewFlag,
                              dropdownValue, [self] {
                                  if (self) self->GetScenarioData();
                              });
}

void CreateEventRoot_Scenario_Manager::GetScenarioData() { StartCoroutine(ScenarioDataRoutine()); }

engine::Routine CreateEventRoot_Scenario_Manager::ScenarioDataRoutine() {
    // Flag and caption are read before anything is awaited, so the whole run works on the choice
    // that was current when it started.
    const bool flag = PreviewFlag();
    const std::string caption = SelectedCaption(dropdown.get());
    // An empty caption means there is no record to ask for, but a pending restore needs none and
    // goes ahead.
    if ((caption.empty() && !flag) || !form) co_return;
    if (!flag) {
        auto folders = ScenarioFolders();
        if (!folders) co_return;
        engine::RoutineOf<DevReply> record = RecordCall(kRouteScenarioFamily, *folders, caption);
        DevReply reply = co_await std::move(record);
        // The screen can be left while the request is under way, so form is tested again after the
        // wait before it is used.
        if (!form) co_return;
        // A reply that does not decode leaves both form->edited and the visible fields as they
        // were.
        if (auto data = DecodeRecord(RouteScenarioDescription(), reply.text())) {
            // The chosen scenario is now the one edited; the number shown stays.
            form->edited = *data;
            form->Fill(*data, false);
        }
    } else {
        // The backup is put back without a request, so unsaved typing survives the preview.
        // Clearing the flag afterwards makes the next selector change load a record again.
        RestoreForm();
        S::BoolDic[kPreviewFlag] = false;
    }
    // Done after a load and a restore alike, since both can change the text's length; a field that
    // is not an InputFieldCustom is passed over.
    if (auto it = form->inputfields.find("honbun01"); it != form->inputfields.end())
        if (auto* main = dynamic_cast<InputFieldCustom*>(it->second.get())) {
            main->SetScrollBarValue(1);
            main->ScrollListUpdate();
        }
}

void CreateEventRoot_Scenario_Manager::BackUpForm() {
    // Emptied first so that names from an earlier backup cannot come back in RestoreForm, which
    // writes every entry it finds.
    bak_inputfield.clear();
    bak_dropdown.clear();
    if (form) {
        for (const auto& [name, field] : form->inputfields)
            if (name != kNeedPointControl) bak_inputfield[name] = form->FieldText(name);
        for (const auto& [name, selector] : form->dropdowns) bak_dropdown[name] = form->SelectorValue(name);
    }
    // Kept beside the two maps because the record selector is not one of form->dropdowns;
    // ScenarioListRoutine hands it back.
    dropdownValue = dropdown ? dropdown->value() : 0;
}

void CreateEventRoot_Scenario_Manager::RestoreForm() {
    for (const auto& [name, text] : bak_inputfield) form->SetFieldText(name, text);
    for (const auto& [name, value] : bak_dropdown) form->SetSelector(name, value);
}

// Previews the whole scenario: both blocks with their choices, then the gouryu text, joined into
// one script. The backup comes first because the preview leaves this scene.
void CreateEventRoot_Scenario_Manager::PreView() {
    if (!form) return;
    BackUpForm();
    auto block = [this](const std::string& n) {
        StoryBlock b;
        b.text = form->FieldText("honbun" + n);
        b.endsInChoices = form->SelectorValue("honbun" + n + "Select") == 1;
        for (int k = 0; k < 3; ++k) {
            // The array counts from 0 but the control names from 1, so k = 0 reads
            // honbun01Select01 into choices[0]. The texts are copied even when endsInChoices is
            // false.
            const std::string base = "honbun" + n + "Select0" + std::to_string(k + 1);
            b.choices[static_cast<size_t>(k)] = {form->FieldText(base), form->FieldText(base + "_SelectText")};
        }
        return b;
    };
    scenarioText = BuildPreviewScript({block("01"), block("02"), form->FieldText("gouryu")});
    StartPreview();
}

// Previews one control's text just as typed, without BuildPreviewScript, so no choices or other
// block are added.
void CreateEventRoot_Scenario_Manager::PreView(const std::string& control) {
    if (!form) return;
    BackUpForm();
    scenarioText = form->FieldText(control);
    StartPreview();
}

// Callers must have set scenarioText before this: it is a reference to the story scene's own
// source string, so assigning it is what hands the script over.
void CreateEventRoot_Scenario_Manager::StartPreview() {
    StartStoryPreview(SelectedCaption(dropdown.get()), kPreviewFlag);
}

// Shows a block's nine choice fields when its selector is at 1 and hides them at 0. Hidden fields
// keep their text, so switching back brings it up again. It handles both blocks on each call,
// which lets one handler serve both selectors.
void CreateEventRoot_Scenario_Manager::HonbunSelectCheck() {
    if (!form) return;
    for (const char* n : {"01", "02"}) {
        const int v = form->SelectorValue(std::string("honbun") + n + "Select");
        // A selector value other than 0 or 1 leaves the block's boxes as they are.
        if (v != 0 && v != 1) continue;
        for (int k = 1; k <= 3; ++k) {
            const std::string base = std::string("honbun") + n + "Select0" + std::to_string(k);
            for (const std::string& control : {base, base + "_SelectText", base + "_Trust"}) {
                auto it = form->inputfields.find(control);
                if (it == form->inputfields.end() || !it->second) continue;
                // The field's box (caption and control) shows or hides as one.
                if (engine::RectTransform* box = it->second->transform()->parent())
                    box->gameObject()->SetActive(v == 1);
            }
        }
    }
}

}  // namespace tools

// The world reset between tests puts these back to their start-up values.
namespace {
// The constant is there only for its initialiser, which makes the registration at program start;
// nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kRouteScenarioStatics = engine::World::KeepStatics(
    "RouteScenario", tools::CreateEventRoot_Scenario_List::static_dirname,
    tools::CreateEventRoot_Scenario_Manager::static_data, tools::CreateEventRoot_Scenario_Manager::dropdownValue,
    tools::CreateEventRoot_Scenario_Manager::bak_inputfield, tools::CreateEventRoot_Scenario_Manager::bak_dropdown);
}  // namespace
