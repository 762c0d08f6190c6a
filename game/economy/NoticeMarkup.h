// The notice body markup: text lines, empty lines, comment lines and picture
// tags, read into the blocks of the notice detail panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace economy {

// One picture tag: the banner sprite and what a tap does.
struct NoticePicture {
    std::string sprite;  // file name without folder and extension; "" = hidden block
    std::optional<std::string> scene;  // screen to open; "" for an unknown word; none = no jump
    std::string id;  // handed in bannerJumpID
    std::string charaID;  // handed in bannerJumpCharaID
    std::optional<std::string> link;  // web address; none = no link
};

struct NoticeBlock {
    bool picture = false;
    std::string text;  // text blocks only
    NoticePicture pic;  // picture blocks only
};

// What the reader needs from the running program.
struct NoticeContext {
    bool onTitle = false;  // the title screen never jumps
    std::string selectedCharaID;  // preferred among several " charaID=" entries
};

inline constexpr const char* kNoticeNullBody = "NO DATA (data is null)\n\n";

// Lines split at "\n", "\r\n" or "\r"; the last needs no terminator.
std::vector<std::string_view> SplitNoticeLines(std::string_view body);

// The blocks of a body, always starting and ending with a text block.
std::vector<NoticeBlock> ParseNoticeMarkup(const std::optional<std::string>& body, const NoticeContext& ctx);

// The screen a " scene=" word opens; "" for any other word.
std::string NoticeJumpScene(std::string_view word);

// The entry of a comma-separated character list to hand on.
std::string ChooseNoticeChara(std::string_view list, std::string_view selected);

}  // namespace economy
