// Pictures of the tag lines ahead, decoded while the player reads, so that
// the frame of a background, CG or cut-in change only shows it.
#include <algorithm>

#include "engine/core/Files.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/assets/WebPreViewScript.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaPictures.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/CharaVerbs.h"
#include "game/stage/ColourForm.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StagePictures.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

using story::Contains;

namespace {

// Where the line after the first label line headed `label` starts, looked
// for from `from` on (most jumps go a little way ahead) and then from the
// top; npos without one.
size_t AfterLabel(std::string_view text, std::string_view label, size_t from) {
    constexpr size_t npos = std::string_view::npos;
    auto search = [text, label](size_t begin, size_t end) {
        for (size_t at = text.find(label, begin); at != npos && at < end; at = text.find(label, at + 1)) {
            if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r') continue;
            const size_t head = at + label.size();
            if (head < text.size() && text[head] != '|' && text[head] != '\r' && text[head] != '\n') continue;
            return story::NextLineStart(text, story::LineEnd(text, at));
        }
        return npos;
    };
    from = std::min(from, text.size());
    const size_t ahead = search(from, text.size());
    return ahead != npos ? ahead : search(0, from);
}

}  // namespace

// The names are worked out as the tags will: with the time of day as it is
// now, which a tag in between may still change (then one decode is wasted).
void StageDisplay::DecodeAhead(const std::string& line) {
    lookedAhead_ = true;
    if (line.find('[') == std::string::npos) return;
    DecodeSceneryAhead(line);
    const std::vector<std::string>& names = ADVManagerStatics::CharaList;
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && Contains(line, "[" + names[i])) DecodeCharacterAhead(static_cast<int>(i), line);
    DecodeAheadAtJump(line);
}

void StageDisplay::DecodeSceneryAhead(const std::string& line) {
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

// The story goes on at the label, so its set-up is what the next blocks show.
// Followed one jump deep: a jump there is read when the story gets to it.
void StageDisplay::DecodeAheadAtJump(const std::string& line) {
    if (followingJump_ || !Contains(line, "[next") || Contains(line, " file") || Contains(line, " storage")) return;
    const std::shared_ptr<const std::string> script = aheadScript_.lock();
    if (!script) return;
    const std::string target = story::Attribute(line, "target").value_or("");
    if (!story::StartsWith(target, "*")) return;
    ADVManager* adv = story::FindStoryController();
    if (!adv) return;
    // The main script's labels are found in its index, as the jump will find them; another text is short.
    size_t after = std::string_view::npos;
    if (const story::LabelIndex* labels = adv->LabelsOf(script.get())) {
        if (auto place = labels->FindNear(*script, target, aheadFrom_)) after = place->after;
    } else {
        after = AfterLabel(*script, target, aheadFrom_);
    }
    if (after == std::string_view::npos) return;
    followingJump_ = true;
    adv->DecodeAheadOfBlock(story::ScriptReader(script, after));
    followingJump_ = false;
}

// The body and face pictures of the look the line gives the character,
// worked out from its look as it is now, so that making the copies later
// (the pre-load, an appearance) finds them decoded.
void StageDisplay::DecodeCharacterAhead(int i, const std::string& line) {
    if (HasAnyVanishWord(line)) return;
    const std::string& name = ADVManagerStatics::CharaList[static_cast<size_t>(i)];
    const auto known = chara.CharaStateDic.find(name);
    const std::vector<std::string> record = known == chara.CharaStateDic.end() ? std::vector<std::string>{}
                                                                               : known->second;
    auto [dress, dir] = LineLook(name, line, record);
    DecodeLookAhead(i, dress, dir);
}

// The body and face pictures of one look of a character.
void StageDisplay::DecodeLookAhead(int i, const std::string& dress, std::string dir) {
    const std::string& name = ADVManagerStatics::CharaList[static_cast<size_t>(i)];
    const auto& lists = chara.CharaDic[name];
    if (dir.empty() && lists.size() > 1 && !lists[1].empty()) dir = lists[1][0];
    const BustUp::StateDic look{{name, {dress, dir, ""}}};
    const std::optional<std::string> body = bustup.GetBustUpFileName(i, look);
    if (!body) return;
    // Pictures the preview sources give come from those first where the mode has them.
    const PreviewSteps steps = PreviewStepsOf(WebPreViewScript::preViewMode);
    const bool builtInOnly = !steps.server && !steps.local;
    if (!IsTemplateFile(*body)) {
        if (builtInOnly) engine::DecodeResourceAhead("base/" + engine::Files::Stem(*body));
        return;
    }
    for (const std::string& picture : TemplatePictures(engine::Files::Stem(*body)))
        engine::DecodeResourceAhead(picture);
    const CharaPrefabType kind = CharaPrefabTypeOf(*body);
    // A common body wears the picture its look's parts table names.
    if ((kind == CharaPrefabType::CommonTypeA || kind == CharaPrefabType::CommonTypeB) && builtInOnly)
        if (const std::optional<std::string> picture = bustup.CommonBodyPicture(kind, i, look))
            engine::DecodeResourceAhead(*picture);
    if (kind != CharaPrefabType::Designated) return;
    const std::string face = CompleteFaceFileName(*body, bustup.GetBustUpFaceFileName(i, look));
    for (const std::string& picture : TemplatePictures(engine::Files::Stem(face))) engine::DecodeResourceAhead(picture);
}

// The record's pictures, the cast's among them, decode side by side while
// the rebuild takes them one after another.
void StageDisplay::DecodeRecordAhead(const story::StageRecord& record) {
    const std::vector<std::string>& cast = ADVManagerStatics::CharaList;
    for (const std::string& name : record.layerlist) {
        const auto i = std::find(cast.begin(), cast.end(), name);
        const auto state = record.CharaStateDic.find(name);
        if (i == cast.end() || state == record.CharaStateDic.end() || state->second.size() < 2) continue;
        DecodeLookAhead(static_cast<int>(i - cast.begin()), state->second[0], state->second[1]);
    }
    if (!record.loadbg.empty() && !IsColourForm(record.loadbg)) {
        auto [first, second] = BackgroundCandidates(record.loadbg, record.stagetime);
        DecodeBackgroundAhead(first, second);
    }
    if (!record.loadcg.empty()) DecodeCGAhead(record.loadcg);
    for (const std::string& value : record.loadCutin)
        if (!value.empty() && !IsColourForm(value)) DecodeCutinAhead(value);
}

}  // namespace stage
