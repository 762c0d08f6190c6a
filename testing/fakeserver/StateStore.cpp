#include "testing/fakeserver/StateStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace velq::testing {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "velq-server-state";
constexpr int kVersion = 1;

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// One prepared statement, finalised on every way out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return st_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        if (st_) sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        if (st_) sqlite3_bind_int64(st_, i, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    // Runs a statement that returns no rows.
    bool Run(std::string& error) {
        if (Step() == SQLITE_DONE) return true;
        error = DbError(db_);
        return false;
    }
    std::string Text(int col) const {
        const unsigned char* p = sqlite3_column_text(st_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st_, col)) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    Statement st(db, sql);
    if (!st.ok()) {
        error = DbError(db);
        return false;
    }
    int rc = st.Step();
    while (rc == SQLITE_ROW) rc = st.Step();
    if (rc == SQLITE_DONE) return true;
    error = DbError(db);
    return false;
}

bool FirstText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    Statement st(db, sql);
    if (!st.ok() || st.Step() != SQLITE_ROW) {
        error = DbError(db);
        return false;
    }
    out = st.Text(0);
    return true;
}

std::vector<std::string> TableNames(sqlite3* db, bool& ok) {
    std::vector<std::string> names;
    Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    ok = st.ok();
    int rc = ok ? st.Step() : SQLITE_ERROR;
    for (; rc == SQLITE_ROW; rc = st.Step()) names.push_back(st.Text(0));
    ok = rc == SQLITE_DONE;
    return names;
}

// The reason of a failed step, named as damage where SQLite found the file broken.
std::string Reason(sqlite3* db, const std::string& why) {
    const int code = sqlite3_errcode(db) & 0xff;
    if ((code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && why.rfind("damaged", 0) != 0) return "damaged: " + why;
    return why;
}

// Checks that the file is one of our stores (or holds nothing yet) without
// writing to it; then claims it and lays out the tables when it is new.
bool Prepare(sqlite3* db, bool& empty, std::string& error) {
    std::string mode;
    if (!FirstText(db, "PRAGMA locking_mode = EXCLUSIVE", mode, error)) return false;
    if (!Exec(db, "BEGIN EXCLUSIVE", error)) {
        error = sqlite3_errcode(db) == SQLITE_BUSY ? "held by another server" : Reason(db, error);
        return false;
    }
    auto fail = [&](std::string why) {
        why = Reason(db, why);
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
        error = std::move(why);
        return false;
    };
    std::string check;
    if (!FirstText(db, "PRAGMA quick_check", check, error)) return fail("damaged: " + error);
    if (check != "ok") return fail("damaged: " + check);
    bool ok = false;
    const std::vector<std::string> tables = TableNames(db, ok);
    if (!ok) return fail(DbError(db));
    empty = tables.empty();
    if (empty) {
        std::string why;
        if (!Exec(db, "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", why) ||
            !Exec(db,
                  "CREATE TABLE players (user_id INTEGER PRIMARY KEY NOT NULL, token_hash TEXT NOT NULL, "
                  "record TEXT NOT NULL)",
                  why))
            return fail(why);
        Statement format(db, "INSERT INTO meta (key, value) VALUES ('format', ?1), ('version', ?2)");
        if (!format.Bind(1, kFormat).Bind(2, std::to_string(kVersion)).Run(why)) return fail(why);
        return Exec(db, "COMMIT", error) || fail(error);
    }
    if (tables != std::vector<std::string>{"meta", "players"}) return fail("not a game server state file");
    Statement get(db, "SELECT key, value FROM meta WHERE key IN ('format', 'version')");
    std::string format, version;
    for (int rc = get.Step(); rc == SQLITE_ROW; rc = get.Step())
        (get.Text(0) == "format" ? format : version) = get.Text(1);
    if (format != kFormat) return fail("not a game server state file");
    if (version != std::to_string(kVersion)) return fail("state format version " + version + " is not supported");
    return Exec(db, "COMMIT", error) || fail(error);
}

// Each save is one small transaction appended to the log; synced at the
// log's checkpoints, which loses nothing when the process is killed.
bool UseLog(sqlite3* db, std::string& error) {
    std::string mode;
    if (!FirstText(db, "PRAGMA journal_mode = WAL", mode, error)) return false;
    if (mode != "wal") {
        error = "cannot keep a write-ahead log (" + mode + ")";
        return false;
    }
    return Exec(db, "PRAGMA synchronous = NORMAL", error);
}

int64_t UserID(const json& player) {
    const json& status = player.contains("status") ? player["status"] : json::object();
    return status.contains("userID") && status["userID"].is_number_integer() ? status["userID"].get<int64_t>() : -1;
}

// The file keeps the token's hash, never the token. The pair is swapped in
// the text, not in a copy of the player: a dump escapes every quote inside a
// value, so the pattern can only be the record's own key and value.
std::string RecordText(const json& player) {
    const auto token = player.find("userToken");
    if (token == player.end() || !token->is_string()) return player.dump();
    const std::string hash = Model::TokenHash(token->get<std::string>());
    if (player.contains("userTokenHash")) {
        json kept = player;
        kept.erase("userToken");
        kept["userTokenHash"] = hash;
        return kept.dump();
    }
    std::string text = player.dump();
    const std::string pair = "\"userToken\":" + token->dump();
    if (const size_t at = text.find(pair); at != std::string::npos)
        text.replace(at, pair.size(), "\"userTokenHash\":" + json(hash).dump());
    return text;
}

}  // namespace

