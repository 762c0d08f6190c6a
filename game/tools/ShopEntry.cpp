/*
 * Holds the tables that tell the generic record screens how to list and edit shop entries, items
 * and comments. Each function builds its description on the first call and returns the same object
 * from then on. The comment form and the second shop list both work on the shop's record family,
 * and the latter starts as a copy of the shop description. Each description points through
 * handOver at a form's static_data, and the registration at the end of the file has those slots
 * reset along with the world.
 */
#include "game/tools/ShopEntry.h"

#include "engine/app/World.h"
#include "game/tools/RecordFamilies.h"

namespace tools {

namespace {
using K = FieldKind;
}  // namespace

// The description is a function-local static, so it is built once and the returned reference stays
// valid for callers to keep. The column keys repeat field keys: the list shows four of the ten
// fields, and a renamed field has to be renamed in both tables.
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

// Laid out like the shop's table, but with the item's own family, scenes and static_data slot, so
// an item handed over does not overwrite a shop entry waiting in CreateShopManager.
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

namespace {
// The comment's four texts have no control and are always saved as null.
constexpr const char* kCommentTexts[] = {"text_ja", "text_en", "text_fr", "text_de"};
}  // namespace

// Built in a lambda because the text fields are appended in a loop, which a plain initializer
// cannot do.
const RecordDescription& CommentDescription() {
    static const RecordDescription d = [] {
        // Comments live in the shop store: shop numbers, shop file names,
        // and the form returns to the shop list.
        RecordDescription c{
            .canvas = "Comment",
            .family = &kShopFamily,
            .listScene = CreateShopList::kSceneName,
            .formScene = CommentDataCreateManager::kSceneName,
            .listTitle = "ShopListTitle",
            .newLabel = "NewShopEntry",
            .rowPrefix = "shopListObject_",
            .fields = {{"id", K::Kept}, {"management_id", K::Text, "ManagementId"}},
            .columns = {},
            .handOver = &CommentDataCreateManager::static_data,
            .countControl = true,
            .complete =
                [](Record& r) {
            // Overwrites the four keys whatever the record held, so a text that came in with a
            // loaded comment is replaced by null as well.
            for (const char* key : kCommentTexts) r[key] = nullptr;
            },
            };
        // Uses the same key list as the complete step above, so a language added to kCommentTexts
        // is both kept as a field and set to null. The fields end up as id, management_id, the
        // four texts and then the picture.
        for (const char* key : kCommentTexts) c.fields.push_back({key, K::Kept});
        // The picture is looked at, not stored in the comment.
        c.fields.push_back({"", K::Picture, "ImageURL", {}, nullptr, "ImageURL"});
        return c;
    }();
    return d;
}

const RecordDescription& CommentListDescription() {
    // A second shop list: shop rows, and editing opens the shop form.
    static const RecordDescription d = [] {
        // A copy, so the new list scene does not reach the shop's own description. The form scene
        // and the handOver slot stay the shop's, which is what makes editing open the shop form.
        RecordDescription c = ShopDescription();
        c.listScene = CommentDataList::kSceneName;
        return c;
    }();
    return d;
}

}  // namespace tools

// The world reset between tests puts these back to their start-up values.
namespace {
// Nothing reads the constant; it exists so that the KeepStatics call runs during static
// initialization. A new form with a static_data slot must be added to the call, or its record
// would outlive the reset.
[[maybe_unused]] const bool kShopEntryStatics =
    engine::World::KeepStatics("ShopEntry", tools::CreateShopManager::static_data, tools::ItemManager::static_data,
                               tools::CommentDataCreateManager::static_data);
}  // namespace
