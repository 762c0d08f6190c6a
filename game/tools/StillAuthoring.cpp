/*
 * Loads a numbered still list into editable rows and uploads the rows again as one file. The
 * children of Content hold the true order: adding, moving and deleting change them first, and
 * UpdateStillRegistration then rebuilds stillRegistrationList, the row numbers and the labels from
 * them. A row's controls call its CreateStillRegistration, which passes the change on to the
 * manager. Loading and saving share isProcessing, so only one of them runs at a time.
 */
#include "game/tools/StillAuthoring.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/tools/DevServerProtocol.h"
#include "game/tools/Record.h"
#include "game/tools/RecordFamilies.h"
#include "game/tools/StillPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace own = still_paths;

// A missing key or a value that is not a string gives an empty text; without the type check, get
// would throw on a number.
std::string TextAt(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string TextOf(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }
void Put(const engine::Ref<engine::InputField>& f, const std::string& text) {
    if (f) f->set_text(text);
}

}  // namespace

// ordered_json keeps the keys as written here, where plain json would sort them. The dump is a
// single line with non-ASCII characters left as they are, and no rows give {"data":[]}.
std::string StillRegistrationJson(const StillRegistrationData& d) {
    nlohmann::ordered_json stills = nlohmann::ordered_json::array();
    for (const StillData& s : d.data)
        stills.push_back({{"stillFileName", s.stillFileName},
                          {"openType", s.openType},
                          {"defaultThumnail", s.defaultThumnail},
                          {"closeThumnail", s.closeThumnail},
                          {"openThumnail", s.openThumnail}});
    return nlohmann::ordered_json{{"data", stills}}.dump(-1, ' ', false);
}

// Parsing is told not to throw and yields a discarded value for bad text. Text that is not a JSON
// object, such as "[]", gives nullopt, while an object without a "data" array, such as "{}", gives
// an empty list.
std::optional<StillRegistrationData> DecodeStillRegistration(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    StillRegistrationData d;
    auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return d;
    for (const auto& s : *data) {
        // Entries that are not objects are dropped, so the ones after them move up. An openType
        // that is missing or not an integer becomes 0, and that includes 1.0, which parses as a
        // floating-point number.
        if (!s.is_object()) continue;
        auto type = s.find("openType");
        d.data.push_back({TextAt(s, "stillFileName"),
                          type != s.end() && type->is_number_integer() ? type->get<int>() : 0,
                          TextAt(s, "defaultThumnail"), TextAt(s, "closeThumnail"), TextAt(s, "openThumnail")});
    }
    return d;
}

// Takes the 1-based position, not the row number: 12 gives "スチル１２".
std::string StillLabel(int position) {
    return "スチル" + StringWidthConverter::ConvertToFullWidth(std::to_string(position));
}

void CreateStillRegistration::DeleteThisObject() {
    if (!stillManager) return;
    // Off the content object at once, so later moves in this frame count
    // only the rows that stay.
    transform()->SetParent(nullptr);
    // -1 because the row has already left Content, so there is none to skip by number.
    stillManager->UpdateStillRegistration(-1);
    engine::Destroy(gameObject());
}

// Turns the typed 1-based position into an index: "3" becomes 2. Zero and negative numbers become
// -1, which the manager takes as the top; raising them to 0 first also keeps the subtraction from
// overflowing. The box is emptied after a move, while text that is not a number stays for
// correction.
void CreateStillRegistration::ChangeInsertPos(engine::InputField& inputField) {
    if (!stillManager) return;
    const std::optional<int> target = ParseFormNumber(inputField.text());
    if (!target) {
        engine::Log::Info("数値を入力してください");
        return;
    }
    stillManager->ChangeInsertStillRegistration(stillRegistrationNo, std::max(*target, 0) - 1);
    inputField.set_text("");
}

