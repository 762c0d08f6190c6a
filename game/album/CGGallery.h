#pragma once
// The still gallery: the server's stills per character tab as rows of
// thumbnails; an unlocked still opens a full-screen viewer that shows its
// pictures one after another with cross-fades.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

class CGmode_VELQ : public engine::MonoBehaviour {
public:
    struct StillData {
        std::string fileName;  // pictures separated by ";"; the first is the thumbnail
        bool enable = false;  // unlocked
        std::string stillID;
    };
    struct StillDataList {
        std::vector<std::shared_ptr<StillData>> stilldatas;
    };

    static constexpr int kDefaultTabs = 20;
    std::vector<StillDataList> stillDataList = std::vector<StillDataList>(kDefaultTabs);
    int retsuNum = 2;  // thumbnails per row
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::string rowTemplate;  // the template path of one row
    bool isProcessing = false;
    engine::Ref<engine::GameObject> CGView;
    engine::Ref<engine::Image> cgimage, cgimage_prev;

    // Rebuilds the rows of tab `no` (the tab strip calls it).
    void SetStillLine(int no);
    void CGShowStart(const std::string& fileName);
    engine::Routine CGShow(std::string fileName);
    engine::Routine CGHide();

    // The pictures of a still entry, in order (or the fields of `separator`).
    static std::vector<std::string> Pieces(const std::string& fileName, char separator = ';');
    static std::string WithoutExtension(const std::string& name);
    // The viewer's input of this frame: 0 none, 1 go on, 2 close ("Cross" or B).
    static int ViewerInput();
    // Thumbnail sources: the CG archive, then the built-in "cg/" store, each
    // with and then without the extension.
    static engine::SpritePtr FindThumbnail(const std::string& piece);
    // The viewer's fades: `sprite` over the outgoing picture, then the
    // picture out. A step is `perFrame` a frame, scaled by the frame time
    // (as at 60 frames a second) when `scaled`.
    static engine::Routine FadeIn(engine::Ref<engine::Image> image, engine::Ref<engine::Image> prev,
                                  engine::SpritePtr sprite, float perFrame, bool scaled);
    static engine::Routine FadeOut(engine::Ref<engine::Image> image, engine::Ref<engine::Image> prev, float perFrame,
                                   bool scaled);

protected:
    void Start() override;

private:
    void BuildTabLists();
    engine::Routine Viewer(std::string fileName);
    void KeepSelectionOnViewer() const;
    static engine::SpritePtr FindPicture(const std::string& piece);
};

namespace album {
void RegisterImageAlbumScene();
}  // namespace album
