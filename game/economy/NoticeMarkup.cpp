/*
 * Turns a notice body into alternating text and picture blocks in one pass over its lines. The
 * body is bounded first, or replaced by a fixed text when there is none; each line is then
 * dropped, added to the open text block or read as a picture tag. Outside the title screen a tag's
 * jump is resolved into a screen, an id and one character. The blocks hold their own strings, so
 * they do not depend on the body afterwards.
 */
#include "game/economy/NoticeMarkup.h"

#include "game/core/OutsideText.h"
#include "game/core/TextLines.h"
#include "game/story/ScriptText.h"

namespace economy {

std::vector<std::string_view> SplitNoticeLines(std::string_view body) { return SplitLineViews(body); }

std::string NoticeJumpScene(std::string_view word) {
    if (word == "trade") return "Trade";
    if (word == "event") return "Event";
    if (word == "tech") return "Tech";
    if (word == "gacha") return "Gacha";
    return "";
}

std::string ChooseNoticeChara(std::string_view list, std::string_view selected) {
    std::vector<std::string_view> entries;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        entries.push_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // An empty list still gives one empty entry, so front() has something to return. "A,B,C" gives
    // "B" when B is selected and "A" when the selection is not listed; a single entry is returned
    // whatever is selected.
    if (entries.size() >= 2 && !selected.empty()) {
        for (std::string_view e : entries)
            if (e == selected) return std::string(e);
    }
    return std::string(entries.front());
}

namespace {

// "pics/ev_banner.png" -> "ev_banner".
std::string SpriteName(std::string_view file) {
    // The folder goes first, so a dot in its name is not taken for the extension: "pics.v2/banner"
    // gives "banner".
    size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) file = file.substr(0, dot);
    return std::string(file);
}

NoticePicture ReadPicture(std::string_view line, const NoticeContext& ctx) {
    NoticePicture pic;
    pic.sprite = SpriteName(story::Attribute(line, "file=").value_or(""));
    // The id and character belong to the jump and are read only beside a scene; the link is read
    // on the title screen too.
    if (!ctx.onTitle) {
        if (auto scene = story::Attribute(line, "scene=")) {
            pic.scene = NoticeJumpScene(*scene);
            pic.id = story::Attribute(line, "id=").value_or("");
            pic.charaID = ChooseNoticeChara(story::Attribute(line, "charaID=").value_or(""), ctx.selectedCharaID);
        }
    }
    pic.link = story::Attribute(line, "link=");
    return pic;
}

}  // namespace

std::vector<NoticeBlock> ParseNoticeMarkup(const std::optional<std::string>& body, const NoticeContext& ctx) {
    std::vector<NoticeBlock> blocks(1);
    std::string_view text = body ? outside_text::Bounded(*body, outside_text::kNoticeBodyBytes, "notice body")
                                 : std::string_view(kNoticeNullBody);
    for (std::string_view line : SplitNoticeLines(text)) {
        // Taken afresh for each line, because adding a picture grows the vector and may move its
        // blocks. The last block is a text block here, since each picture is followed by a new
        // empty one.
        std::string& current = blocks.back().text;
        if (line.empty()) {
            current += '\n';
            continue;
        }
        char first = line.front();
        if (first == ';' || first == '#' || first == '@') continue;
        if (first == '[') {
            if (line.find("[image ") == std::string_view::npos) continue;
            NoticeBlock pic;
            pic.picture = true;
            pic.pic = ReadPicture(line, ctx);
            blocks.push_back(std::move(pic));
            blocks.emplace_back();
            continue;
        }
        if (current.empty()) {
            current.assign(line);
        } else {
            // Lines "A", "" and "B" grow the text to "A", "A\n" and then "A\n\nB".
            current += '\n';
            current += line;
        }
    }
    return blocks;
}

}  // namespace economy
