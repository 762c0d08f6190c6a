#pragma once
// The part of the kept header that names the current screen: one page-name
// object per screen and a one-line description that scrolls sideways when it
// is longer than its frame; on the home screen the status block instead.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedListener.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class HeaderPagenameManager : public engine::MonoBehaviour {
public:
    enum Type : int { Type_A = 0, Type_B = 1 };

    // Text scrolled per frame, in canvas units, and the frames it rests at its start.
    static constexpr float kScrollStep = 5.0f;
    static constexpr float kRestFrames = 120.0f;
    // The smallest size a description shrinks to so that it fits its view before it has to scroll.
    static constexpr int kDescriptionMinSize = 20;

    Type type = Type_A;
    engine::Ref<engine::GameObject> statusUI, pageNameUI, pagenameOnlyUI;
    engine::Ref<engine::Text> pageDescription;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    engine::Ref<engine::GameObject> changename, characterintro, chat, datetransfer, eventlist, free, gacha, help,
        imagealbum, menu, mydate, mindcheck, recommended, scenarioalbum, selectchara, story, languageselect, birthday,
        itembox, checklist, stresscheck, checkresult, trade, voicealbum, faq, osusume, eventfaq, eventendselect, tech;
    float countf = 0;

    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    bool CheckPageNameUIShow(const std::string& targetName);
    void CheckPageNameShow(const std::string& targetName);
    void SetPageDescription(const std::string& text);

    // The page-name field of each member name, in table order (the template binds by it).
    struct Slot {
        const char* name;
        engine::Ref<engine::GameObject> HeaderPagenameManager::*object;
    };
    static const std::vector<Slot>& Slots();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Show(const std::string& name);
    float DescriptionWidth() const;
    void FitDescription();
    int descriptionSize_ = 0;  // the size the header gives the description
    engine::ScopedListener<engine::Scene*, engine::LoadSceneMode> loads_;
    engine::ScopedListener<engine::Scene*, engine::Scene*> activeChanges_;
};
