// Routines the interpreter starts that are not pictures: the tables, the
// stage set-up and the tags the stage leaves to others.
#include "game/stage/StageDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/CharaTemplates.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

bool FinishRequested() { return ADVManagerStatics::enterkey || ADVManagerStatics::skip || ADVManagerStatics::_config; }

int FramesOf(const std::string& line, int otherwise) {
    auto value = story::Attribute(line, "time");
    if (!value) return otherwise;
    auto ms = story::ParseInt(*value);
    if (!ms) return otherwise;
    return static_cast<int>(static_cast<double>(*ms) / 1000.0 * engine::FramePacing::targetFrameRate);
}

void CopyToTwin(engine::Image& layer, engine::Image& twin) {
    twin.set_enabled(true);
    twin.sprite = layer.sprite;
    twin.color = layer.color;
    if (twin.sprite)
        twin.SetNativeSize();
    else
        twin.transform()->sizeDelta = layer.transform()->sizeDelta;
}

engine::Routine LinearFade(StageLayers::ImageRef image, int frames, bool up) {
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    for (int k = 0; k < frames; ++k) {
        if (!image) co_return;
        if (FinishRequested()) {
            image->color.a = up ? 1.0f : 0.0f;
            co_return;
        }
        image->color.a += up ? step : -step;
        co_await engine::NextFrame{};
    }
}

StageLayers& StageDisplay::layers() {
    if (!layers_.live()) layers_.Attach();
    return layers_;
}

StageObjects& StageDisplay::objects() {
    if (!objects_.live()) objects_.Attach();
    return objects_;
}

void StageDisplay::InitFaceInfo() {
    // A new story scene: its own table, time word and layers.
    table.LoadBuiltIn();
    stagetime = "昼";
    prevBGFileName.clear();
    prevBGFileNameWithOutStageTime.clear();
    layers_ = {};
    objects_ = {};
    faceInfoList.clear();
    if (auto text = engine::Resources::LoadText("config/face_info"))
        faceInfoList = stage::InitFaceInfo(*text);
    else
        engine::Log::Error("stage: \"config/face_info\" is missing; no face words");
}

void StageDisplay::InitCharaInfo(std::vector<std::string>& charaList) {
    chara = {};
    if (auto text = engine::Resources::LoadText("chara/chara_info"))
        stage::InitCharaInfo(*text, charaList, chara);
    else
        engine::Log::Error("stage: \"chara/chara_info\" is missing; no characters");
    // One slot per name of the list: a name without looks still has its index.
    slots.Resize(charaList.size());
    pools.Resize(charaList.size());
    bustup.Resize(charaList.size());
    RegisterTableTemplates(chara);
}

// The caches only borrow the store's registered templates: emptying them is
// the whole release, there is no collector to run.
engine::Routine StageDisplay::CacheClear() {
    if (ADVManager* adv = story::FindStoryController()) adv->cachewait = true;
    CharaCaches::TrimCaches();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}
bool StageDisplay::CheckBustUpShowAndHide(const std::string& line) { return HasShowOrHideWord(line); }

}  // namespace stage
