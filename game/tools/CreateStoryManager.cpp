/*
 * Runs the story form: it fills the fields from a record, turns them back into a record to save,
 * and previews the text. One field table drives filling, reading, backup and restore, so these
 * stay in step. A record arrives either from the list through a static or from the server through
 * the selector. A preview first copies the form into statics, which outlive the scene, and the
 * "StoryManager" flag later decides between restoring that copy and fetching. Saving and the two
 * image tests share one busy flag, so one of them runs at a time.
 */
#include "game/tools/CreateStoryManager.h"

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageCodec.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/tools/DevServerProtocol.h"
#include "game/tools/RecordSelector.h"
#include "game/tools/StoryManagerPaths.h"

namespace tools {

namespace {

using Kind = StoryFormField::Kind;
using S = ADVManagerStatics;

bool PreviewFlag() { return PreviewFlagSet("StoryManager"); }

}  // namespace

namespace story_form_paths {
std::string Block(int block) { return std::string(kRoot) + "/Block" + std::to_string(block); }
std::string BlockSelector(int block) { return Block(block) + "/Choices"; }
// The zero is part of the text, so this fits choice numbers of one digit.
std::string ChoiceGroup(int block, int choice) { return Block(block) + "/Choice0" + std::to_string(choice); }
// Maps a field name to its place in the widget tree by character position. "honbun01" has 8
// characters and goes to Block1. In "honbun01Select02_Trust", character 7 is '1' and character 15
// is '2', which gives Block1/Choice02 followed by the full name. Names without the prefix, such as
// "title", go under Fields.
std::string Field(const std::string& name) {
    // "honbun<n>" sits in its block, "honbun<n>Select<k>..." in its choice.
    if (name.rfind("honbun0", 0) == 0 && name.size() >= 8) {
        const int block = name[7] - '0';
        if (name.size() == 8) return Block(block) + "/" + name;
        if (name.size() >= 16) return ChoiceGroup(block, name[15] - '0') + "/" + name;
    }
    return std::string(kRoot) + "/Fields/" + name;
}
}  // namespace story_form_paths

// Each entry sets exactly one member pointer: text for strings, number for integers. The other
// functions test text to choose the branch, so an entry with neither would dereference a null
// member pointer. The name is also the key into inputfields and the backup map.
const std::vector<StoryFormField>& StoryFormFields() {
    using D = StoryData;
    static const std::vector<StoryFormField> kFields = {
        {"title", Kind::Plain, &D::title},
        {"stage", Kind::Number, nullptr, &D::stage},
        {"storyNo", Kind::Number, nullptr, &D::storyNo},
        {"arasuzi01", Kind::Scrolling, &D::arasuzi01},
        {"arasuzi02", Kind::Scrolling, &D::arasuzi02},
        {"honbun01", Kind::Scrolling, &D::honbun01},
        {"honbun02", Kind::Scrolling, &D::honbun02},
        {"gouryu", Kind::Scrolling, &D::gouryu},
        {"honbun01Select01", Kind::Scrolling, &D::honbun01Select01},
        {"honbun01Select01_SelectText", Kind::Plain, &D::honbun01Select01_SelectText},
        {"honbun01Select01_Trust", Kind::Number, nullptr, &D::honbun01Select01_Trust},
        {"honbun01Select02", Kind::Scrolling, &D::honbun01Select02},
        {"honbun01Select02_SelectText", Kind::Plain, &D::honbun01Select02_SelectText},
        {"honbun01Select02_Trust", Kind::Number, nullptr, &D::honbun01Select02_Trust},
        {"honbun01Select03", Kind::Scrolling, &D::honbun01Select03},
        {"honbun01Select03_SelectText", Kind::Plain, &D::honbun01Select03_SelectText},
        {"honbun01Select03_Trust", Kind::Number, nullptr, &D::honbun01Select03_Trust},
        {"honbun02Select01", Kind::Scrolling, &D::honbun02Select01},
        {"honbun02Select01_SelectText", Kind::Plain, &D::honbun02Select01_SelectText},
        {"honbun02Select01_Trust", Kind::Number, nullptr, &D::honbun02Select01_Trust},
        {"honbun02Select02", Kind::Scrolling, &D::honbun02Select02},
        {"honbun02Select02_SelectText", Kind::Plain, &D::honbun02Select02_SelectText},
        {"honbun02Select02_Trust", Kind::Number, nullptr, &D::honbun02Select02_Trust},
        {"honbun02Select03", Kind::Scrolling, &D::honbun02Select03},
        {"honbun02Select03_SelectText", Kind::Plain, &D::honbun02Select03_SelectText},
        {"honbun02Select03_Trust", Kind::Number, nullptr, &D::honbun02Select03_Trust},
    };
    return kFields;
}

// The handed-over record is filled in before the list load starts. A raised preview flag is left
// alone here, because ScenarioDataRoutine still needs it to choose the backup over a fetch.
void CreateStoryManager::Start() {
    if (static_data) InitStoryManager();
    if (!PreviewFlag()) S::BoolDic["StoryManager"] = false;
    GetScenarioList();
}

// Recomputed every frame from the two fields, so the code follows typing at once and replaces
// whatever InitStoryManager put there.
void CreateStoryManager::Update() {
    if (text_Managementid) text_Managementid->text = ManagementCodeDisplay(FieldText("stage"), FieldText("storyNo"));
}

// A missing or dead field reads as empty text, which callers cannot tell from a field left blank.
std::string CreateStoryManager::FieldText(const std::string& name) const {
    auto it = inputfields.find(name);
    return it != inputfields.end() && it->second ? it->second->text() : std::string();
}

// Null when the field is absent or is not an InputFieldCustom, so the result needs a check before
// use.
InputFieldCustom* CreateStoryManager::Scrolling(const std::string& name) const {
    auto it = inputfields.find(name);
    return it != inputfields.end() ? dynamic_cast<InputFieldCustom*>(it->second.get()) : nullptr;
}

std::string CreateStoryManager::SelectedCaption() const { return tools::SelectedCaption(dropdown.get()); }

// Unset texts become empty and numbers are written in decimal; fields the scene lacks are skipped.
// The shown id is not touched, so loading a record through the selector leaves the id that a save
// will use.
void CreateStoryManager::FillForm(const StoryData& data) {
    for (const StoryFormField& f : StoryFormFields()) {
        auto it = inputfields.find(f.name);
        if (it == inputfields.end() || !it->second) continue;
        it->second->set_text(f.text ? (data.*f.text).value_or("") : std::to_string(data.*f.number));
    }
    if (dropdown_ticket) dropdown_ticket->set_value(data.ticket);
    if (dropdown_honbun01Select) dropdown_honbun01Select->set_value(data.honbun01Select);
    if (dropdown_honbun02Select) dropdown_honbun02Select->set_value(data.honbun02Select);
}

void CreateStoryManager::InitStoryManager() {
    if (!static_data) return;
    if (text_id) text_id->text = static_data->id.value_or("");
    if (text_Managementid) text_Managementid->text = static_data->management_id.value_or("");
    FillForm(*static_data);
    // Consumed once: otherwise the next opening for a new story would show this record again.
    static_data.reset();
}

void CreateStoryManager::GetScenarioList() { StartCoroutine(ScenarioListRoutine()); }

// Passes on the routine of LoadRecordSelector instead of being a coroutine itself. The callback
// checks its reference first, since the form may be gone by the time it is called.
engine::Routine CreateStoryManager::ScenarioListRoutine() {
    engine::Ref<CreateStoryManager> self = this;
    return LoadRecordSelector(kStoryFamily, {}, dropdown, "StoryManager", dropdownValue, [self] {
        if (self) self->GetScenarioData();
    });
}

void CreateStoryManager::GetScenarioData() { StartCoroutine(ScenarioDataRoutine()); }

engine::Routine CreateStoryManager::ScenarioDataRoutine() {
    // Read before any wait, so the whole routine acts on one decision. After a preview the typed,
    // perhaps unsaved text must return, and a fetch would overwrite it.
    const bool flag = PreviewFlag();
    const std::string caption = SelectedCaption();
    if (caption.empty() && !flag) co_return;
    if (!flag) {
        engine::RoutineOf<DevReply> record = RecordCall(kStoryFamily, {}, caption);
        DevReply reply = co_await std::move(record);
        // A reply that does not decode leaves the form as it was.
        if (auto data = DecodeStoryData(reply.text())) FillForm(*data);
    } else {
        RestoreForm();
        // Lowered only after the restore, so that the next selection fetches from the server
        // again.
        S::BoolDic["StoryManager"] = false;
    }
    // Both paths replace the text of this field, so its scroll bar and line list are brought up to
    // date afterwards.
    if (InputFieldCustom* main = Scrolling("honbun01")) {
        main->SetScrollBarValue(1);
        main->ScrollListUpdate();
    }
}

// Each text field ends up set, if only to an empty string, and a number that does not parse
// becomes 0. A missing selector also counts as 0.
StoryData CreateStoryManager::RecordFromForm(const std::string& id) const {
    StoryData data;
    data.id = id;
    for (const StoryFormField& f : StoryFormFields()) {
        if (f.text)
            data.*f.text = FieldText(f.name);
        else
            data.*f.number = ParseWholeNumber(FieldText(f.name));
    }
    data.ticket = dropdown_ticket ? dropdown_ticket->value() : 0;
    data.honbun01Select = dropdown_honbun01Select ? dropdown_honbun01Select->value() : 0;
    data.honbun02Select = dropdown_honbun02Select ? dropdown_honbun02Select->value() : 0;
    // Has to come after the loop, which is where stage and storyNo get their values.
    data.management_id = ManagementCode(data.stage, data.storyNo);
    return data;
}

void CreateStoryManager::PushStoryText() {
    if (isProcessing) return;
    // Raised before the routine starts, so a second press during the save is ignored.
    isProcessing = true;
    StartCoroutine(SaveRoutine());
}

engine::Routine CreateStoryManager::SaveRoutine() {
    engine::Ref<CreateStoryManager> self = this;
    // SaveChain calls this once it knows the id, so the record holds the form's content at that
    // moment, not at the button press. The dump is compact and keeps non-ASCII characters as UTF-8
    // instead of escaping them.
    auto record = [self](const std::string& id) {
        return self ? StoryDataJson(self->RecordFromForm(id)).dump(-1, ' ', false) : std::string("{}");
    };
    engine::Routine save = SaveChain(kStoryFamily, {}, text_id ? text_id->text : std::string(), record);
    const bool uploaded = co_await std::move(save);
    isProcessing = false;
    if (uploaded) SceneChangeService::Get().LoadScene(kStoryFamily.sceneAfterUpload);
}

// Number fields are kept as typed text, not parsed, so even an invalid entry comes back unchanged.
// The selector position is stored as well and is handed to LoadRecordSelector on the next start.
void CreateStoryManager::BackUpForm() {
    bak_inputfield.clear();
    for (const StoryFormField& f : StoryFormFields()) bak_inputfield[f.name] = FieldText(f.name);
    bak_dropdown_ticket = dropdown_ticket ? dropdown_ticket->value() : 0;
    bak_dropdown_honbun01Select = dropdown_honbun01Select ? dropdown_honbun01Select->value() : 0;
    bak_dropdown_honbun02Select = dropdown_honbun02Select ? dropdown_honbun02Select->value() : 0;
    dropdownValue = dropdown ? dropdown->value() : 0;
}

void CreateStoryManager::RestoreForm() {
    for (const StoryFormField& f : StoryFormFields()) {
        auto it = inputfields.find(f.name);
        // A name without a backup entry yields an empty string, which clears the field.
        if (it != inputfields.end() && it->second) it->second->set_text(bak_inputfield[f.name]);
    }
    if (dropdown_honbun01Select) dropdown_honbun01Select->set_value(bak_dropdown_honbun01Select);
    if (dropdown_honbun02Select) dropdown_honbun02Select->set_value(bak_dropdown_honbun02Select);
    if (dropdown_ticket) dropdown_ticket->set_value(bak_dropdown_ticket);
}

// Joins both blocks and the closing text into one script. For block "01" the loop reads
// honbun01Select01 to honbun01Select03 with their _SelectText partners, and the block ends in
// choices only if its selector stands at 1. The backup comes first because the preview leaves this
// scene.
void CreateStoryManager::PreView() {
    BackUpForm();
    auto block = [this](const char* n, const engine::Ref<engine::Dropdown>& selector) {
        StoryBlock b;
        b.text = FieldText(std::string("honbun") + n);
        b.endsInChoices = selector && selector->value() == 1;
        for (int k = 0; k < 3; ++k) {
            const std::string base = std::string("honbun") + n + "Select0" + std::to_string(k + 1);
            b.choices[static_cast<size_t>(k)] = {FieldText(base), FieldText(base + "_SelectText")};
        }
        return b;
    };
    StoryPreviewForm form{block("01", dropdown_honbun01Select), block("02", dropdown_honbun02Select),
                          FieldText("gouryu")};
    // scenarioText is a reference to the story's authoring text, so this assignment already hands
    // the script over.
    scenarioText = BuildPreviewScript(form);
    StartPreview();
}

// Plays a single field exactly as typed, without the joining done by BuildPreviewScript.
void CreateStoryManager::PreView(const std::string& fieldName) {
    BackUpForm();
    scenarioText = FieldText(fieldName);
    StartPreview();
}

void CreateStoryManager::StartPreview() { StartStoryPreview(SelectedCaption(), "StoryManager"); }

// Selector value 1 shows the choice fields of a block and 0 hides them; with another value or no
// selector they stay as they are.
void CreateStoryManager::HonbunSelectCheck() {
    auto apply =
        [](const engine::Ref<engine::Dropdown>& selector, std::vector<engine::Ref<engine::GameObject>>& parents) {
        if (!selector || (selector->value() != 0 && selector->value() != 1)) return;
        for (auto& p : parents)
            if (p) p->SetActive(selector->value() == 1);
    };
    apply(dropdown_honbun01Select, block1Choices);
    apply(dropdown_honbun02Select, block2Choices);
}

void CreateStoryManager::ReturnStoryList() { SceneChangeService::Get().LoadScene("StoryList"); }

void CreateStoryManager::TestGetImage() {
    if (isProcessing) return;
    isProcessing = true;
    StartCoroutine(ImageTestRoutine());
}

// The header size is read for the log alone. An empty reply keeps the earlier texture, which is
// then shown again.
engine::Routine CreateStoryManager::ImageTestRoutine() {
    engine::RoutineOf<DevReply> fetch = ImageFetch("test.png");
    DevReply reply = co_await std::move(fetch);
    engine::Log::Info(std::to_string(reply.bytes.size()));
    if (!reply.bytes.empty()) {
        if (auto size = PngHeaderSize(reply.bytes))
            engine::Log::Info("image test: " + std::to_string(size->first) + " x " + std::to_string(size->second));
        tex = GetTexture2DorSprite::Texture2DFromBinary(reply.bytes);
    }
    if (image) {
        image->sprite = GetTexture2DorSprite::SpriteFromTexture2D(tex);
        image->SetNativeSize();
    }
    isProcessing = false;
}

void CreateStoryManager::PushImageData() {
    if (isProcessing) return;
    // Needs a texture from an earlier image fetch. Checked before the busy flag is raised, so this
    // return cannot leave the form locked.
    if (!tex) return;
    isProcessing = true;
    StartCoroutine(ImageUploadRoutine());
}

engine::Routine CreateStoryManager::ImageUploadRoutine() {
    auto png = engine::ImageCodec::EncodePng(*tex);
    if (!png) {
        engine::Log::Warning("image test: the picture cannot be written as PNG");
        // Each way out of this routine has to lower the flag, or saving and both image tests would
        // stay blocked.
        isProcessing = false;
        co_return;
    }
    engine::RoutineOf<DevReply> upload = ImageUpload(std::move(*png));
    DevReply reply = co_await std::move(upload);
    if (reply.httpError)
        engine::Log::Warning("image upload: " + reply.error);
    else
        engine::Log::Info(std::to_string(reply.responseCode) + " " + reply.text());
    isProcessing = false;
}

}  // namespace tools

// The world reset between tests puts these back to their start-up values.
namespace {
// The variable exists for its initialiser, which registers the statics during program start. A new
// static of this form belongs in the list too, or its value would carry over from one test to the
// next.
[[maybe_unused]] const bool kCreateStoryManagerStatics = engine::World::KeepStatics(
    "CreateStoryManager", tools::CreateStoryManager::static_data, tools::CreateStoryManager::dropdownValue,
    tools::CreateStoryManager::bak_inputfield, tools::CreateStoryManager::bak_dropdown_ticket,
    tools::CreateStoryManager::bak_dropdown_honbun01Select, tools::CreateStoryManager::bak_dropdown_honbun02Select);
}  // namespace
