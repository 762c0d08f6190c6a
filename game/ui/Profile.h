#pragma once
// The profile screen: the player's name, number and birthday, and for each
// character the progress of each of its stories.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"

class MyDataManager : public engine::MonoBehaviour {
public:
    struct Data {
        const VELQMainSystem::StoryStatusScenarioData* scenarioData = nullptr;
        const VELQMainSystem::MyData* myData = nullptr;
    };
    engine::Ref<engine::Text> userNameText, idText, birthDayText;
    // Element k: the character at position k + 1 (position 0 is no character).
    std::vector<engine::Ref<engine::Text>> charaTexts;

    // One character's text from its rows, labels in the current language.
    static std::string CharaText(const std::vector<Data>& rows);

protected:
    void Awake() override;
};

void RegisterProfileScene();
