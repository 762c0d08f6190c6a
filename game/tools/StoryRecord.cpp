/*
 * Turns story records into JSON and back, and joins the form's texts into the tagged script that
 * the preview plays. Writing goes through the engine's JSON writer and then copies the keys over
 * in the order of a fixed list, so that list and the field list must name the same fields. The
 * preview script is built from top to bottom, with the choices of each block placed straight after
 * its text and jumping on to the next part. The functions keep no state between calls.
 */
#include "game/tools/StoryRecord.h"

#include "engine/data/Json.h"
#include "game/story/ScriptText.h"

namespace tools {

// The member names listed here are also the JSON keys, so renaming a member changes the record
// format.
VELQ_JSON_FIELDS(SelectData, selectText, trust, text)
VELQ_JSON_FIELDS(StoryData, id, management_id, title, targetChara, ticket, stage, storyNo, arasuzi01, honbun01,
                 arasuzi02, honbun02, honbun01Select, honbun01Select01, honbun01Select01_SelectText,
                 honbun01Select01_Trust, honbun01Select02, honbun01Select02_SelectText, honbun01Select02_Trust,
                 honbun01Select03, honbun01Select03_SelectText, honbun01Select03_Trust, honbun02Select,
                 honbun02Select01, honbun02Select01_SelectText, honbun02Select01_Trust, honbun02Select02,
                 honbun02Select02_SelectText, honbun02Select02_Trust, honbun02Select03, honbun02Select03_SelectText,
                 honbun02Select03_Trust, gouryu, selectData01, selectData02)

namespace {

// The lenient writer keeps keys sorted; the record file keeps field order.
nlohmann::ordered_json Ordered(const nlohmann::json& v) {
    // Anything but an object is written to text and parsed again, which carries it into the other
    // JSON type with its value unchanged.
    if (!v.is_object()) return nlohmann::ordered_json::parse(v.dump());
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = Ordered(it.value());
    return out;
}

#define VELQ_STORY_FIELD_NAME(f) #f,
// Each name becomes a string by way of the macro. A new record field has to be added here and in
// the field list above: if it is only there, StoryDataJson leaves it out; if it is only here, the
// lookup by key throws.
constexpr const char* kFieldOrder[] = {VELQ_JSON_FOR_EACH(
    VELQ_STORY_FIELD_NAME, id, management_id, title, targetChara, ticket, stage, storyNo, arasuzi01, honbun01,
    arasuzi02, honbun02, honbun01Select, honbun01Select01, honbun01Select01_SelectText, honbun01Select01_Trust,
    honbun01Select02, honbun01Select02_SelectText, honbun01Select02_Trust, honbun01Select03,
    honbun01Select03_SelectText, honbun01Select03_Trust, honbun02Select, honbun02Select01, honbun02Select01_SelectText,
    honbun02Select01_Trust, honbun02Select02, honbun02Select02_SelectText, honbun02Select02_Trust, honbun02Select03,
    honbun02Select03_SelectText, honbun02Select03_Trust, gouryu, selectData01, selectData02)};
#undef VELQ_STORY_FIELD_NAME

// The two halves of one jump: the tail closes the choice's tag and names the target, and the label
// marks where that target begins. The name between "*" and the end must be the same in both.
struct ChoiceLabel {
    const char* tail;
    const char* label;
};
constexpr ChoiceLabel kBlock1Labels[] = {{" target=*select01_01]", "*select01_01|"},
                                         {" target=*select01_02]", "*select01_02|"},
                                         {" target=*select01_03]", "*select01_03|"}};
constexpr ChoiceLabel kBlock2Labels[] = {{" target=*select02_01]", "*select02_01|"},
                                         {" target=*select02_02]", "*select02_02|"},
                                         {" target=*select02_03]", "*select02_03|"}};

// Writes the choice tags, then the select tag, then one branch per choice. A choice with no text
// is left out of both loops but the others keep their numbers: with only 1 and 3 filled in block
// 1, the branches are select01_01 and select01_03. Each branch closes with the jump in next,
// without which it would run on into the following branch.
void AppendChoices(std::string& out, const StoryBlock& block, const ChoiceLabel (&labels)[3], const char* next) {
    if (!block.endsInChoices) return;
    for (size_t k = 0; k < 3; ++k) {
        if (block.choices[k].text.empty()) continue;
        // A quote, bracket or line break typed in a caption would end the tag early.
        out += "\n[seladd text=\"" + story::WriteChoiceLabel(block.choices[k].caption) + "\"" + labels[k].tail + "\n";
    }
    out += "[select]\n";
    for (size_t k = 0; k < 3; ++k) {
        if (block.choices[k].text.empty()) continue;
        out += std::string(labels[k].label) + "\n\n" + block.choices[k].text + "\n" + next + "\n";
    }
}

}  // namespace

nlohmann::ordered_json StoryDataJson(const StoryData& data) {
    const nlohmann::json sorted = engine::Json::Write(data);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* key : kFieldOrder) out[key] = Ordered(sorted.at(key));
    return out;
}

std::optional<StoryData> DecodeStoryData(const std::string& text) {
    // The last argument turns off exceptions, so malformed text gives a discarded value instead of
    // a throw. A reply that is valid JSON but an array or a number is turned away too.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    StoryData data;
    engine::Json::Read(j, data);
    return data;
}

// Both blocks rejoin the main line after a choice: the branches of the first jump to the second
// block, and those of the second jump to the closing text.
std::string BuildPreviewScript(const StoryPreviewForm& form) {
    std::string out = "*honbun01|\n" + form.block1.text;
    AppendChoices(out, form.block1, kBlock1Labels, "[next target=*honbun02]");
    out += "*honbun02|\n" + form.block2.text;
    AppendChoices(out, form.block2, kBlock2Labels, "[next target=*gouryu]");
    out += "*gouryu|\n" + form.gouryu;
    return out;
}

// Uses the text as typed, so "03" stays "03". Stage "3" with no story number gives "1_3", and two
// empty fields give "1".
std::string ManagementCodeDisplay(const std::string& stageText, const std::string& storyNoText) {
    std::string out = "1";
    if (!stageText.empty()) out += "_" + stageText;
    if (!storyNoText.empty()) out += "_" + storyNoText;
    return out;
}

// Always has three parts, even for zeros: stage 3 and story 12 give "1_3_12", and 0 and 0 give
// "1_0_0".
std::string ManagementCode(int stage, int storyNo) {
    return "1_" + std::to_string(stage) + "_" + std::to_string(storyNo);
}

}  // namespace tools
