#pragma once
// The game server's lasting state in an SQLite file: the players (one row per
// account, its record as JSON), the answers each keeps for resends (a row
// each, so that a call writes the one it adds, not all of them), the next
// account ID and the tokens of accounts that moved away. A file that is not such a store is refused and
// left as it is; one server at a time holds a store (exclusive lock).
//
//   std::string error;
//   auto store = StateStore::Open("state.sqlite", error);
//   if (!store || !store->LoadInto(model, error)) ... refuse to start ...
//   store->Save(model, error);  // after every change
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testing/fakeserver/Model.h"

struct sqlite3;

namespace velq::testing {

class FakeGameServer;

class StateStore {
public:
    // Opens (or creates) the store; null with the reason when the file is
    // damaged, belongs to something else, is newer, or is held by another server.
    static std::unique_ptr<StateStore> Open(const std::string& path, std::string& error);
    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    const std::string& path() const { return path_; }
    // True when the file held no state yet (the model's own seed stays).
    bool empty() const { return empty_; }

    // Replaces the model's players and counters with the stored ones (a store
    // without state leaves the model as it is). False when a row is unreadable.
    bool LoadInto(Model& model, std::string& error);
    // Writes what changed since the last load or save in one transaction;
    // on failure nothing of it is kept and the next save tries again.
    bool Save(const Model& model, std::string& error);
    // Writes one player's record (a player the file already holds), alone in
    // its transaction; what the file holds of the others is not read. Calls
    // on different players may come at once: the record is written as text
    // before the file is taken, and only the file's writes wait for each other.
    bool SavePlayer(const nlohmann::json& player, std::string& error);
    // Writes these players' records (new ones too) and the counters in one
    // transaction, reading none of the others: what a register or a
    // transfer changes.
    bool SavePlayers(const Model& model, const std::vector<const nlohmann::json*>& players, std::string& error);
    // Puts back the record the file holds of this player (its token as a
    // hash); false when it holds none.
    bool RestorePlayer(int64_t userID, nlohmann::json& player) const;

private:
    // A kept answer as the file holds it: its place in the player's order,
    // what tells it apart (path and id) and its text.
    struct AnswerRow {
        int64_t seq = 0;
        std::string key;
        std::string text;
    };
    // What one player's save writes: the record (when it changed) and the
    // answers added and dropped since the file last took them.
    struct PlayerChange {
        int64_t id = -1;
        std::string tokenHash;
        std::string text;
        bool textChanged = false;
        std::vector<AnswerRow> added;
        std::vector<int64_t> dropped;
        bool empty() const { return !textChanged && added.empty() && dropped.empty(); }
    };
    StateStore(sqlite3* db, std::string path);
    // Caller holds mutex_ for these.
    PlayerChange Diff(int64_t id, const nlohmann::json& player, std::string text) const;
    static void DiffAnswers(const std::vector<AnswerRow>& had, const nlohmann::json& answers, PlayerChange& change);
    bool WriteChange(const PlayerChange& change, std::string& error);
    void Took(PlayerChange change);
    // Writes the changes and takes them as what the file holds.
    bool Commit(std::vector<PlayerChange> changes, const std::vector<int64_t>& gone,
                std::map<std::string, std::string> meta, std::string& error);
    bool Write(const std::vector<PlayerChange>& players, const std::vector<int64_t>& gone,
               const std::map<std::string, std::string>& meta, std::string& error);

    // The file and what it holds, for calls from many threads.
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string path_;
    bool empty_ = true;
    // What the file holds now: each player's record text and answers by ID, and the counters.
    std::map<int64_t, std::string> savedPlayers_;
    std::map<int64_t, std::vector<AnswerRow>> savedAnswers_;
    std::map<std::string, std::string> savedMeta_;
};

// Has the server save every change in the store, each call's players alone.
void KeepStateIn(FakeGameServer& server, StateStore& store);

}  // namespace velq::testing
