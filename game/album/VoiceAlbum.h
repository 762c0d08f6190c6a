#pragma once
// The voice album: one character's collectable lines per tab. An owned line
// plays; its first play is reported to the server once, and lines owned but
// not heard carry a "new" mark on their row and their tab. A line not owned
// shows how it is unlocked.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/TabManager.h"

class AudioManager;

class VoiceAlbum : public engine::MonoBehaviour {
public:
    engine::Ref<TabManager> TAB1;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> content;
    std::string voice_frame_prefab;
    std::string voice_frame_unhave_prefab;
    engine::Ref<engine::Text> commingSoonText;

    int tab1No = 0;
    AudioManager* audioManager = nullptr;

    void TabIconUpdate();
    void InitVoiceList();
    engine::Routine PlayVoice(VELQMainSystem::AlbumVoiceData voiceData, engine::Ref<engine::GameObject> newIcon);

    // The character ID tab k stands for (character k + 1); empty when there is none.
    static std::string TabCharacterID(int k);

protected:
    void Start() override;
    void Update() override;

private:
    void AddRow(const VELQMainSystem::AlbumVoiceData& line, size_t at);
};

namespace album {
void RegisterVoiceAlbumScene();
}  // namespace album
