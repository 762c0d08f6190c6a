/*
 * Sorts the server's stills into one list per tab at start, fills the scroll view with rows of
 * thumbnails for one tab, and plays an unlocked still in a full-screen viewer. The lists must be
 * filled before a tab is shown, so Start does both in that order. A click on a cell leads to the
 * Viewer coroutine, which awaits one fade for each picture and a last fade on closing. The fades
 * share two images: cgimage holds the current picture, cgimage_prev the outgoing one.
 */
#include "game/album/CGGallery.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Selectable.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/CGGalleryPaths.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/PictureSlot.h"

namespace {

// At 60 frames a second this makes 1.8 of alpha per second, so a whole fade takes 34 steps, a
// little over half a second.
constexpr float kFadePerFrameAt60 = 0.03f;

engine::SpritePtr BuiltIn(const std::string& name) { return engine::LoadSpriteResource("cg/" + name); }

// Scaled steps keep the fade's duration when the frame rate drops: 0.03 becomes 0.06 for a frame
// of 1/30 s.
float Step(float perFrame, bool scaled) { return scaled ? perFrame * 60 * engine::Time::deltaTime : perFrame; }

void SetAlpha(engine::Image* image, float alpha) {
    engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
}

}  // namespace

// Only a dot after the last slash starts an extension: "a/b.png" gives "a/b", while "a.b/c" comes
// back whole.
std::string CGmode_VELQ::WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

