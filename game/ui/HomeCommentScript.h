#pragma once
// A character on the home screen with one of its home voice lines: picture,
// text and voice, drawn at random from the last home-voice reply; arrows step
// to the next character that has lines.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"

class HomeCommentScript : public engine::MonoBehaviour {
public:
    enum Type : int { Type_A = 0, Type_B = 1 };
    static constexpr int kSearchTries = 31;

    Type type = Type_A;
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::Text> commentText;
    std::vector<std::string> charaImageFileNames;

    std::vector<VELQMainSystem::HomeVoiceData> voiceDataList;
    int characterNo = 0;
    int random = 0;

    // Bound to the arrows (+1, -1).
    void CharacterChange(int add);
    void PlayVoice();

protected:
    void Start() override;

private:
    // The lines of characterNo; true when it has any.
    bool InitVoiceDataList();
    void CharacterImageSet();
    void Wrap();
};
