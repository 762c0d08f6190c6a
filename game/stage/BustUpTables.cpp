// The parts tables of the common bodies: the body picture and the per-face
// layer names of one character's look.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/ui/Graphic.h"
#include "game/assets/WebPreViewScript.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaPictures.h"
#include "game/stage/FaceParts.h"
#include "game/stage/Split.h"

namespace stage {

namespace {

using Rows = std::vector<std::vector<std::string>>;

ChangeEXTRAParts* LayerAt(engine::GameObject* body, const std::string& path) {
    engine::RectTransform* t = body->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<ChangeEXTRAParts>() : nullptr;
}

// The table's rows when it has a body picture (field 0 of row 1); none
// otherwise. The source is the preview mode's; a table that is read but
// unusable is logged by where it came from.
std::optional<Rows> TableOf(const std::string& stem, std::string& where) {
    std::optional<PartsTableSource> source = PartsTableText(stem);
    if (!source) return std::nullopt;
    where = source->where;
    Rows rows = ReadPartsTable(source->text);
    if (rows.empty() || rows[0].empty() || rows[0][0].empty()) {
        engine::Log::Warning("parts table " + where + " has no body picture in its first row; ignored");
        return std::nullopt;
    }
    return rows;
}

// The rows among the first `faces` that lack a field the layers need, logged in one line.
void LogShortRows(const Rows& rows, size_t faces, size_t fields, const std::string& where) {
    std::string shortRows;
    for (size_t k = 0; k < faces && k < rows.size(); ++k)
        if (rows[k].size() <= fields) shortRows += (shortRows.empty() ? "" : ", ") + std::to_string(k + 1);
    if (!shortRows.empty())
        engine::Log::Warning("parts table " + where + ": rows " + shortRows + " lack layer names; kept as they were");
}

// The body picture of a table by the preview mode; none leaves the base without one.
void SetBodyPicture(engine::GameObject* body, const std::string& folder, const std::string& name) {
    engine::RectTransform* base = BodyBase(body);
    auto* image = base ? base->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    ShowOrHide(image, CharaPicture(name, true, [&] { return engine::LoadSpriteResource(folder + name); }));
}

// Where a common body's pictures lie.
const char* BodyFolder(CharaPrefabType kind) { return kind == CharaPrefabType::CommonTypeB ? "charaimage/" : "base/"; }

// Row k of the table for face k, when the table reaches that far.
const std::vector<std::string>* RowFor(const Rows& rows, size_t k) { return k < rows.size() ? &rows[k] : nullptr; }

}  // namespace

Rows ReadPartsTable(std::string_view text) {
    Rows rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        rows.push_back(Split(text.substr(start, end - start), ','));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return rows;
}

void BustUp::ApplyCommonTypeATable(engine::GameObject* body, const std::string& stem) const {
    if (!body) return;
    std::string where;
    std::optional<Rows> rows = TableOf(stem, where);
    if (!rows) return;
    SetBodyPicture(body, BodyFolder(CharaPrefabType::CommonTypeA), (*rows)[0][0]);
    ChangeEXTRAParts* kao = LayerAt(body, "base/face/layer/kao");
    if (!kao) return;
    auto& names = kao->parts2;
    LogShortRows(*rows, names.size(), 1, where);
    for (size_t k = 0; k < names.size(); ++k) {
        const std::vector<std::string>* row = RowFor(*rows, k);
        if (!row)
            names[k] = names[0];
        else if (row->size() > 1)
            names[k] = (*row)[1];
    }
}

void BustUp::ApplyCommonTypeBTable(engine::GameObject* body, const std::string& stem) const {
    if (!body) return;
    std::string where;
    std::optional<Rows> rows = TableOf(stem, where);
    if (!rows) return;
    SetBodyPicture(body, BodyFolder(CharaPrefabType::CommonTypeB), (*rows)[0][0]);
    std::array<ChangeEXTRAParts*, 5> layers{};
    std::array<bool, 5> inUse{};
    for (size_t j = 0; j < layers.size(); ++j)
        layers[j] = LayerAt(body, "base/face/layer/layer0" + std::to_string(j + 1));
    if (!layers[0]) return;
    const size_t faces = layers[0]->parts2.size();
    LogShortRows(*rows, faces, 1, where);
    for (size_t k = 0; k < faces; ++k) {
        const std::vector<std::string>* row = RowFor(*rows, k);
        for (size_t j = 0; j < layers.size(); ++j) {
            if (!layers[j] || k >= layers[j]->parts2.size()) continue;
            auto& names = layers[j]->parts2;
            if (!row) {
                names[k] = names[0];
            } else if (row->size() > j + 1) {
                names[k] = (*row)[j + 1];
                inUse[j] = true;
            }
        }
    }
    for (size_t j = 0; j < layers.size(); ++j)
        if (layers[j]) layers[j]->gameObject()->SetActive(inUse[j]);
}

void ApplyPreviewBodyPicture(engine::GameObject* body) {
    const PreviewSteps steps = PreviewStepsOf(WebPreViewScript::preViewMode);
    if (!steps.server && !steps.local) return;  // the player's mode keeps the template's picture
    engine::RectTransform* base = BodyBase(body);
    auto* image = base ? base->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    engine::SpritePtr own = image->sprite;
    const std::string name = own ? own->name : std::string();
    if (name.empty()) return;
    // AllServer sets what the server gave, even none; the other modes fall back to the template's picture.
    ShowOrHide(image, CharaPicture(name, true, [&] { return own; }));
}

std::optional<std::string> BustUp::CommonBodyPicture(CharaPrefabType kind, int i, const StateDic& looks) const {
    const std::optional<PartsTableSource> table = PartsTableText(PartsTableStem(kind, i, looks));
    const Rows rows = table ? ReadPartsTable(table->text) : Rows{};
    if (rows.empty() || rows[0].empty() || rows[0][0].empty()) return std::nullopt;
    return BodyFolder(kind) + rows[0][0];
}

}  // namespace stage