std::unique_ptr<StateStore> StateStore::Open(const std::string& path, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "state file " + path + ": " + why;
        return nullptr;
    };
    if (path.empty()) return refuse("no path");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Created owner-only before SQLite sees it: it holds the players' tokens.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return refuse(std::strerror(errno));
        ::close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        return refuse("not a regular file");
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string why = DbError(db);
        sqlite3_close(db);
        return refuse(why);
    }
    bool empty = true;
    std::string why;
    if (!Prepare(db, empty, why) || !UseLog(db, why)) {
        sqlite3_close(db);
        return refuse(why);
    }
    std::unique_ptr<StateStore> store(new StateStore(db, path));
    store->empty_ = empty;
    return store;
}

StateStore::StateStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

StateStore::~StateStore() { sqlite3_close(db_); }

bool StateStore::LoadInto(Model& model, std::string& error) {
    std::lock_guard lock(mutex_);
    std::map<int64_t, std::string> players;
    std::map<std::string, std::string> meta;
    json list = json::array();
    Statement rows(db_, "SELECT user_id, record FROM players ORDER BY user_id");
    int rc = rows.Step();
    for (; rc == SQLITE_ROW; rc = rows.Step()) {
        json player = json::parse(rows.Text(1), nullptr, false);
        if (!player.is_object() || UserID(player) != rows.Int(0)) {
            error = "state file " + path_ + ": unreadable player " + std::to_string(rows.Int(0));
            return false;
        }
        players[rows.Int(0)] = rows.Text(1);
        list.push_back(std::move(player));
    }
    Statement counters(db_, "SELECT key, value FROM meta");
    if (rc == SQLITE_DONE) rc = counters.Step();
    for (; rc == SQLITE_ROW; rc = counters.Step()) meta[counters.Text(0)] = counters.Text(1);
    if (rc != SQLITE_DONE) {
        error = "state file " + path_ + ": " + DbError(db_);
        return false;
    }
    savedPlayers_ = std::move(players);
    savedMeta_ = meta;
    if (!meta.count("nextUserID")) return true;  // nothing saved yet: the seed stays

    json kept = model.Persisted();
    kept["players"] = std::move(list);
    kept["retiredTokens"] = json::parse(meta["retiredTokens"], nullptr, false);
    try {
        kept["nextUserID"] = std::stoi(meta["nextUserID"]);
    } catch (...) {
        kept["nextUserID"] = nullptr;
    }
    if (!kept["retiredTokens"].is_array() || !kept["nextUserID"].is_number_integer()) {
        error = "state file " + path_ + ": unreadable counters";
        return false;
    }
    model.RestorePersisted(std::move(kept));
    empty_ = false;
    return true;
}

bool StateStore::Save(const Model& model, std::string& error) {
    const json state = model.Persisted();
    std::map<int64_t, std::string> players;
    for (const auto& p : state["players"]) {
        const int64_t id = UserID(p);
        if (id < 0 || players.count(id)) {
            error = "a player without its own user ID cannot be saved";
            return false;
        }
        players[id] = RecordText(p);
    }
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> meta = savedMeta_;
    meta["nextUserID"] = state["nextUserID"].dump();
    meta["retiredTokens"] = state["retiredTokens"].dump();
    if (players == savedPlayers_ && meta == savedMeta_) return true;
    if (!Write(players, meta, error)) return false;
    savedPlayers_ = std::move(players);
    savedMeta_ = std::move(meta);
    return true;
}

bool StateStore::SavePlayer(const json& player, std::string& error) {
    const int64_t id = UserID(player);
    std::string text = RecordText(player);
    const std::string hash = player.contains("userToken") ? Model::TokenHash(player["userToken"].get<std::string>())
                                                          : player.value("userTokenHash", "");
    std::lock_guard lock(mutex_);
    const auto saved = savedPlayers_.find(id);
    if (id < 0 || saved == savedPlayers_.end()) {
        error = "a player the file does not hold cannot be saved alone";
        return false;
    }
    if (text == saved->second) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    if (!PutPlayer(id, hash, text, error) || !Exec(db_, "COMMIT", error)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    }
    saved->second = std::move(text);
    return true;
}

bool StateStore::RestorePlayer(int64_t userID, json& player) const {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        const auto saved = savedPlayers_.find(userID);
        if (saved == savedPlayers_.end()) return false;
        text = saved->second;
    }
    json record = json::parse(text, nullptr, false);
    if (!record.is_object()) return false;
    player = std::move(record);
    return true;
}

bool StateStore::PutPlayer(int64_t id, const std::string& tokenHash, const std::string& text, std::string& error) {
    Statement put(db_, "INSERT OR REPLACE INTO players (user_id, token_hash, record) VALUES (?1, ?2, ?3)");
    return put.Bind(1, id).Bind(2, tokenHash).Bind(3, text).Run(error);
}

bool StateStore::Write(const std::map<int64_t, std::string>& players, const std::map<std::string, std::string>& meta,
                       std::string& error) {
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&] {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    };
    for (const auto& [id, text] : players) {
        if (auto it = savedPlayers_.find(id); it != savedPlayers_.end() && it->second == text) continue;
        if (!PutPlayer(id, json::parse(text).value("userTokenHash", ""), text, error)) return fail();
    }
    for (const auto& [id, text] : savedPlayers_) {
        if (players.count(id)) continue;
        Statement del(db_, "DELETE FROM players WHERE user_id = ?1");
        if (!del.Bind(1, id).Run(error)) return fail();
    }
    for (const auto& [key, value] : meta) {
        if (auto it = savedMeta_.find(key); it != savedMeta_.end() && it->second == value) continue;
        Statement put(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
        if (!put.Bind(1, key).Bind(2, value).Run(error)) return fail();
    }
    if (!Exec(db_, "COMMIT", error)) return fail();
    return true;
}

}  // namespace velq::testing
