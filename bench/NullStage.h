/*
 * Stands in for the story's stage: its routines share one empty coroutine, so a script waiting on
 * them goes on without stage work. Only the cast list, the show-or-hide test and the rebuild count
 * do more.
 */
#pragma once
// A stage display that draws nothing and ends every routine at once, so a
// benchmark's figures are the interpreter's own; it counts the rebuilds.
#include <memory>
#include <string>
#include <vector>

#include "game/story/StoryPorts.h"

namespace bench {

// The co_return makes this a coroutine; without it the function would have no Routine to return.
inline engine::Routine Done() { co_return; }

class NullStage : public story::IStageDisplay {
public:
    int rebuilds = 0;
    void InitFaceInfo() override {}
    void InitCharaInfo(std::vector<std::string>& charaList) override { charaList = {"ハル", "ミナ", "ソラ"}; }
    engine::Routine EVFunc(std::string) override { return Done(); }
    engine::Routine EFFunc(std::string) override { return Done(); }
    engine::Routine CutInFunc(std::string) override { return Done(); }
    engine::Routine BGFunc(std::string) override { return Done(); }
    engine::Routine AllImageDelete(std::string) override { return Done(); }
    engine::Routine CharaImageDelete(std::string) override { return Done(); }
    engine::Routine IconFunc(std::string) override { return Done(); }
    engine::Routine EnvAction(std::string, std::string) override { return Done(); }
    engine::Routine CharaFunc(std::string, int) override { return Done(); }
    engine::Routine CharaPreLoad(story::ScriptReader, std::shared_ptr<const std::string>, bool) override {
        return Done();
    }
    engine::Routine CacheClear() override { return Done(); }
    engine::Routine AiCatch() override { return Done(); }
    // The space before 出 ties the match to the start of a word: "[ハル 制服 正面 出右 右]" gives true, a
    // tag without such a word false.
    bool CheckBustUpShowAndHide(const std::string& line) override { return line.find(" 出") != std::string::npos; }
    engine::Routine RebuildStage(StageRecord) override {
        // Counted at the call itself, since this is a plain function, even if the returned routine
        // is never run.
        ++rebuilds;
        return Done();
    }
};

}  // namespace bench
