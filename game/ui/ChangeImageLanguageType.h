#pragma once
// An image that shows the player's language version of a downloaded
// picture: "title.png" becomes "title_en.png" in English, looked for under
// its enciphered cache name first, then under the plain name. While any such
// picture loads, isProcessing holds the scene change and the faders back.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/core/widgets/LocalisedImageLoads.h"

class FileManager;

class ChangeImageLanguageType : public engine::MonoBehaviour {
public:
    std::string baseFileName;
    FileManager* filemanager = nullptr;
    engine::Ref<engine::Image> image;

    static inline bool& isProcessing = LocalisedImageLoads::isProcessing;
    static inline int& count = LocalisedImageLoads::count;

    // "stem" + language suffix + extension.
    static std::string LocalisedName(const std::string& baseName);
    // The name the picture is read under: the cache name when that file
    // exists, else the localised name; empty when neither exists.
    std::string ResolvedName() const;
    // Loads the plain-named localised picture at once, without waiting.
    void Process();
    static engine::SpritePtr SpriteFromTexture2D(const engine::TexturePtr& texture);

protected:
    void Awake() override;
    void Start() override;
    // A scene that goes while a picture still loads must not hold the next
    // change back: the unfinished load is taken off the count.
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine();
    engine::Routine KeepProcessing();
    void Show(const engine::TexturePtr& texture);
    void Finish();

    bool counted_ = false;
};
