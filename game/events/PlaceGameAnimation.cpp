/*
 * Shows the outcome of a place game from state left by earlier screens: the last game type, the
 * place number, the play reply and the selected character. Start sets the background and the
 * outcome marker, then asks ChoosePicture for a path, which SetPicture reduces to a sprite name
 * and loads from the UI asset bundle.
 */
#include "game/events/PlaceGameAnimation.h"

#include "engine/core/Log.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MiniGameResult.h"

namespace {

// Returns at least one piece, even for empty text, and keeps empty pieces: "a;;b" gives "a", ""
// and "b".
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

void SetPicture(engine::Image* image, const std::string& path) {
    if (!image) return;
    MarkPictureSlot(image->gameObject());
    image->sprite = MyAssetBundleManager::GetAssetBundleUI(MiniGameAnimation::SpriteName(path));
    if (image->sprite)
        image->color = engine::Color::white();  // the stand-in colour gives way to the picture
    else
        engine::Log::Warning("MiniGameAnimation: no picture \"" + path + "\"");
    // Runs after the sprite is assigned, since the native size comes from the sprite.
    image->SetNativeSize();
}

}  // namespace

std::string MiniGameAnimation::SpriteName(const std::string& path) {
    // Cuts after the last slash, then at the last dot, so "ui/x/a.b.png" becomes "a.b". A path
    // without a slash is kept from its start.
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string MiniGameAnimation::ChoosePicture(const std::vector<CharaData>& charas, const CharaCommonData& common,
                                             const std::string& result, int place, int chara) {
    // This check also guards the array lookups below, which hold four places indexed from 0.
    if (place < 1 || place > 4) return "";
    const size_t at = static_cast<size_t>(place - 1);
    if (result == "win") {
        if (chara < 1 || chara > static_cast<int>(charas.size())) return "";
        const std::vector<std::string> pieces = Split(charas[static_cast<size_t>(chara - 1)].win[at], ';');
        // Split never returns an empty list, so size() - 1 cannot wrap around. With three pieces
        // the index is drawn from 0 to 2, both ends included.
        return pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    if (result == "draw" || result == "lose") {
        // A fresh choice between the two lists, whichever the outcome was.
        const bool fromDraw = std::uniform_int_distribution<int>(0, 1)(random) == 0;
        return fromDraw ? common.draw[at] : common.lose[at];
    }
    return "";
}

void MiniGameAnimation::Start() {
    // A quiz has no place of its own: the picture stays empty.
    if (MiniGameResult::lastType == MiniGameManager::Type_A) return;
    const int place = MiniGameManager::goPlaceNumber;
    if (place >= 1 && place <= 4) SetPicture(image_bg.get(), bgFiles[static_cast<size_t>(place - 1)]);
    const auto& play = VELQMainSystem::randomGamePlay;
    // Without a play reply the result is empty, so no marker is switched on and ChoosePicture
    // returns no path.
    const std::string result = play ? play->result : "";
    if (result == "win" && obj_excellent) obj_excellent->SetActive(true);
    if (result == "draw" && obj_great) obj_great->SetActive(true);
    if (result == "lose" && obj_nice) obj_nice->SetActive(true);
    const std::string picture =
        ChoosePicture(charaData, charaCommonData, result, place, VELQMainSystem::selectCharaNumber);
    // Covers an unknown outcome, a place or character out of range and an empty entry. The image
    // keeps the sprite it has and is only resized.
    if (picture.empty()) {
        if (image_chara) image_chara->SetNativeSize();
        return;
    }
    SetPicture(image_chara.get(), picture);
}
