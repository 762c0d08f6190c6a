#pragma once
// The fake game server's state: players keyed by token, the version list, the
// content list and the cloud file store. Seeded from a fixture JSON file
// (testing/fakeserver/fixtures/<name>.json) and changed by the routes.
//
// Fixture shape:
//   { "appVersions": {"versions": [{"platform": "android", "version": "1.0.0"}]},
//     "timestamp": "...",                       // content list timestamp
//     "assets": [{"assetID", "lang", "file", "fileSize"?}],   // "file": a name in "files"
//     "files": {"name": "text content", ...},
//     "nextUserID": 100,
//     "players": [{"userToken", "transferCode", "deviceID", "status": {UserStatus}, ...}] }
// A player object carries any further per-path records the routes read
// ("storyGet", "characterGet", "eventGet", ...), stored under the record's name;
// the same names at the top are the records every player shares until a
// route gives the player a copy of its own. Optional world data:
//   "newPlayer": {...}              // merged into every registered account ("status" into its status)
//   "scenarios": {"<scenarioID>": {start record fields, "storyID", "next": [IDs]}}
//   "sideStoryScenarios": {"<sideStoryID>": {script fields of the start record}}
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace velq::testing {

class Model {
public:
    Model();
    explicit Model(nlohmann::json data);

    // fixtures/<name>.json; throws std::runtime_error when missing or broken.
    static Model FromFixture(const std::string& name);
    static std::string FixturePath(const std::string& name);

    nlohmann::json data;

    // The player holding this token, or null (unknown or moved away). A saved
    // player keeps only the token's hash ("userTokenHash"), as a moved one does.
    nlohmann::json* PlayerByToken(const std::string& token);
    // Its place in data["players"]; found through an index, not a scan.
    std::optional<size_t> PlayerIndex(const std::string& token);
    // The place the index gives a token's hash, read without a change to the
    // index or a look at any player (nullopt when the index is stale), and
    // whether that place holds it: for callers that may read one player only.
    std::optional<size_t> IndexedPlace(const std::string& tokenHash) const;
    bool HoldsTokenHash(size_t place, const std::string& tokenHash) const;
    // Brings the token index and the retired tokens' set up to date, so that
    // lookups change neither; ForgetCaches makes them read everything again.
    void RefreshCaches();
    void ForgetCaches();
    bool CachesFresh() const;
    static std::string TokenHash(const std::string& token);
    // True when the token belonged to an account that was moved to another device.
    bool IsRetiredToken(const std::string& token);
    void RetireToken(const std::string& token);
    // Retires the player's token and gives it a new one.
    void ReplaceToken(nlohmann::json& player, const std::string& token);
    // The places of the players given a new token since the last take, so
    // that a save writes them without looking at the others.
    std::vector<size_t> TakeNewTokenPlaces() { return std::exchange(newTokenPlaces_, {}); }
    // A new player with a fresh token, ID and transfer code.
    nlohmann::json& RegisterPlayer(const std::string& deviceID, const std::string& platform);
    // Calls that hand out an account (register, transfer) under a request id:
    // a resend (its reply was lost) gets the account the first one gave, under
    // a fresh token, instead of a second account or a refusal. What is kept is
    // the hash of the path and id (idKey), the digest of the whole request and
    // what the route must check again (the transfer password, hashed), and
    // only until the account's token is first used.
    struct AccountRequest {
        nlohmann::json* player = nullptr;  // null: no account was handed out under this id
        bool sameRequest = false;  // false: the id came with another request
        std::string passwordHash;  // "" when the route kept none
    };
    AccountRequest FindAccountRequest(const std::string& idKey, const std::string& digest);
    // The password hash kept with the account handed out under idKey; "" when none.
    std::string KeptPasswordHash(const std::string& idKey) const;
    // The places of the players holding this transfer code, found through an
    // index kept with the token index; NoteTransferCode after a code changes.
    std::vector<size_t> PlacesWithTransferCode(const std::string& code) const;
    void NoteTransferCode(size_t place);
    void NoteAccountRequest(nlohmann::json& player, const std::string& idKey, const std::string& digest,
                            const std::string& passwordHash = "");
    // The player signed in: no resend can be for it any more.
    static void ForgetAccountRequest(nlohmann::json& player);

    // What outlives the process: the players, the next account ID and the
    // retired tokens, as {"players", "nextUserID", "retiredTokens"}.
    nlohmann::json Persisted() const;
    void RestorePersisted(nlohmann::json state);

    // The cloud file store. Files are shared, not copied, when served.
    void AddFile(const std::string& name, std::string content);
    std::shared_ptr<const std::string> File(const std::string& name) const;
    // The file's validator (ETag): changes whenever its content does.
    std::string FileTag(const std::string& name, const std::string& content) const;
    // Also serve every file below a folder, by its path relative to it.
    void ServeFolder(const std::string& folder);

private:
    // Caches over data, read again when stale: players by token hash, retired hashes.
    void Reindex();
    void RefreshRetired();
    std::unordered_map<std::string, size_t> byTokenHash_;
    // Made with byTokenHash_: account requests by id key, players by transfer
    // code. An entry is checked against the player before it is believed.
    std::unordered_map<std::string, size_t> byAccountRequest_;
    std::unordered_multimap<std::string, size_t> byTransferCode_;
    std::optional<size_t> PlaceOf(const nlohmann::json& player) const;
    bool IndexFresh() const;
    size_t indexedPlayers_ = SIZE_MAX;  // the players' count the index was made over
    std::unordered_set<std::string> retired_;
    size_t retiredCount_ = SIZE_MAX;
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    std::map<std::string, std::string> tags_;  // of files_, made once
    std::string folder_;
    std::vector<size_t> newTokenPlaces_;
};

}  // namespace velq::testing