// Empty fields are kept, so "a;;b" gives three pieces and an empty name gives one empty piece. The
// result therefore has at least one element, which SetStillLine relies on when it takes front().
std::vector<std::string> CGmode_VELQ::Pieces(const std::string& fileName, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = fileName.find(separator, start);
        out.push_back(fileName.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

engine::SpritePtr CGmode_VELQ::FindThumbnail(const std::string& piece) {
    if (auto s = MyAssetBundleManager::GetAssetBundleCG(piece)) return s;
    if (auto s = BuiltIn(piece)) return s;
    const std::string stem = WithoutExtension(piece);
    if (auto s = MyAssetBundleManager::GetAssetBundleCG(stem)) return s;
    return BuiltIn(stem);
}

// A stored file is looked up by its full name and wins over the other sources. If it is absent or
// gives no sprite, the archive and then the built-in store are asked, by the name without
// extension only.
engine::SpritePtr CGmode_VELQ::FindPicture(const std::string& piece) {
    FileManager* files = FileManager::Instance();
    if (files && files->FileExists(piece))
        if (auto s = GetTexture2DorSprite::SpriteFromFile(files->CGFilePath(piece))) return s;
    const std::string stem = WithoutExtension(piece);
    if (auto s = MyAssetBundleManager::GetAssetBundleCG(stem)) return s;
    return BuiltIn(stem);
}

void CGmode_VELQ::Start() {
    BuildTabLists();
    SetStillLine(0);
}

void CGmode_VELQ::BuildTabLists() {
    // Empties the lists in place and keeps their number, since that number decides which tabs can
    // receive stills.
    for (auto& list : stillDataList) list = StillDataList{};
    const auto& stills = VELQMainSystem::stillGet;
    const auto& characters = VELQMainSystem::characterGet;
    if (!stills || !characters) return;
    auto append = [this](size_t tab, const std::shared_ptr<StillData>& d) {
        // Characters past the last tab have no list to go to.
        if (tab < stillDataList.size()) stillDataList[tab].stilldatas.push_back(d);
    };
    for (const auto& s : stills->stills) {
        // One StillData is shared by every tab that lists the still.
        auto data = std::make_shared<StillData>(StillData{s.imagePath, s.enable, s.stillID});
        for (const auto& id : s.characterIDs)
            for (size_t k = 0; k < characters->characters.size(); ++k) {
                if (characters->characters[k].characterID != id) continue;
                // The first character's stills go to tabs 0 to 5. Any other character has the tab
                // one below its index: index 1 fills tab 0, index 6 fills tab 5.
                if (k == 0)
                    for (size_t tab = 0; tab < 6; ++tab) append(tab, data);
                else
                    append(k - 1, data);
            }
    }
}

void CGmode_VELQ::SetStillLine(int no) {
    // A call that comes in while rows are being rebuilt is dropped, not queued.
    if (isProcessing) return;
    isProcessing = true;
    album_widgets::DestroyRows(Content.get());
    const engine::Template* templ = engine::Resources::LoadTemplate(rowTemplate);
    // An unknown tab number still clears the old rows; the loop below then runs over an empty
    // list.
    const bool known = no >= 0 && no < static_cast<int>(stillDataList.size());
    std::vector<engine::GameObject*> cells;
    int c = 0;
    engine::Ref<CGmode_VELQ> self = this;
    for (const auto& d :
         known&& templ&& Content ? stillDataList[no].stilldatas : std::vector<std::shared_ptr<StillData>>{}) {
        // With three cells per row, stills 0 to 2 fill row 0 and still 3 opens row 1.
        if (c % retsuNum == 0) {
            engine::GameObject* row = engine::Instantiate(*templ, Content->transform());
            row->name = std::string(cg_paths::kRowName) + std::to_string(c / retsuNum);
            if (auto* group = row->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
            row->SetActive(true);
            cells.clear();
            for (engine::GameObject* obj : GetAllChildren::GetAll(row))
                if (obj->GetComponent<engine::Button>()) {
                    cells.push_back(obj);
                    // The button's parent is the whole cell. All cells start hidden and are shown
                    // again one by one as stills fill them, so a short last row leaves no empty
                    // cells on screen.
                    obj->transform()->parent()->gameObject()->SetActive(false);
                }
        }
        const size_t at = static_cast<size_t>(c % retsuNum);
        if (at >= cells.size()) break;  // a template with fewer cells than retsuNum
        engine::GameObject* cell = cells[at];
        // A locked still keeps its cell and caption but gets no picture and no listener, so
        // pressing it opens nothing.
        if (d->enable) {
            engine::SpritePtr sprite = FindThumbnail(Pieces(d->fileName).front());
            if (engine::RectTransform* caption = cell->transform()->Find(cg_paths::kNoImage))
                caption->gameObject()->SetActive(false);
            if (auto* image = cell->GetComponent<engine::Image>()) {
                MarkPictureSlot(cell);
                image->sprite = sprite;
                image->color = engine::Color::white();  // the picture as drawn, not the cell's tint
            }
            const std::string fileName = d->fileName;
            cell->GetComponent<engine::Button>()->onClick.AddListener([self, fileName] {
                if (self) self->CGShowStart(fileName);
            });
        }
        cell->transform()->parent()->gameObject()->SetActive(true);
        ++c;
    }
    // The layout is rebuilt before the scroll position is set, so that the position applies to the
    // height of the new rows.
    if (Content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Content->transform());
    if (scrollRect) scrollRect->set_verticalNormalizedPosition(1);
    isProcessing = false;
}

void CGmode_VELQ::CGShowStart(const std::string& fileName) {
    if (fileName.empty()) return;
    SoundService::Get().PlaySysSEStart("sysse_ok");
    // The list's control lets the selection go: the viewer, a modal layer, takes it when it shows.
    if (CGView) CGView->SetActive(true);
    StartCoroutine(Viewer(fileName));
}

int CGmode_VELQ::ViewerInput() {
    using engine::Input;
    // Close is tested first, so it wins when both inputs fall in the same frame.
    if (Input::GetButtonDown("Cross") || Input::GetKeyDown(engine::KeyCode::B)) return 2;
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0 || Input::GetButtonDown("Circle") ||
        Input::GetKeyDown(engine::KeyCode::Return))
        return 1;
    return 0;
}

// Turning the input object off lets the selection go; it rests on the
// viewer's own control meanwhile, and the viewer's close gives it back.
void CGmode_VELQ::KeepSelectionOnViewer() const {
    auto* layer = CGView ? CGView->GetComponent<engine::ModalLayer>() : nullptr;
    engine::EventSystem* events = engine::EventSystem::current.get();
    if (layer && events)
        if (engine::GameObject* own = layer->FirstControl()) events->SetSelectedGameObject(own);
}

engine::Routine CGmode_VELQ::Viewer(std::string fileName) {
    // Other input stays off until the closing fade has ended; the last line of this coroutine
    // turns it on again.
    MyWebRequest::SetInputActive(false);
    KeepSelectionOnViewer();
    const std::vector<std::string> pieces = Pieces(fileName);
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Routine show = CGShow(pieces[i]);
        co_await std::move(show);
        int input = 0;
        // The frame that ended the fade does not count: a tap must come after it.
        for (;;) {
            co_await engine::NextFrame{};
            MyDialog* dialog = MyDialog::Instance();
            // While a dialog is up, its taps must not turn the picture, so the frame is skipped
            // before the input is read.
            if (dialog && dialog->GetShowDialog()) continue;
            if ((input = ViewerInput()) != 0) break;
        }
        if (input == 2) {
            SoundService::Get().PlaySysSEStart("sysse_cancel");
            break;
        }
    }
    // Reached by closing early or by the tap after the last picture: a still of three pictures
    // takes three taps.
    engine::Routine hide = CGHide();
    co_await std::move(hide);
    if (CGView) CGView->SetActive(false);
    MyWebRequest::SetInputActive(true);
}

engine::Routine CGmode_VELQ::FadeIn(engine::Ref<engine::Image> image, engine::Ref<engine::Image> prev,
                                    engine::SpritePtr sprite, float perFrame, bool scaled) {
    // Without a sprite nothing changes: the picture before stays up, and Viewer still waits for a
    // tap.
    if (!sprite || !image || !prev) co_return;
    prev->set_enabled(true);
    // The outgoing sprite and colour must be copied before the next lines overwrite them, or the
    // cross-fade would have nothing to fade from.
    prev->sprite = image->sprite;
    prev->color = image->color;
    image->color = engine::Color(1, 1, 1, 0);
    image->sprite = sprite;
    image->SetNativeSize();
    prev->SetNativeSize();
    // The images are tested again after each wait because they may be gone by the next frame.
    while (image && image->color.a < 1) {
        SetAlpha(image.get(), image->color.a + Step(perFrame, scaled));
        co_await engine::NextFrame{};
    }
    if (!image || !prev) co_return;
    // The last step can overshoot, as 34 steps of 0.03 make 1.02, so the alpha is set to exactly
    // 1.
    image->color = engine::Color(1, 1, 1, 1);
    prev->sprite = nullptr;
    prev->set_enabled(false);
}

engine::Routine CGmode_VELQ::FadeOut(engine::Ref<engine::Image> image, engine::Ref<engine::Image> prev, float perFrame,
                                     bool scaled) {
    while (image && image->color.a > 0) {
        SetAlpha(image.get(), image->color.a - Step(perFrame, scaled));
        co_await engine::NextFrame{};
    }
    // The image keeps an alpha of 0 or less and no sprite, so the first picture of the next still
    // fades in over nothing.
    if (image) image->sprite = nullptr;
    if (prev) prev->set_enabled(false);
}

engine::Routine CGmode_VELQ::CGShow(std::string fileName) {
    return FadeIn(cgimage, cgimage_prev, FindPicture(fileName), kFadePerFrameAt60, true);
}

engine::Routine CGmode_VELQ::CGHide() { return FadeOut(cgimage, cgimage_prev, kFadePerFrameAt60, true); }
