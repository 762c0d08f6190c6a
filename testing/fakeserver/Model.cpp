/*
 * Keeps the fake server's state in one JSON object, `data`, and finds players in it by token,
 * account request id or transfer code through hash maps kept beside it. The maps store places in
 * data["players"], and because `data` is public they can fall behind it. Freshness is judged by
 * the number of players alone, so PlayerIndex and the request and transfer code lookups also
 * compare the record they land on with what was asked. Reindex rebuilds the three maps together,
 * and ForgetCaches forces that rebuild. Served files live apart from `data`, as shared strings
 * with their tags.
 */
#include "testing/fakeserver/Model.h"

#include "testing/fakeserver/PasswordHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace velq::testing {

namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

Model::Model() : Model(nlohmann::json::object()) {}

// Fills in the keys the other methods read with at() or a const operator[], which need the key to
// exist; values the seed already has are kept.
Model::Model(nlohmann::json d) : data(std::move(d)) {
    if (!data.is_object()) data = nlohmann::json::object();
    if (!data.contains("players")) data["players"] = nlohmann::json::array();
    if (!data.contains("retiredTokens")) data["retiredTokens"] = nlohmann::json::array();
    if (!data.contains("nextUserID")) data["nextUserID"] = 100;
    if (!data.contains("appVersions"))
        data["appVersions"] = {{"versions", {{{"platform", "android"}, {"version", "1.0.0"}}}}};
    // Files are copied out of `data` here, once: a later edit of data["files"] does not change
    // what File returns, only AddFile does. Entries that are not strings are skipped.
    if (data.contains("files") && data["files"].is_object())
        for (auto& [name, content] : data["files"].items())
            if (content.is_string()) AddFile(name, content.get<std::string>());
}

std::string Model::FixturePath(const std::string& name) {
    return std::string(VELQ_FAKESERVER_FIXTURES) + "/" + name + ".json";
}

