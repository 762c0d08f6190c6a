/*
 * Lets replies from different server paths go through functions of one shape: text in, success
 * flag out. Because the functions are static and match the Decoder pointer type, a caller can
 * choose one at run time and call it without an object. The flag is the only thing returned, so
 * the decoded data has to be read from the shared records afterwards, and only after a true
 * result.
 */
#pragma once
// One decoder per server path: each turns a good reply into its
// VELQMainSystem record and updates what derives from it (gems, hearts,
// gauges, stored keys). A decoder returns false when the reply cannot be
// read; it then changes nothing at all.
#include <string>

// Serves as a named scope: it has no data members, so there is nothing to construct or keep
// between calls. A new decoder must keep the exact signature, or it no longer converts to Decoder.
struct ReplyDecoders {
    using Decoder = bool (*)(const std::string& text);

    // Account and content.
    static bool API_AppVersionGet(const std::string& text);
    // A decoder is handed the reply alone, not the request behind it, so whatever depends on what
    // was asked must come from the text or from state kept elsewhere.
    static bool API_Register(const std::string& text);
    static bool API_UserStatus(const std::string& text);
    static bool API_StatusCurrentGet(const std::string& text);
    static bool API_NameSave(const std::string& text);
    static bool API_TransferDo(const std::string& text);
    static bool API_TimeGet(const std::string& text);
    static bool API_AssetGet(const std::string& text);
    // Stories.
    static bool API_StoryGet(const std::string& text);
    static bool API_CharacterGet(const std::string& text);
    static bool API_StoryStatus(const std::string& text);
    static bool API_ScenarioStart(const std::string& text);
    static bool API_ScenarioFinish(const std::string& text);
    static bool API_StageGet(const std::string& text);
    static bool API_SideStoryGet(const std::string& text);
    static bool API_SideStoryStart(const std::string& text);
    static bool API_StillGet(const std::string& text);
    static bool API_AlbumVoiceGet(const std::string& text);
    static bool API_HomeVoiceGet(const std::string& text);
    static bool API_MentalTipsGet(const std::string& text);
    // Points and gauges bought with gems.
    static bool API_AddStoryPoint(const std::string& text);
    // Word order in the names varies (API_AddStoryPoint, API_MissionPointAdd), so look a decoder
    // up by its exact name.
    static bool API_MissionPointAdd(const std::string& text);
    static bool API_AddStoryGauge(const std::string& text);
    static bool API_StaminaAdd(const std::string& text);
    static bool API_EventStoryPointAdd(const std::string& text);
    static bool API_EventMissionPointAdd(const std::string& text);
    // Events.
    static bool API_EventGet(const std::string& text);
    static bool API_EventStart(const std::string& text);
    static bool API_EventStatus(const std::string& text);
    static bool API_EventScenarioStart(const std::string& text);
    static bool API_EventScenarioEnd(const std::string& text);
    static bool API_EventEnd(const std::string& text);
    // Not the same as API_EventEnd. Since the decoders share one signature, the compiler accepts
    // either where the other is meant, and only the name tells them apart.
    static bool API_EventEndGet(const std::string& text);
    static bool API_EventRewardStatus(const std::string& text);
    static bool API_EventReadGet(const std::string& text);
    // Gacha, trade, presents, login bonus, notices.
    static bool API_GachaGet(const std::string& text);
    static bool API_GachaDetail(const std::string& text);
    static bool API_GachaPlay(const std::string& text);
    static bool API_ShopItemGet(const std::string& text);
    static bool API_ShopItemBuy(const std::string& text);
    static bool API_PresentGet(const std::string& text);
    static bool API_PresentAdd(const std::string& text);
    static bool API_PresentUse(const std::string& text);
    static bool API_LoginBonusGet(const std::string& text);
    static bool API_LoginBonusAdd(const std::string& text);
    static bool API_InfoGet(const std::string& text);
    static bool API_LimitInfoGet(const std::string& text);
    static bool API_BannerGet(const std::string& text);
    // Mini games and stress check.
    static bool API_MiniGameGet(const std::string& text);
    static bool API_MiniGamePlay(const std::string& text);
    static bool API_RandomGameGet(const std::string& text);
    static bool API_RandomGamePlay(const std::string& text);
    static bool API_CheckGet(const std::string& text);
    static bool API_CheckStart(const std::string& text);
    static bool API_CheckFinish(const std::string& text);
    static bool API_CheckIncentive(const std::string& text);
};
