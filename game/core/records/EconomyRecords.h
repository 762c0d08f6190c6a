/*
 * Turns the JSON of the gacha, shop, presents, login bonuses, notices and banners into plain value
 * structs, and also covers the small records for story points, gauges, mission points and stamina.
 * Outer records mostly wrap a list or a single object, whose elements in turn hold lists of items.
 * Similar records are kept apart because their keys or value types differ: the same key can be
 * text in one and a number in another. As a mistyped value silently keeps its default, picking the
 * wrong record shows up as empty fields.
 */
#pragma once
// Server records of the box gacha, the point-trade shop, the present box, login bonuses, notices,
// banners and purchases with gems.
// Fields are named exactly as the JSON keys; absent, null or mistyped values keep
// the defaults when read.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace ServerRecords {

// Shares its ID, dates, image, characters, price and counts with GachaDetailData; name and
// description exist only here, and the item list only there.
struct GachaData {
    std::string gachaID;
    std::string name;
    std::string description;
    std::vector<std::string> characterIDs;
    std::optional<int> usePaidPoint;
    std::string openAt;
    std::string closeAt;
    std::string imagePath;
    // Both counts are optional on their own, so arithmetic on the pair, such as 100 - 30 = 70,
    // needs both to be present.
    std::optional<int> itemCount;
    std::optional<int> haveItemCount;
};
VELQ_JSON_FIELDS(GachaData, gachaID, name, description, characterIDs, usePaidPoint, openAt, closeAt, imagePath,
                 itemCount, haveItemCount)

struct GachaGet {
    std::vector<GachaData> gachas;
};
VELQ_JSON_FIELDS(GachaGet, gachas)

struct GachaDetailItemDetail {
    // Also serves as GachaPresentItem through the alias below, so a field added or changed here
    // changes the items of GachaPresent as well.
    std::string itemMID;
    std::string itemName;
    std::string itemDescription;
    std::string itemImagePath;
    std::string itemStillID;
    std::string itemSideStoryID;
    std::optional<int> amount;
};
VELQ_JSON_FIELDS(GachaDetailItemDetail, itemMID, itemName, itemDescription, itemImagePath, itemStillID, itemSideStoryID,
                 amount)

struct GachaDetailItem {
    std::string itemDetailID;
    std::string presentID;
    std::string presentTitle;
    std::string presentDescription;
    std::string imagePath;
    // False is also the result when the key is missing, so it does not prove that the server said
    // so.
    bool have = false;
    std::vector<GachaDetailItemDetail> items;
};
VELQ_JSON_FIELDS(GachaDetailItem, itemDetailID, presentID, presentTitle, presentDescription, imagePath, have, items)

struct GachaDetailData {
    std::string gachaID;
    std::vector<std::string> characterIDs;
    std::optional<int> usePaidPoint;
    std::string openAt;
    std::string closeAt;
    std::string imagePath;
    std::optional<int> itemCount;
    std::optional<int> haveItemCount;
    std::vector<GachaDetailItem> items;
};
VELQ_JSON_FIELDS(GachaDetailData, gachaID, characterIDs, usePaidPoint, openAt, closeAt, imagePath, itemCount,
                 haveItemCount, items)

struct GachaDetail {
    // One object, although GachaGet uses the same key for a list. An array under this key is
    // mistyped for this record and leaves the member empty.
    std::optional<GachaDetailData> gachas;
};
VELQ_JSON_FIELDS(GachaDetail, gachas)

// The same fields on the wire as GachaDetailItemDetail.
using GachaPresentItem = GachaDetailItemDetail;

struct GachaPresent {
    // A number here but text in GachaDetailItem and PresentList. A quoted "12" would be mistyped
    // for this member and leave it empty.
    std::optional<int> presentID;
    std::string presentTitle;
    std::string presentDescription;
    std::string presentImagePath;
    std::string sendingDate;
    std::string availableDate;
    std::vector<GachaPresentItem> items;
};
VELQ_JSON_FIELDS(GachaPresent, presentID, presentTitle, presentDescription, presentImagePath, sendingDate,
                 availableDate, items)

struct GachaPlay {
    std::string gachaID;
    // Empty means no usable value came, which is different from a value of 0, so don't overwrite a
    // known amount with 0 in that case.
    std::optional<int> afterPaidPoint;
    std::vector<GachaPresent> present;
};
VELQ_JSON_FIELDS(GachaPlay, gachaID, afterPaidPoint, present)

struct ShopItemDataDetail {
    std::string itemID;
    std::string itemName;
    std::string itemImagePath;
    std::string itemDescription;
    // Text here, while ShopItemBuyItemData reads the same key as a number; comparing the two needs
    // a conversion.
    std::string categoryID;
    std::string categoryTitle;
    std::string sideStoryID;
    std::optional<int> totalAmount;
};
VELQ_JSON_FIELDS(ShopItemDataDetail, itemID, itemName, itemImagePath, itemDescription, categoryID, categoryTitle,
                 sideStoryID, totalAmount)