Model Model::FromFixture(const std::string& name) {
    const std::string path = FixturePath(name);
    auto text = ReadWhole(path);
    if (!text) throw std::runtime_error("fake server: no fixture " + path);
    // The library's own exceptions are turned into std::runtime_error, so a missing and a broken
    // fixture reach the caller as the same type, with the path in the message.
    try {
        return Model(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("fake server: broken fixture " + path + ": " + e.what());
    }
}

namespace {

// A live player holds the raw token and a saved one only its hash; both give the same key here, so
// the index need not know which form a record has. Empty when the record has neither.
std::string PlayerTokenHash(const nlohmann::json& p) {
    if (const auto t = p.find("userToken"); t != p.end() && t->is_string()) return Model::TokenHash(*t);
    if (const auto h = p.find("userTokenHash"); h != p.end() && h->is_string()) return *h;
    return {};
}

std::string TransferCodeOf(const nlohmann::json& p) {
    const auto c = p.find("transferCode");
    return c != p.end() && c->is_string() ? c->get<std::string>() : std::string();
}

constexpr const char* kAccountRequest = "accountRequest";
// What stores before requests were bound to their form kept; a resend cannot
// be told from a stranger's replay with it, so it is dropped.
constexpr const char* kOldAccountRequest = "accountRequestHash";

// Yields an empty id for a player without a kept request or with one that is not an object;
// callers take that as no request.
std::string AccountRequestIdOf(const nlohmann::json& p) {
    const auto kept = p.find(kAccountRequest);
    return kept != p.end() && kept->is_object() ? kept->value("id", "") : std::string();
}
}  // namespace

// When two players share a token hash or a request id, the later one wins, while byTransferCode_
// is a multimap and keeps every holder of a code: with code X at places 0 and 2, both stay
// findable.
void Model::Reindex() {
    const nlohmann::json& players = std::as_const(data).at("players");
    byTokenHash_.clear();
    byAccountRequest_.clear();
    byTransferCode_.clear();
    for (size_t i = 0; i < players.size(); ++i) {
        byTokenHash_[PlayerTokenHash(players[i])] = i;
        if (std::string id = AccountRequestIdOf(players[i]); !id.empty()) byAccountRequest_[id] = i;
        if (std::string code = TransferCodeOf(players[i]); !code.empty()) byTransferCode_.emplace(code, i);
    }
    indexedPlayers_ = players.size();
}

// Compares counts only, so a record edited or swapped in place still passes as fresh. That is why
// a place taken from the index is checked against the record before use.
bool Model::IndexFresh() const { return indexedPlayers_ == std::as_const(data).at("players").size(); }

// Works by address, so it needs a reference to the element inside data["players"]; a copy of a
// player gives nullopt. std::less is used because a plain < on pointers into different arrays has
// no specified result.
std::optional<size_t> Model::PlaceOf(const nlohmann::json& player) const {
    const nlohmann::json& players = std::as_const(data).at("players");
    if (players.empty() || std::less<const nlohmann::json*>()(&player, &players.front()) ||
        std::less<const nlohmann::json*>()(&players.back(), &player))
        return std::nullopt;
    return static_cast<size_t>(&player - &players.front());
}

// Being const, it cannot rebuild a stale index and scans the players instead. An empty code
// matches nobody, though players without a code read as empty too.
std::vector<size_t> Model::PlacesWithTransferCode(const std::string& code) const {
    std::vector<size_t> places;
    if (code.empty()) return places;
    const nlohmann::json& players = std::as_const(data).at("players");
    if (!IndexFresh()) {  // only between an outside change and the next refresh
        for (size_t i = 0; i < players.size(); ++i)
            if (TransferCodeOf(players[i]) == code) places.push_back(i);
        return places;
    }
    const auto [from, to] = byTransferCode_.equal_range(code);
    // A changed code leaves its old entry in the map, so each place counts only if its player
    // still holds the code.
    for (auto it = from; it != to; ++it)
        if (it->second < players.size() && TransferCodeOf(players[it->second]) == code) places.push_back(it->second);
    std::sort(places.begin(), places.end());  // the order of the list, as a scan gives it
    return places;
}

void Model::NoteTransferCode(size_t place) {
    const nlohmann::json& players = std::as_const(data).at("players");
    // With a stale index nothing needs noting: the rebuild reads the code from the record anyway.
    if (!IndexFresh() || place >= players.size()) return;
    if (std::string code = TransferCodeOf(players[place]); !code.empty()) byTransferCode_.emplace(code, place);
}

// A hash the index lacks ends the search without a rebuild, so code that writes a token straight
// into `data` must call ForgetCaches for it to be found. A rebuild within the loop happens once at
// most, after an entry whose player no longer holds the token.
std::optional<size_t> Model::PlayerIndex(const std::string& token) {
    if (token.empty()) return std::nullopt;
    const std::string hash = TokenHash(token);
    const size_t count = std::as_const(data).at("players").size();
    if (indexedPlayers_ != count) Reindex();
    // The index follows every change the model makes itself; a place that no
    // longer holds the token (a record changed from outside) reads them again.
    for (int pass = 0; pass < 2; ++pass) {
        const auto it = byTokenHash_.find(hash);
        if (it == byTokenHash_.end()) return std::nullopt;
        if (HoldsTokenHash(it->second, hash)) return it->second;
        if (pass == 0) Reindex();
    }
    return std::nullopt;
}

std::optional<size_t> Model::IndexedPlace(const std::string& tokenHash) const {
    if (indexedPlayers_ != std::as_const(data).at("players").size()) return std::nullopt;
    const auto it = byTokenHash_.find(tokenHash);
    if (it == byTokenHash_.end()) return std::nullopt;
    return it->second;
}

bool Model::HoldsTokenHash(size_t place, const std::string& tokenHash) const {
    const nlohmann::json& players = data.at("players");
    // The bound matters because a place from the index may lie past the end of a list that has
    // since shrunk.
    return place < players.size() && PlayerTokenHash(players[place]) == tokenHash;
}

void Model::RefreshCaches() {
    if (indexedPlayers_ != std::as_const(data).at("players").size()) Reindex();
    RefreshRetired();
}

bool Model::CachesFresh() const {
    return indexedPlayers_ == std::as_const(data).at("players").size() &&
           retiredCount_ == std::as_const(data).at("retiredTokens").size();
}

// No real list has SIZE_MAX entries, so both counts now differ from their lists and the next
// refresh reads everything again.
void Model::ForgetCaches() {
    indexedPlayers_ = SIZE_MAX;
    retiredCount_ = SIZE_MAX;
}

// The pointer leads into the players array, so adding a player may leave it dangling; look it up
// again after RegisterPlayer.
nlohmann::json* Model::PlayerByToken(const std::string& token) {
    const auto i = PlayerIndex(token);
    return i ? &data.at("players").at(*i) : nullptr;
}

std::string Model::TokenHash(const std::string& token) { return Sha256Hex(token); }

void Model::RefreshRetired() {
    // Retired tokens are only ever added (an undone call takes its own off
    // the end): a longer list adds its tail, a shorter one is read again.
    const nlohmann::json& list = std::as_const(data).at("retiredTokens");
    if (list.size() == retiredCount_) return;
    // With 3 entries read and 5 in the list, only places 3 and 4 are added; with 2 in the list,
    // the set is cleared and read from 0.
    size_t from = retiredCount_;
    if (retiredCount_ == SIZE_MAX || list.size() < retiredCount_) {
        retired_.clear();
        from = 0;
    }
    for (size_t i = from; i < list.size(); ++i)
        if (list[i].is_string()) retired_.insert(list[i].get<std::string>());
    retiredCount_ = list.size();
}

bool Model::IsRetiredToken(const std::string& token) {
    RefreshRetired();
    return retired_.count(TokenHash(token)) != 0;
}

void Model::RetireToken(const std::string& token) { data["retiredTokens"].push_back(TokenHash(token)); }

// The list of retired tokens holds hashes, so a raw token is hashed on its way in and a stored
// userTokenHash is added as it is.
void Model::ReplaceToken(nlohmann::json& player, const std::string& token) {
    // Taken before the fields change, since the index still files the player under the old hash.
    const std::string old = PlayerTokenHash(player);
    if (player.contains("userToken"))
        RetireToken(player["userToken"].get<std::string>());
    else if (player.contains("userTokenHash"))
        data["retiredTokens"].push_back(player["userTokenHash"]);
    player.erase("userTokenHash");
    player["userToken"] = token;
    if (const auto place = PlaceOf(player)) newTokenPlaces_.push_back(*place);
    // The index moves the place to the new token at once.
    const auto it = byTokenHash_.find(old);
    // The record already carries the new token, so the indexed place must hold it. If it does not,
    // the old entry was missing or pointed at another player, and the whole index is dropped
    // rather than patched.
    if (it == byTokenHash_.end() || !HoldsTokenHash(it->second, TokenHash(token))) return ForgetCaches();
    const size_t place = it->second;
    byTokenHash_.erase(it);
    byTokenHash_[TokenHash(token)] = place;
}

// Takes the next ID and advances the counter, so with nextUserID at 100 the player gets 100 and
// the following one 101. The returned reference is good only until the players array grows again.
nlohmann::json& Model::RegisterPlayer(const std::string& deviceID, const std::string& platform) {
    const int id = data["nextUserID"].get<int>();
    data["nextUserID"] = id + 1;
    nlohmann::json player = {
        {"userToken", RandomSecretHex(40)},
        {"transferCode", RandomSecretHex(10)},
        {"deviceID", deviceID},
        {"status",
         {{"userID", id},
          {"userCreatedAt", "2024-04-01 12:00:00"},
          {"firstName", ""},
          {"lastName", ""},
          {"point", 0},
          {"birthday", nullptr},
          {"coin", 0},
          {"coinFragments", 0},
          {"platform", platform},
          {"scenarioStatus", nlohmann::json::array()}}},
    };
    // What every new account starts with (records, story progress), when the seed says.
    if (data.contains("newPlayer") && data["newPlayer"].is_object()) {
        // The seed's status is merged key by key over the defaults, and other keys replace whole
        // values. Token, transfer code and device ID are left out, as they must stay this player's
        // own.
        for (const auto& [key, value] : data["newPlayer"].items()) {
            if (key == "status" && value.is_object())
                player["status"].update(value);
            else if (key != "userToken" && key != "transferCode" && key != "deviceID")
                player[key] = value;
        }
        // Set again because the seed's status may carry a userID, which would otherwise be shared
        // by every new account.
        player["status"]["userID"] = id;
    }
    // Hashed before the player is moved into the list, after which the local object no longer
    // holds the token.
    const std::string hash = TokenHash(player["userToken"].get<std::string>());
    nlohmann::json& players = data["players"];
    players.push_back(std::move(player));
    // The index is extended only if it was fresh before the push: made over 5 players, with 6 now
    // in the list, it gains place 5. A stale one is left for the next rebuild to cover.
    if (indexedPlayers_ == players.size() - 1) {
        byTokenHash_[hash] = players.size() - 1;
        byTransferCode_.emplace(TransferCodeOf(players.back()), players.size() - 1);
        indexedPlayers_ = players.size();
    }
    return players.back();
}

// A known id with another digest still returns the player, with sameRequest false, so the caller
// can tell a reused id from an unknown one.
Model::AccountRequest Model::FindAccountRequest(const std::string& idKey, const std::string& digest) {
    if (idKey.empty()) return {};
    if (!IndexFresh()) Reindex();
    const auto it = byAccountRequest_.find(idKey);
    nlohmann::json& players = data.at("players");
    if (it == byAccountRequest_.end() || it->second >= players.size()) return {};
    nlohmann::json& p = players[it->second];
    // ForgetAccountRequest is static and changes only the record, so its index entry is removed
    // here, when next looked up. The check also ensures the key exists before operator[] reads it
    // below.
    if (AccountRequestIdOf(p) != idKey) {  // forgotten since
        byAccountRequest_.erase(it);
        return {};
    }
    const nlohmann::json& kept = p[kAccountRequest];
    return {&p, kept.value("digest", "") == digest, kept.value("password", "")};
}

// The read-only counterpart of FindAccountRequest: it scans when the index is stale and leaves
// outdated entries in place.
std::string Model::KeptPasswordHash(const std::string& idKey) const {
    const nlohmann::json& players = std::as_const(data).at("players");
    if (idKey.empty()) return "";
    if (!IndexFresh()) {  // only between an outside change and the next refresh
        for (const auto& p : players)
            if (AccountRequestIdOf(p) == idKey) return p[kAccountRequest].value("password", "");
        return "";
    }
    const auto it = byAccountRequest_.find(idKey);
    if (it == byAccountRequest_.end() || it->second >= players.size()) return "";
    const nlohmann::json& p = players[it->second];
    return AccountRequestIdOf(p) == idKey ? p[kAccountRequest].value("password", "") : "";
}

// A player keeps one request, so a new one replaces the last; the index entry of the earlier id
// then fails the id check on lookup. An empty password hash is not stored and reads back as "".
void Model::NoteAccountRequest(nlohmann::json& player, const std::string& idKey, const std::string& digest,
                               const std::string& passwordHash) {
    if (idKey.empty()) return;
    nlohmann::json kept = {{"id", idKey}, {"digest", digest}};
    if (!passwordHash.empty()) kept["password"] = passwordHash;
    player[kAccountRequest] = std::move(kept);
    if (const auto place = PlaceOf(player); place && IndexFresh()) byAccountRequest_[idKey] = *place;
}

void Model::ForgetAccountRequest(nlohmann::json& player) {
    player.erase(kAccountRequest);
    player.erase(kOldAccountRequest);
}

nlohmann::json Model::Persisted() const {
    return {{"players", data["players"]}, {"nextUserID", data["nextUserID"]}, {"retiredTokens", data["retiredTokens"]}};
}

// `state` needs all three keys, since a missing one would put null into `data`. The caches must go
// even if the counts agree, because a different list of the same length would pass as fresh.
void Model::RestorePersisted(nlohmann::json state) {
    for (const char* key : {"players", "nextUserID", "retiredTokens"}) data[key] = std::move(state[key]);
    ForgetCaches();
}

namespace {

// Builds a quoted tag from the content's hash and its length in hex, so 300 bytes end in -12c. The
// cast keeps bytes above 127 from being sign-extended into the hash.
std::string ContentTag(const std::string& content) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (const char c : content) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    char tag[40];
    std::snprintf(tag, sizeof tag, "\"%016llx-%zx\"", static_cast<unsigned long long>(h), content.size());
    return tag;
}

}  // namespace

