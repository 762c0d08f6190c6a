// "[charaimage": every character on stage fades out together and is removed;
// every state record is reset either way.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ScriptText.h"

namespace stage {

// Turns milliseconds into a count of frames, fractions kept, taking 16.7 ms as one frame at a rate
// of 60. At 60, 500 ms gives about 29.9 steps; at 30, about 15.
float StepsOfMilliseconds(int ms) {
    if (ms == 0) return 0;
    const float rate = static_cast<float>(engine::FramePacing::targetFrameRate);
    return static_cast<float>(ms) / ((60.0f / rate) * 16.7f);
}

// Caps only the upper end: a negative time passes through unchanged, and the fade below then runs
// no step.
int AwaitedMilliseconds(int ms, const std::string& line) {
    if (ms <= kLongestAwaitedMs) return ms;
    engine::Log::Warning("stage: time " + std::to_string(ms) + " ms is cut to " + std::to_string(kLongestAwaitedMs) +
                         " ms: " + line);
    return kLongestAwaitedMs;
}

engine::Routine StageDisplay::CharaImageDelete(std::string line) {
    // Both lists are filled before the first wait, so the fade works on the characters that stood
    // here when the tag ran, not on later ones.
    std::vector<engine::Ref<engine::CanvasGroup>> groups;
    std::vector<engine::Ref<engine::GameObject>> objlist;
    const std::vector<std::string>& names = ADVManagerStatics::CharaList;
    for (size_t i = 0; i < slots.CharaObjects.size() && i < names.size(); ++i) {
        if (slots.OnStage(i)) {
            groups.emplace_back(slots.CharaObjects[i]->GetComponent<engine::CanvasGroup>());
            objlist.push_back(slots.CharaObjects[i]);
        }
        if (slots.CharaFaceObjects[i]) objlist.push_back(slots.CharaFaceObjects[i]);
        slots.InitCharaStateDic(chara, names[i], true);
    }
    if (!story::Contains(line, " hide") && !story::Contains(line, " delete")) co_return;
    co_await engine::NextFrame{};
    int ms = 500;
    // A time= that can't be read counts as 0, which skips the fade; without time= it takes 500 ms.
    if (story::Contains(line, " time=")) ms = story::ParseInt(story::Attribute(line, "time=").value_or("")).value_or(0);
    ms = AwaitedMilliseconds(ms, line);
    if (!ADVManagerStatics::universal) {
        const float endframe = StepsOfMilliseconds(ms);
        StageObjects& O = objects();
        // For 500 ms at a rate of 60 this makes 30 passes, frame 0 to 29. The last one leaves
        // alpha near 0.03, so the zero has to be set after the loop.
        for (int frame = 0; static_cast<float>(frame) < endframe && !FinishRequested(); ++frame) {
            if (O.imageMaterial && O.imageMaterial->color().a <= 0) break;
            for (auto& g : groups)
                if (g) g->alpha = 1 - static_cast<float>(frame) / endframe;
            co_await engine::NextFrame{};
        }
    }
    for (auto& g : groups)
        if (g) g->alpha = 0;
    for (auto& obj : objlist)
        if (obj) engine::Destroy(obj.get());
    slots.windowface.clear();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

}  // namespace stage
