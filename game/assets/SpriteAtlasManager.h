#pragma once
// Interface pictures by name. The statics hold the loaded atlases (the
// language's interface atlas, the built-in initial atlas and the ten
// story-button atlases); the component sits on an image and gives it the
// sprite of its name each time it is enabled, with the three extra pictures
// of a sprite-swapping button.
//
// An atlas asset is a JSON description naming a texture and the sprites cut
// from it (rects in pixels, y up from the bottom row):
//   {"texture": "UISpriteAtlas_tex", "sprites": [{"name": "btn_ok", "rect": [0, 0, 64, 32]}]}
// In an archive the texture is the entry of that bare name; in the built-in
// store it is a picture in the description's folder.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/AssetBundle.h"
#include "engine/gfx/SpriteAtlas.h"

class SpriteAtlasManager : public engine::MonoBehaviour {
public:
    enum Type : int { UISpriteAtlas = 0, ADVBTSpriteAtlas = 1, UISpriteAtlas_InitialData = 2 };

    static constexpr const char* kUIAtlasArchive = "spriteatlas";
    static constexpr const char* kUIAtlasAsset = "UISpriteAtlas";
    static constexpr const char* kInitialAtlasPath = "SpriteAtlas/UISpriteAtlas_InitialData";
    static constexpr const char* kADVBTArchive = "adv_bt";
    static constexpr const char* kBuiltInADVBTSuffix = "_android";

    // --- process-wide ------------------------------------------------------------
    static inline engine::SpriteAtlasPtr spriteAtlas;
    static inline engine::SpriteAtlasPtr spriteAtlas_InitialData;
    static inline std::map<std::string, engine::SpriteAtlasPtr> spriteAtlasDic;
    static const std::array<std::string, 10> files;
    static inline int processingCount = 0;
    static inline bool isDone = true;

    static engine::Routine SpriteAtlasCache();
    static void SpriteAtlasCache_InitialData();
    static engine::Routine ADVBTSpriteAtlasCache();
    static engine::Routine ADVBTSpriteAtlasCache_Initial();
    static engine::Routine SpriteAtlasCache(std::string name1, std::string name2);
    static void CacheClear();

    // The atlas asset of that bare name in an archive; null when it is not
    // there or is not an atlas (logged).
    static engine::SpriteAtlasPtr LoadAtlas(engine::AssetBundle& bundle, const std::string& name);
    // The atlas description at a built-in path; null when missing or damaged.
    static engine::SpriteAtlasPtr LoadAtlasResource(const std::string& path);
    // The built-in path of the texture that description names; none when missing or unreadable.
    static std::optional<std::string> TexturePathOf(const std::string& path);

    // --- per component ---------------------------------------------------------------
    Type spriteAtlasType = UISpriteAtlas;
    std::string filename;
    std::string highlightedSpriteFileName;
    std::string pressedSpriteFileName;
    std::string disabledSpriteFileName;
    bool setNativeSize = true;
    bool isUpdate = false;

    void SetSprite();
    void UpdateSprite(std::string name, bool isNativeSize);
    static engine::SpritePtr GetButtonSprite(engine::SpritePtr sprite, const std::string& filename);
    // The story-button picture of filename from the archives, loaded over
    // frames; without one the object is switched off.
    engine::Routine SetADVBTSpriteAsync();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static engine::Routine LoadADVBTAtlases(std::string path);
    static void Finished(int count);
};
