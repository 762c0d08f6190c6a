#include "game/tools/ShopEntry.h"

#include "engine/app/World.h"
#include "game/tools/RecordFamilies.h"

namespace tools {

namespace {
using K = FieldKind;
}  // namespace

const RecordDescription& ShopDescription() {
    static const RecordDescription d{
        .canvas = "Shop",
        .family = &kShopFamily,
        .listScene = CreateShopList::kSceneName,
        .formScene = CreateShopManager::kSceneName,
        .listTitle = "ShopListTitle",
        .newLabel = "NewShopEntry",
        .rowPrefix = "shopListObject_",
        .fields = {{"id", K::Kept},
                   {"management_id", K::Text, "ManagementId"},
                   {"type", K::Selector, "ShopType", {"ShopType0", "ShopType1", "ShopType2"}},
                   {"itemName", K::Text, "ItemName"},
                   {"item_management_id", K::Text, "ItemManagementId"},
                   {"item_num", K::Number, "ItemNum"},
                   {"setsumei", K::MultiLine, "Setsumei"},
                   {"price", K::Number, "Price"},
                   {"price_free", K::Number, "PriceFree"},
                   {"ImageURL", K::Picture, "ImageURL"}},
        .columns = {{"management_id", "text_managementID", "ManagementId", 300},
                    {"type", "text_type", "ShopType", 160},
                    {"itemName", "text_name", "ItemName", 560},
                    {"price", "text_price", "Price", 200}},
        .handOver = &CreateShopManager::static_data,
        .countControl = true,
    };
    return d;
}

const RecordDescription& ItemDescription() {
    static const RecordDescription d{
        .canvas = "Item",
        .family = &kItemFamily,
        .listScene = CreateItemList::kSceneName,
        .formScene = ItemManager::kSceneName,
        .listTitle = "ItemListTitle",
        .newLabel = "NewItem",
        .rowPrefix = "itemListObject_",
        .fields = {{"id", K::Kept},
                   {"management_id", K::Text, "ManagementId"},
                   {"type", K::Selector, "ItemType", {"ItemType0", "ItemType1", "ItemType2"}},
                   {"itemName", K::Text, "ItemName"},
                   {"setsumei", K::MultiLine, "Setsumei"},
                   {"effect", K::Number, "Effect"},
                   {"ImageURL", K::Picture, "ImageURL"}},
        .columns = {{"management_id", "text_managementID", "ManagementId", 300},
                    {"type", "text_type", "ItemType", 160},
                    {"itemName", "text_name", "ItemName", 560},
                    {"effect", "text_effect", "Effect", 200}},
        .handOver = &ItemManager::static_data,
        .countControl = true,
    };
    return d;
}

const RecordDescription& CommentDescription() {
    static const RecordDescription d{
        .canvas = "Comment",
        .family = &kCommentFamily,
        .listScene = CommentDataList::kSceneName,
        .formScene = CommentDataCreateManager::kSceneName,
        .listTitle = "CommentListTitle",
        .newLabel = "NewComment",
        .rowPrefix = "commentListObject_",
        .fields = {{"id", K::Kept},
                   {"management_id", K::Text, "ManagementId"},
                   {"text_ja", K::MultiLine, "TextJa"},
                   {"text_en", K::MultiLine, "TextEn"},
                   {"text_fr", K::MultiLine, "TextFr"},
                   {"text_de", K::MultiLine, "TextDe"},
                   // The picture is looked at, not stored in the comment.
                   {"", K::Picture, "ImageURL", {}, nullptr, "ImageURL"}},
        .columns = {{"management_id", "text_managementID", "ManagementId", 300},
                    {"text_ja", "text_name", "TextJa", 900}},
        .handOver = &CommentDataCreateManager::static_data,
        .countControl = true,
    };
    return d;
}

}  // namespace tools

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kShopEntryStatics =
    engine::World::KeepStatics("ShopEntry", tools::CreateShopManager::static_data, tools::ItemManager::static_data,
                               tools::CommentDataCreateManager::static_data);
}  // namespace