void Model::AddFile(const std::string& name, std::string content) {
    // The tag has to be made first, as the next line moves the content away. Whoever still holds
    // the previous string under this name keeps it unchanged.
    tags_[name] = ContentTag(content);
    files_[name] = std::make_shared<const std::string>(std::move(content));
}

std::string Model::FileTag(const std::string& name, const std::string& content) const {
    // Compares addresses, not text: the stored tag is used only for the very string the store
    // holds now. A file from the folder, or one replaced since it was fetched, is hashed afresh.
    if (auto it = files_.find(name); it != files_.end() && it->second.get() == &content) return tags_.at(name);
    return ContentTag(content);
}

// Added files win over the folder. Names that are empty, start with a slash or contain ".."
// anywhere, even as in "a..b", are not looked for on disk. Folder files are read on each call, so
// edits on disk show at once.
std::shared_ptr<const std::string> Model::File(const std::string& name) const {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    if (folder_.empty() || name.find("..") != std::string::npos || name.empty() || name[0] == '/') return nullptr;
    auto text = ReadWhole(folder_ + "/" + name);
    if (!text) return nullptr;
    return std::make_shared<const std::string>(std::move(*text));
}

void Model::ServeFolder(const std::string& folder) { folder_ = folder; }

}  // namespace velq::testing
