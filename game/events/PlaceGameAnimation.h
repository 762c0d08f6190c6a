#pragma once
// The place game's picture under the result: the place played as the
// background, the outcome's marker and the selected character reacting to
// it. It reads the last "user/randomgame/play" reply and posts nothing.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

class MiniGameAnimation : public engine::MonoBehaviour {
public:
    struct CharaData {
        std::array<std::string, 4> win;  // per place; pictures separated by ';'
    };
    struct CharaCommonData {
        std::array<std::string, 4> draw, lose;  // per place
    };

    // Tests seed it.
    static inline std::mt19937 random{std::random_device{}()};

    engine::Ref<engine::Image> image_bg;
    std::array<std::string, 4> bgFiles;
    engine::Ref<engine::Image> image_chara;
    std::vector<CharaData> charaData;  // index = selectCharaNumber - 1
    CharaCommonData charaCommonData;
    engine::Ref<engine::GameObject> obj_excellent, obj_great, obj_nice;

    // The picture path of an outcome at a place (from 1) for a character
    // (from 1), or empty when the outcome is none of the three; draws the
    // random choices.
    static std::string ChoosePicture(const std::vector<CharaData>& charas, const CharaCommonData& common,
                                     const std::string& result, int place, int chara);

    // A picture path's sprite name: no folders, no extension.
    static std::string SpriteName(const std::string& path);

protected:
    void Start() override;
};
