/*
 * Turns the banners of the last reply into pictures and jump strings for two carousels, and
 * carries out the jump when a banner is tapped. InitBanner sorts the enabled banners by
 * BannerCategory, then fills each strip; the carousel keeps the strings and hands the one for the
 * shown picture to FollowJump. The strings built by MainJumpString and LinkJumpString are
 * therefore a small format that FollowJump must be able to split again. Item and character are
 * passed on through VELQMainSystem's static fields.
 */
#include "game/ui/HomeBannerManager.h"

#include <map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/flow/ChangeSceneAsync.h"

namespace home {

namespace {

constexpr const char* kLinkCategory = "linkm";

// These keys must cover the main categories that InitBanner accepts; one missing here would get an
// empty jump string.
const std::map<std::string, std::string>& MainScenes() {
    static const std::map<std::string, std::string> scenes = {
        {"trade", "Trade"}, {"gacha", "Gacha"}, {"tech", "Tech"}, {"event", "Event"}};
    return scenes;
}

// Puts sep between parts only: {"link", "a", "b"} from 1 with "/" gives "a/b", and a start past
// the end gives an empty text.
std::string Join(const std::vector<std::string>& parts, size_t from, const std::string& sep) {
    std::string out;
    for (size_t i = from; i < parts.size(); ++i) out += (i > from ? sep : "") + parts[i];
    return out;
}

engine::SpritePtr BannerPicture(const VELQMainSystem::BannerData& banner) {
    const std::string name = engine::Files::Stem(banner.imagePath);
    engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleBANNER(name);
    if (!sprite) engine::Log::Info("banner: no picture \"" + name + "\"; the slot stays empty");
    return sprite;
}

// The character the tap hands on: the selected one when it is listed, else the first.
std::string JumpCharacter(const std::vector<std::string>& ids) {
    // ids must not be empty, since front() is the fallback, also when there is no selected
    // character.
    const VELQMainSystem::CharacterData* selected = VELQMainSystem::GetCharacterData(VELQMainSystem::selectCharaNumber);
    if (ids.size() > 1 && selected)
        for (const std::string& id : ids)
            if (id == selected->characterID) return id;
    return ids.front();
}

}  // namespace

// With keepEmpty there is at least one part, as a text without a slash is one part itself; without
// it the list can be empty.
std::vector<std::string> SplitRoute(const std::string& text, bool keepEmpty) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (keepEmpty || !part.empty()) parts.push_back(std::move(part));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string RoutingText(const VELQMainSystem::BannerData& banner) {
    return banner.sceneCategoty.empty() ? banner.scene : banner.sceneCategoty;
}

std::string BannerCategory(const VELQMainSystem::BannerData& banner) {
    const std::vector<std::string> parts = SplitRoute(RoutingText(banner), true);
    if (parts.empty()) return "";
    if (parts[0].empty() && parts.size() > 1) return parts[1];
    return parts[0];
}

std::optional<std::string> MainJumpString(const VELQMainSystem::BannerData& banner) {
    const std::vector<std::string> parts = SplitRoute(RoutingText(banner), false);
    if (parts.empty()) return std::nullopt;
    auto scene = MainScenes().find(parts[0]);
    if (scene == MainScenes().end()) return std::nullopt;
    // For "/trade/5/c09" with characterIDs c01 and c02 the result is "Trade/5/c01,c02": the
    // banner's own list wins over the third part, which serves only when that list is empty.
    std::string jump = scene->second;
    if (parts.size() >= 2) jump += "/" + parts[1];
    if (!banner.characterIDs.empty())
        jump += "/" + Join(banner.characterIDs, 0, ",");
    else if (parts.size() >= 3)
        jump += "/" + parts[2];
    return jump;
}

std::string LinkJumpString(const VELQMainSystem::BannerData& banner) {
    return "link/" + (banner.itemIDs.empty() ? std::string() : banner.itemIDs.front());
}

void FollowJump(const std::string& jump, ChangeSceneAsync* change) {
    const std::vector<std::string> parts = SplitRoute(jump, true);
    if (parts.empty()) return;
    if (parts[0] == "link") {
        // Empty parts were kept, so double slashes inside an address survive the split:
        // "link/a//b" opens "a//b".
        VELQMainSystem::OpenURL(Join(parts, 1, "/"));
        return;
    }
    // Checked before anything is stored, so an ignored tap leaves the game state as it was.
    if (!engine::SceneManager::IsRegistered(parts[0])) {
        engine::Log::Warning("banner: \"" + jump + "\" names no screen; the tap is ignored");
        return;
    }
    if (parts.size() >= 2) VELQMainSystem::bannerJumpID = parts[1];
    if (parts.size() >= 3) {
        std::vector<std::string> ids;
        // Splits at commas and adds at least one entry, which front() and JumpCharacter rely on;
        // "c01,c02" gives two.
        for (size_t start = 0;;) {
            const size_t comma = parts[2].find(',', start);
            ids.push_back(parts[2].substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        VELQMainSystem::bannerJumpCharaID = ids.size() == 1 ? ids.front() : JumpCharacter(ids);
    }
    if (change) change->LoadSceneAsync(parts[0]);
}

}  // namespace home

void BannerManager::InitBanner() {
    // Cleared first so a repeated call does not double the banners; without a reply both lists
    // stay empty and the strips are hidden.
    bannerDataList.clear();
    linkBannerDataList.clear();
    if (const auto& reply = VELQMainSystem::bannerGet)
        for (const auto& b : reply->banners) {
            if (b.enable == 0) continue;
            const std::string category = home::BannerCategory(b);
            if (category == "event" || category == "trade" || category == "gacha" || category == "tech")
                bannerDataList.push_back(b);
            else if (category == home::kLinkCategory)
                linkBannerDataList.push_back(b);
        }
    struct Strip {
        const std::vector<VELQMainSystem::BannerData>& list;
        engine::Ref<engine::GameObject>& root;
        engine::Ref<ScrollSpriteChange>& carousel;
        bool link;
    };
    for (const Strip& strip : {Strip{bannerDataList, banner, scrollSpriteChange_Banner, false},
                               Strip{linkBannerDataList, linkBanner, scrollSpriteChange_LinkBanner, true}}) {
        if (strip.root) strip.root->SetActive(!strip.list.empty());
        if (strip.list.empty() || !strip.carousel) continue;
        std::vector<engine::SpritePtr> pictures;
        std::vector<std::string> jumps;
        for (const auto& b : strip.list) {
            // Both lists grow together, even for a null picture, so a carousel index finds the
            // matching jump.
            pictures.push_back(home::BannerPicture(b));
            jumps.push_back(strip.link ? home::LinkJumpString(b) : home::MainJumpString(b).value_or(""));
        }
        strip.carousel->SetSprites(std::move(pictures));
        strip.carousel->SetChangeSceneList(std::move(jumps));
    }
}