struct ShopItemData {
    std::string shopItemID;
    // A missing type becomes 0 here, but stays empty in ShopItemBuy, so compare the two with care.
    int shopType = 0;
    std::string shopItemName;
    std::string shopItemDescription;
    std::string imagePath;
    // Has three outcomes: empty, 0 or another number. Testing the optional itself only asks
    // whether a value came, so an enable of 0 would pass; test the value inside.
    std::optional<int> enable;
    std::optional<int> paidPrice;
    std::optional<int> pointPrice;
    std::string targetPlatform;
    std::string targetCountry;
    // Check that a limit is present before comparing. An empty optional orders below any number,
    // so with a purchasedCount of 2 and no limit, purchasedCount < purchaseLimit is false, just as
    // if the limit were used up.
    std::optional<int> purchaseLimit;
    std::optional<int> purchasedCount;
    std::vector<std::string> characterIDs;
    std::vector<ShopItemDataDetail> items;
    bool isExtraItem = false;
};
VELQ_JSON_FIELDS(ShopItemData, shopItemID, shopType, shopItemName, shopItemDescription, imagePath, enable, paidPrice,
                 pointPrice, targetPlatform, targetCountry, purchaseLimit, purchasedCount, characterIDs, items,
                 isExtraItem)

struct ShopItemGet {
    std::vector<ShopItemData> shopitems;
};
VELQ_JSON_FIELDS(ShopItemGet, shopitems)

struct ShopItemBuyItemData {
    std::string itemID;
    std::string itemName;
    std::string itemImagePath;
    std::string itemDescription;
    // A number, unlike the text categoryID of ShopItemDataDetail, which is one reason the two item
    // records are not shared.
    std::optional<int> categoryID;
    std::string categoryTitle;
    std::optional<int> totalAmount;
};
VELQ_JSON_FIELDS(ShopItemBuyItemData, itemID, itemName, itemImagePath, itemDescription, categoryID, categoryTitle,
                 totalAmount)

struct ShopItemBuy {
    // Lacks the purchase limit, purchased count, character list and extra-item flag of
    // ShopItemData, so a shop entry can't be fully replaced from this record without losing them.
    std::string shopItemID;
    std::optional<int> shopType;
    std::string shopItemName;
    std::string shopItemDescription;
    std::string imagePath;
    std::optional<int> enable;
    std::optional<int> paidPrice;
    std::optional<int> pointPrice;
    std::string targetPlatform;
    std::string targetCountry;
    std::vector<ShopItemBuyItemData> items;
};
VELQ_JSON_FIELDS(ShopItemBuy, shopItemID, shopType, shopItemName, shopItemDescription, imagePath, enable, paidPrice,
                 pointPrice, targetPlatform, targetCountry, items)

struct PresentItem {
    // Shared by PresentList, PresentAdd and PresentUse, so many fields may be empty or unset
    // depending on which record carries the item.
    std::string itemMID;
    std::string itemName;
    std::optional<int> effect;
    std::string itemDescription;
    std::string itemImagePath;
    std::optional<int> amount;
    // The before and after values form two separate pairs, one for the item and one for the sub
    // item. A change can be worked out only when both halves came: before 3 and after 5 give 2.
    std::optional<int> beforeNumberOfItem;
    std::optional<int> afterNumberOfItem;
    std::optional<int> beforeNumberOfSubItem;
    std::optional<int> afterNumberOfSubItem;
};
VELQ_JSON_FIELDS(PresentItem, itemMID, itemName, effect, itemDescription, itemImagePath, amount, beforeNumberOfItem,
                 afterNumberOfItem, beforeNumberOfSubItem, afterNumberOfSubItem)

struct PresentList {
    std::string presentID;
    std::string presentTitle;
    std::string presentDescription;
    std::string presentImagePath;
    // PresentAdd names its date sendingDate instead, so the two records can't read each other's
    // JSON without losing this value.
    std::string presentDate;
    std::string availableDate;
    std::optional<int> status;
    std::string receivedDate;
    std::vector<PresentItem> items;
};
VELQ_JSON_FIELDS(PresentList, presentID, presentTitle, presentDescription, presentImagePath, presentDate, availableDate,
                 status, receivedDate, items)

struct PresentGet {
    std::vector<PresentList> presents;
};
VELQ_JSON_FIELDS(PresentGet, presents)

struct PresentAdd {
    // Has no status or receivedDate, unlike PresentList; code that turns one into the other must
    // set those itself.
    std::string presentID;
    std::string presentTitle;
    std::string presentDescription;
    std::string presentImagePath;
    std::string sendingDate;
    std::string availableDate;
    std::vector<PresentItem> items;
};
VELQ_JSON_FIELDS(PresentAdd, presentID, presentTitle, presentDescription, presentImagePath, sendingDate, availableDate,
                 items)

struct PresentUse {
    std::vector<PresentItem> items;
};
VELQ_JSON_FIELDS(PresentUse, items)

