/*
 * Turns the character table and the face-word table from tab-separated text into maps and rows,
 * and looks up face words in a tag line. InitCharaInfo gathers the dress rows of one charaname
 * block in a Pending, and Commit writes them to the maps when the next block or the end of the
 * text closes it. Problems go through Skip, which logs the line and clears the flag InitCharaInfo
 * returns. The row order from InitFaceInfo matters, since CheckFace lets later rows override
 * earlier ones.
 */
#include "game/stage/CharaTables.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "game/stage/CharaSlots.h"
#include "game/stage/Split.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

// Lines without their end-of-line characters.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into text, which must outlive them. A text ending in a newline yields one
    // more empty line; both callers pass over empty lines.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// `key="file.prefab"`: after the first "=" (up to a second one), between the first two quotes.
std::optional<std::string> QuotedFile(const std::string& field) {
    size_t eq = field.find('=');
    if (eq == std::string::npos) return std::nullopt;
    size_t next = field.find('=', eq + 1);
    // body="a.prefab" gives a.prefab, while body="a=b.prefab" is cut at the second "=", loses its
    // closing quote and gives none.
    std::string value = field.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    size_t q1 = value.find('"');
    if (q1 == std::string::npos) return std::nullopt;
    size_t q2 = value.find('"', q1 + 1);
    if (q2 == std::string::npos) return std::nullopt;
    return value.substr(q1 + 1, q2 - q1 - 1);
}

void AddOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

struct Look {
    int line;
    std::string dress, direction, body, face;
};

struct Pending {
    std::string name;
    bool skipped = false;  // a repeated name: its looks are not added
    std::vector<Look> looks;
    std::vector<std::string> dresses, directions;
};

void Skip(int line, const std::string& why, bool& clean) {
    engine::Log::Warning("chara_info line " + std::to_string(line) + " skipped: " + why);
    clean = false;
}

void Commit(Pending& p, CharaTables& t, bool& clean) {
    // A character without looks gets no map entries, so a later block with the same name is not
    // taken as a repeat.
    if (!p.looks.empty() && !p.skipped) {
        t.CharaDic[p.name] = {p.dresses, p.directions};
        t.CharaStateDic[p.name] = {};
        t.CharaFaceDic[p.name] = 0;
        t.CharaCheekDic[p.name] = 0;
        t.CharaPosXDic[p.name] = 0;
        t.CharaPosYDic[p.name] = 0;
        for (const Look& look : p.looks) {
            const std::string key = p.name + look.dress + look.direction;
            // The key joins its parts without a separator, so dress "ab" with direction "c" and
            // dress "a" with direction "bc" meet in one key; emplace keeps the first.
            if (!t.CharaImageDic.emplace(key, look.body).second) {
                Skip(look.line, "the look \"" + key + "\" is already given", clean);
                continue;
            }
            if (!look.face.empty()) t.CharaFaceImageDic[key] = look.face;
        }
    }
    p.looks.clear();
    p.dresses.clear();
    p.directions.clear();
}

}  // namespace

bool InitCharaInfo(std::string_view text, std::vector<std::string>& charaList, CharaTables& tables) {
    bool clean = true;
    Pending p;
    int number = 0;
    for (std::string_view line : Lines(text)) {
        ++number;
        if (line.empty() || line.front() == ';') continue;
        std::vector<std::string> f = Split(line, '\t');
        if (f[0] == "charaname") {
            // Closes the previous block first, because its name must be in CharaDic before the
            // repeat test below.
            Commit(p, tables, clean);
            p.name = f.size() > 1 ? f[1] : "";
            p.skipped = tables.CharaDic.count(p.name) > 0;
            if (p.skipped) Skip(number, "the character \"" + p.name + "\" is already in the table", clean);
            AddOnce(charaList, p.name);
        } else if (f[0] == "dress") {
            if (p.skipped) continue;
            std::optional<std::string> body = f.size() >= 4 ? QuotedFile(f[3]) : std::nullopt;
            // The face column may be missing, which gives an empty name; one that is there but
            // unreadable drops the whole row.
            std::optional<std::string> face = f.size() >= 5 ? QuotedFile(f[4]) : std::string();
            // A body implies at least four columns, so f[1] and f[2] exist from here on.
            if (!body || !face) {
                Skip(number, "a dress row needs a dress, a direction and a body file written =\"file\"", clean);
                continue;
            }
            const bool repeated = std::any_of(p.looks.begin(), p.looks.end(),
                                              [&](const Look& l) { return l.dress == f[1] && l.direction == f[2]; });
            if (repeated) {
                Skip(number, "dress \"" + f[1] + "\" facing \"" + f[2] + "\" is already given", clean);
                continue;
            }
            p.looks.push_back({number, f[1], f[2], *body, *face});
            AddOnce(p.dresses, f[1]);
            AddOnce(p.directions, f[2]);
        }
    }
    // The last block has no charaname row after it to close it.
    Commit(p, tables, clean);
    return clean;
}

std::vector<FaceInfo> InitFaceInfo(std::string_view text) {
    std::vector<FaceInfo> rows;
    for (std::string_view line : Lines(text)) {
        if (story::TrimStart(line).empty() || line.front() == ';') continue;
        FaceInfo row;
        auto value = [&](size_t at) { return story::GetNameEqual(line.substr(at), 0); };
        // An unreadable number becomes 0, which CheckFace treats as given; a missing column keeps
        // -1.
        auto number = [&](size_t at) { return story::ParseInt(value(at)).value_or(0); };
        if (size_t at = line.find("\tcheek"); at != std::string_view::npos) row.cheek = number(at);
        // "\tface" also begins "\tfacestr", so hits whose eight characters spell that are passed
        // over.
        for (size_t at = line.find("\tface"); at != std::string_view::npos; at = line.find("\tface", at + 1))
            if (line.substr(at, 8) != "\tfacestr") {
                row.face = number(at);
                break;
            }
        if (size_t at = line.find("\tfacestr"); at != std::string_view::npos) row.facestr = value(at);
        row.name = std::string(line.substr(0, line.find('\t')));
        rows.push_back(std::move(row));
    }
    return rows;
}

Face CheckFace(std::string_view line, const std::vector<FaceInfo>& faceInfoList) {
    return CheckFace(story::TagWords(line), faceInfoList);
}

Face CheckFace(const story::TagWords& words, const std::vector<FaceInfo>& faceInfoList) {
    Face result;
    for (const FaceInfo& row : faceInfoList) {
        if (!words.Has(row.name)) continue;
        // If a row with face 3, cheek 1 and a later one with face 5, cheek -1 both match, the
        // result is face 5, cheek 1.
        if (row.face != -1) result.face = row.face;
        if (!row.facestr.empty()) result.facename = row.facestr;
        if (row.cheek != -1) result.cheek = row.cheek;
    }
    return result;
}

}  // namespace stage
