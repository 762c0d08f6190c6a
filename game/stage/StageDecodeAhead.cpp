// Pictures of the tag lines ahead, decoded while the player reads, so that
// the frame of a background, CG or cut-in change only shows it.
#include "engine/core/Files.h"
#include "game/stage/ColourForm.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StagePictures.h"
#include "game/story/ScriptText.h"

namespace stage {

using story::Contains;

// The names are worked out as the tags will: with the time of day as it is
// now, which a tag in between may still change (then one decode is wasted).
void StageDisplay::DecodeAhead(const std::string& line) {
    if (line.find('[') == std::string::npos) return;
    for (const std::string& name : table.stageList) {
        if (!NamesStage(line, name)) continue;
        const std::string* suffix = StageTable::TimeSuffixOf(line);
        auto [first, second] = BackgroundCandidates(table.stage[name], suffix ? *suffix : stagetime);
        DecodeBackgroundAhead(first, second);
    }
    if (Contains(line, "[bg") && Contains(line, " file")) {
        const std::string value = story::Attribute(line, "file").value_or("");
        if (!value.empty() && !IsColourForm(value)) {
            auto [first, second] = BackgroundCandidates(value, stagetime);
            DecodeBackgroundAhead(first, second);
        }
    }
    if (Contains(line, "[ev") && !Contains(line, "[evf") && !Contains(line, "[eval") && !HidesPicture(line)) {
        std::string name = PictureTagFile(line);
        if (name.empty()) name = story::TagFirstWord(line);
        DecodeCGAhead(name);
    }
    if (Contains(line, "[cutin ") && !HidesPicture(line)) {
        const std::string value = PictureTagFile(line);
        if (!value.empty() && !IsColourForm(value)) DecodeCutinAhead(value);
    }
}

// The record's pictures decode side by side while the rebuild takes the first.
void StageDisplay::DecodeRecordAhead(const story::StageRecord& record) {
    if (!record.loadbg.empty() && !IsColourForm(record.loadbg)) {
        auto [first, second] = BackgroundCandidates(record.loadbg, record.stagetime);
        DecodeBackgroundAhead(first, second);
    }
    if (!record.loadcg.empty()) DecodeCGAhead(record.loadcg);
    for (const std::string& value : record.loadCutin)
        if (!value.empty() && !IsColourForm(value)) DecodeCutinAhead(value);
}

}  // namespace stage