// The selector counts from 0 and the files from 1, so index 2 names file 3. Without a selector it
// is file 1.
std::string CreateStillManager::FileName() const {
    const int n = (dropdown_RegistrationFile ? dropdown_RegistrationFile->value() : 0) + 1;
    return std::string(kStillFamily.filePrefix) + std::to_string(n) + ".json";
}

CreateStillRegistration* CreateStillManager::AddStillRegistration() {
    return AddStillRegistration(static_cast<int>(stillRegistrationList.size()));
}

// Inserts before the row now at insertPos. The position is limited to 0 up to the row count, so
// with three rows 7 becomes 3, the bottom. Returns null when there is no Content.
CreateStillRegistration* CreateStillManager::AddStillRegistration(int insertPos) {
    if (!Content) return nullptr;
    const int p = std::clamp(insertPos, 0, static_cast<int>(stillRegistrationList.size()));
    engine::GameObject* row = engine::ui::Build(stillRegistration_prefab(), Content->transform());
    // Placing the object among its siblings is what fixes the order, since the update at the end
    // rebuilds the list from them. The component must be added before that update, which finds
    // rows by it.
    row->transform()->SetSiblingIndex(p);
    const engine::ui::Binder bind(row);
    auto* script = row->AddComponent<CreateStillRegistration>();
    script->stillNoText = bind.Get<engine::Text>(own::kRowLabel);
    script->stillFileName = bind.Get<engine::InputField>(own::kRowFileName);
    script->thumnail_default = bind.Get<engine::InputField>(own::kRowDefault);
    script->thumnail_close = bind.Get<engine::InputField>(own::kRowClose);
    script->thumnail_open = bind.Get<engine::InputField>(own::kRowOpen);
    script->openType = widgets::WireSelector(bind.Object(own::kRowOpenType), StillOpenTypes());
    script->stillManager = this;
    script->stillRegistrationNo = p;
    if (script->stillNoText) script->stillNoText->text = StillLabel(p + 1);
    stillRegistrationList.insert(stillRegistrationList.begin() + p, script);
    engine::Ref<CreateStillRegistration> self = script;
    if (auto* position = bind.Get<engine::InputField>(own::kRowPosition))
        position->onEndEdit.AddListener(
            [self, position = engine::Ref<engine::InputField>(position)](const std::string&) {
            if (self && position) self->ChangeInsertPos(*position);
        });
    if (auto* remove = bind.Get<engine::Button>(own::kRowDelete))
        remove->onClick.AddListener([self] {
            if (self) self->DeleteThisObject();
        });
    if (auto* insert = bind.Get<engine::Button>(own::kRowInsert))
        insert->onClick.AddListener([self] {
            // Reads the number at the time of the press, not the one from the build, so the new
            // row lands above this one even after moves.
            if (self && self->stillManager) self->stillManager->AddStillRegistration(self->stillRegistrationNo);
        });
    UpdateStillRegistration(-1);
    return script;
}

// A BaseNo outside the list is ignored. That check also ensures at least one row, so the upper
// limit of the clamp cannot fall below 0. With four rows, InsertNo 9 becomes 3.
void CreateStillManager::ChangeInsertStillRegistration(int BaseNo, int InsertNo) {
    const int count = static_cast<int>(stillRegistrationList.size());
    if (BaseNo < 0 || BaseNo >= count) return;
    // Past the last row is the bottom, before the first the top.
    const int final = std::clamp(InsertNo, 0, count - 1);
    engine::Log::Info("BaseNo = " + std::to_string(BaseNo));
    engine::Log::Info("InsertNo = " + std::to_string(final));
    if (auto& row = stillRegistrationList[static_cast<size_t>(BaseNo)]) row->transform()->SetSiblingIndex(final);
    UpdateStillRegistration(-1);
}

