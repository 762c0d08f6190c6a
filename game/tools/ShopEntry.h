#pragma once
// Shop-entry, item and comment authoring: three list-and-form pairs over
// the generic record screens, the three with a picture preview.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/Record.h"

namespace tools {

struct CreateShopManager {
    static constexpr const char* kSceneName = "ShopManager";
    static inline std::optional<Record> static_data;
};
struct CreateShopList {
    static constexpr const char* kSceneName = "ShopList";
};
struct ItemManager {
    static constexpr const char* kSceneName = "ItemManager";
    static inline std::optional<Record> static_data;

    // Settings of the item cipher; the defaults are the values the item
    // files have always been enciphered with.
    static constexpr const char* kKeySetting = "item_cipher_key";
    static constexpr const char* kDefaultKey = "qilatremvobudnyx";
    static constexpr const char* kIvSetting = "item_cipher_iv";
    static constexpr const char* kDefaultIv = "8407261953718264";
    // AES-CBC with zero padding left in place; the key and IV always come
    // from the settings (the arguments are not used). Empty when the input
    // is not whole blocks or the settings are not 16 bytes each.
    static std::vector<uint8_t> Aes256CBCDecode(const std::vector<uint8_t>& input, const std::string& Key,
                                                const std::string& IV);
};
struct CreateItemList {
    static constexpr const char* kSceneName = "ItemList";
};
struct CommentDataCreateManager {
    static constexpr const char* kSceneName = "CommentManager";
    static inline std::optional<Record> static_data;
};
struct CommentDataList {
    static constexpr const char* kSceneName = "CommentList";
};

const RecordDescription& ShopDescription();
const RecordDescription& ItemDescription();
// The comment form (saving into the shop store) and the second shop list.
const RecordDescription& CommentDescription();
const RecordDescription& CommentListDescription();

}  // namespace tools
