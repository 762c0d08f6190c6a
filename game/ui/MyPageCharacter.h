#pragma once
// The home screen's character as a bust-up of the stage cast, following the
// character the home voice line shows (its arrows change it), or one fixed
// character (`characterNo`) where no voice line leads. Which look each server
// character wears is content ("Json/HomeCharacters").
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/ui/HomeCommentScript.h"

class MyPageCharacter : public engine::MonoBehaviour {
public:
    static constexpr const char* kLooksPath = "Json/HomeCharacters";

    struct Look {
        std::string name, dress, type, face;
    };
    // The look of a server character id; nullopt (logged) when it has none.
    static std::optional<Look> LookOf(const std::string& characterID);

    engine::Ref<HomeCommentScript> comment;
    int characterNo = -1;  // followed when there is no comment
    engine::Ref<engine::GameObject> body;  // the bust-up shown now
    int shownNo = -1;
    float scale = 1.0f;

protected:
    void LateUpdate() override;

private:
    void Show(int characterNo);
};