struct LoginBonus {
    std::optional<int> day;
    std::string presentID;
    std::string presentTitle;
    std::optional<int> itemCount;
    std::string presentDescription;
    std::string presentImagePath;
};
VELQ_JSON_FIELDS(LoginBonus, day, presentID, presentTitle, itemCount, presentDescription, presentImagePath)

struct LoginBonusGet {
    std::optional<int> currentDay;
    // Both lists use the same element type and nothing here keeps day unique across them, so
    // choose the list before searching it by day.
    std::vector<LoginBonus> loginBonus;
    std::vector<LoginBonus> loginLoop;
};
VELQ_JSON_FIELDS(LoginBonusGet, currentDay, loginBonus, loginLoop)

struct LoginBonusItem {
    std::string itemMID;
    std::string itemName;
    std::string itemDescription;
    std::string itemImagePath;
    std::optional<int> amount;
};
VELQ_JSON_FIELDS(LoginBonusItem, itemMID, itemName, itemDescription, itemImagePath, amount)

struct LoginBonusAdd {
    std::optional<int> currentDay;
    // A number here but text in LoginBonus, so matching an added bonus to its list entry by this
    // ID needs a conversion.
    std::optional<int> presentID;
    std::string presentTitle;
    std::string presentDescription;
    std::string presentImagePath;
    std::string sendingDate;
    std::string availableDate;
    std::vector<LoginBonusItem> items;
};
VELQ_JSON_FIELDS(LoginBonusAdd, currentDay, presentID, presentTitle, presentDescription, presentImagePath, sendingDate,
                 availableDate, items)

struct Info {
    int id = 0;
    std::string infoTitle;
    std::string infoOpenDate;
    std::string infoCloseDate;
    std::string infoData;
    std::string category;
    std::string scene;
    // Plain numbers rather than optionals: if enable or forceView is missing it reads as 0, the
    // same as when the server sends 0.
    int enable = 0;
    int forceView = 0;
    std::string targetPlatform;
    std::string targetCountry;
    // A separate key from imagePath; filling one leaves the other untouched, so a reader has to
    // decide which to use when only one is set.
    std::string image_url;
    std::string imagePath;
};
VELQ_JSON_FIELDS(Info, id, infoTitle, infoOpenDate, infoCloseDate, infoData, category, scene, enable, forceView,
                 targetPlatform, targetCountry, image_url, imagePath)

struct InfoGet {
    std::vector<Info> info;
};
VELQ_JSON_FIELDS(InfoGet, info)

struct LimitInfo {
    // Close to Info but with different keys, such as title for infoTitle and data for infoData,
    // and without an open date, so neither type can stand in for the other.
    int id = 0;
    std::string targetCountry;
    std::string targetPlatform;
    // Zero stands for both a missing limit and a sent 0, and the record can't tell them apart.
    int limitTime = 0;
    std::string closeDate;
    std::string title;
    std::string data;
    std::string category;
    std::string imagePath;
    std::string scene;
    int enable = 0;
    int forceView = 0;
    std::string image_url;
};
VELQ_JSON_FIELDS(LimitInfo, id, targetCountry, targetPlatform, limitTime, closeDate, title, data, category, imagePath,
                 scene, enable, forceView, image_url)

struct LimitInfoGet {
    std::vector<LimitInfo> limitInfo;
};
VELQ_JSON_FIELDS(LimitInfoGet, limitInfo)

struct BannerData {
    std::string bannerID;
    std::string imagePath;
    std::string description;
    std::string scene;
    int enable = 0;
    std::string targetPlatform;
    std::string targetCountry;
    std::vector<std::string> characterIDs;
    // The spelling is the JSON key itself; changing the member name would make the value stay
    // empty.
    std::string sceneCategoty;
    std::vector<std::string> itemIDs;
};
VELQ_JSON_FIELDS(BannerData, bannerID, imagePath, description, scene, enable, targetPlatform, targetCountry,
                 characterIDs, sceneCategoty, itemIDs)

struct BannerGet {
    std::vector<BannerData> banners;
};
VELQ_JSON_FIELDS(BannerGet, banners)

struct AddStoryPoint {
    // The event records reuse this type under another name, so a change to its fields reaches
    // event points too.
    std::optional<int> point;
    std::optional<int> addStoryPoint;
    std::optional<int> currentStoryPoint;
};
VELQ_JSON_FIELDS(AddStoryPoint, point, addStoryPoint, currentStoryPoint)

struct AddStoryGauge {
    std::optional<int> point;
    // Unlike the point records beside it, this one brings no current total, only the added amount.
    std::optional<int> addGauge;
};
VELQ_JSON_FIELDS(AddStoryGauge, point, addGauge)

struct MissionPointAdd {
    std::optional<int> point;
    std::optional<int> addMissionPoint;
    std::optional<int> currentMissionPoint;
};
VELQ_JSON_FIELDS(MissionPointAdd, point, addMissionPoint, currentMissionPoint)

struct StaminaAdd {
    std::optional<int> point;
};
VELQ_JSON_FIELDS(StaminaAdd, point)

}  // namespace ServerRecords
