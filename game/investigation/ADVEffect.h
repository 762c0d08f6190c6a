#pragma once
// A short pop-up effect (a hit, a miss, a craft's success or failure, or a
// custom picture): the picture zooms and fades out with a system sound, the
// callback runs once when the fade ends, then the effect goes.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/assets/SpriteAtlasManager.h"

class ADVEffect : public engine::MonoBehaviour {
public:
    enum class Type : int { NONE = 0, ATTACK = 1, MISS = 2, CRAFT_OK = 3, CRAFT_NG = 4, CUSTOM = 5 };
    static constexpr const char* kTemplate = "ADVEffect";

    engine::Ref<engine::Image> image;
    float intervalTick = 0.02f;
    float interval = 0.4f;
    float zoomStart = 1;
    float zoomEnd = 1.5f;
    std::string seAttack = "sysse_ok";
    std::string seMiss = "sysse_cancel";
    std::string seCraftSuccess = "sysse_ok";
    std::string seCraftFailed = "sysse_cancel";
    std::function<void()> callback;
    Type type = Type::NONE;
    bool isImageSet = false;
    bool isFadeEnd = false;
    bool isZoomEnd = false;

    static const char* TypeName(Type type);
    static ADVEffect* Create(engine::GameObject* parent, Type type, const std::string& filename,
                             std::function<void()> callback);
    void Initialize(Type type, const std::string& filename, std::function<void()> callback);
    void ReplaceImage(const std::string& filename);
    engine::Routine FadeImage(engine::Ref<engine::Image> image, float interval, bool isFadeIn, bool isHalf);
    engine::Routine ZoomImage(engine::Ref<engine::Image> image, float interval, float zoomStart, float zoomEnd);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rect_;
};