// Collects the rows in the order of Content's children, then numbers them from 0 and labels them
// from 1. A RemoveNo other than -1 leaves out the row that still carries that number, for a row
// not yet detached. Children without the row component are passed over.
void CreateStillManager::UpdateStillRegistration(int RemoveNo) {
    stillRegistrationList.clear();
    if (!Content) return;
    engine::RectTransform* content = Content->transform();
    for (int i = 0; i < content->childCount(); ++i) {
        auto* row = content->GetChild(i)->gameObject()->GetComponent<CreateStillRegistration>();
        if (!row || (RemoveNo != -1 && row->stillRegistrationNo == RemoveNo)) continue;
        stillRegistrationList.push_back(row);
    }
    for (size_t i = 0; i < stillRegistrationList.size(); ++i) {
        CreateStillRegistration* row = stillRegistrationList[i].get();
        row->stillRegistrationNo = static_cast<int>(i);
        if (row->stillNoText) row->stillNoText->text = StillLabel(static_cast<int>(i) + 1);
    }
}

void CreateStillManager::InitStillRegistration() {
    for (auto& row : stillRegistrationList)
        if (row) {
            // Detached as well as destroyed, because LoadRoutine adds new rows straight afterwards
            // and each addition collects whatever is still under Content.
            row->transform()->SetParent(nullptr);
            engine::Destroy(row->gameObject());
        }
    stillRegistrationList.clear();
}

void CreateStillManager::GetStillRegistrationData() {
    if (isProcessing) return;
    // Set before the coroutine starts and cleared at its end, so further load or save requests in
    // between are ignored.
    isProcessing = true;
    StartCoroutine(LoadRoutine());
}

engine::Routine CreateStillManager::LoadRoutine() {
    const std::string name = FileName();
    engine::Log::Info(name);
    engine::RoutineOf<DevReply> record = RecordCall(kStillFamily, {}, name);
    DevReply reply = co_await std::move(record);
    auto file = DecodeStillRegistration(reply.text());
    // The old rows stay on screen during the call and go only once the reply is there.
    InitStillRegistration();
    if (file)
        for (const StillData& s : file->data) {
            CreateStillRegistration* row = AddStillRegistration();
            // No row means no Content, so the remaining stills would fail too. Only the loop is
            // left, and isProcessing is still cleared below.
            if (!row) break;
            Put(row->stillFileName, s.stillFileName);
            if (row->openType) row->openType->set_value(s.openType);
            Put(row->thumnail_open, s.openThumnail);
            Put(row->thumnail_close, s.closeThumnail);
            Put(row->thumnail_default, s.defaultThumnail);
        }
    isProcessing = false;
}

void CreateStillManager::PushStillRegistration() {
    if (isProcessing) return;
    isProcessing = true;
    StartCoroutine(SaveRoutine());
}

// The rows and the file number are read before the wait, so edits or a change of selector during
// the upload do not affect what is sent.
engine::Routine CreateStillManager::SaveRoutine() {
    StillRegistrationData file;
    for (const auto& row : stillRegistrationList) {
        if (!row) continue;
        file.data.push_back({TextOf(row->stillFileName), row->openType ? row->openType->value() : 0,
                             TextOf(row->thumnail_default), TextOf(row->thumnail_close), TextOf(row->thumnail_open)});
    }
    std::string json = StillRegistrationJson(file);
    engine::Log::Info(json);
    // The upload takes the bare number, such as "2", where LoadRoutine passes the full file name.
    const int n = (dropdown_RegistrationFile ? dropdown_RegistrationFile->value() : 0) + 1;
    engine::RoutineOf<DevReply> upload = UploadCall(kStillFamily, {}, std::to_string(n), std::move(json));
    DevReply reply = co_await std::move(upload);
    // A failed upload is only logged; the rows stay as they are, and saving can be tried again
    // once the flag is cleared.
    if (reply.httpError)
        engine::Log::Warning("still upload: " + reply.error);
    else
        engine::Log::Info(std::to_string(reply.responseCode) + " " + reply.text());
    isProcessing = false;
}

}  // namespace tools
