/*
 * Keeps the game server's model in an SQLite file: a row per player, a row per kept answer and the
 * counters in a small key table. Opening checks and claims the file, and loading fills the model
 * and an in-memory copy of what the file holds. Saves are compared with that copy, so only
 * differences are written, in one transaction, and the copy changes only after the commit. Loading
 * has to come before the first save, since players to delete are found through the copy. One mutex
 * guards the copy and the connection during loads, saves and restores.
 */
#include "testing/fakeserver/StateStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/RequestGuard.h"

namespace velq::testing {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "velq-server-state";
constexpr int kVersion = 2;  // 2: kept answers in rows of their own
// Shared by a new store and by the upgrade from version 1, so both get the same table. seq counts
// within one player, hence the key of two columns.
constexpr const char* kAnswersTable =
    "CREATE TABLE answers (user_id INTEGER NOT NULL, seq INTEGER NOT NULL, answer TEXT NOT NULL, "
    "PRIMARY KEY (user_id, seq))";

// SQLite leaves the handle null when it cannot allocate one, so there is no connection to ask for
// a message.
std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// One prepared statement, finalised on every way out.
class Statement {
public:
    // A failed prepare leaves st_ null. Bind then does nothing and Step reports SQLITE_ERROR, so a
    // chain of Bind and Run needs just one check at its end.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return st_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which lets callers bind temporaries
        // such as the result of std::to_string.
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
        // The text is fetched before its size, because the fetch may convert the value and the
        // size must be that of the converted text. A NULL column gives an empty string.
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

// Sorted by name, so that Prepare can compare the result with fixed lists. When ok comes back
// false, the names may be incomplete.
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
    // The low byte is the primary code; extended codes add detail above it. The prefix test below
    // keeps a message that already says "damaged" from saying it twice.
    const int code = sqlite3_errcode(db) & 0xff;
    if ((code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && why.rfind("damaged", 0) != 0) return "damaged: " + why;
    return why;
}

// Checks that the file is one of our stores (or holds nothing yet) without
// writing to it; then claims it and lays out the tables when it is new.
bool Prepare(sqlite3* db, bool& empty, std::string& error) {
    // In this mode SQLite keeps its file locks after a transaction ends, so the claim made by the
    // BEGIN below lasts until the connection closes.
    std::string mode;
    if (!FirstText(db, "PRAGMA locking_mode = EXCLUSIVE", mode, error)) return false;
    if (!Exec(db, "BEGIN EXCLUSIVE", error)) {
        error = sqlite3_errcode(db) == SQLITE_BUSY ? "held by another server" : Reason(db, error);
        return false;
    }
    auto fail = [&](std::string why) {
        // The reason is worked out before the ROLLBACK, which would replace the error code that
        // Reason reads. Returning false lets the callers write "Exec(...) || fail(error)".
        why = Reason(db, why);
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
        error = std::move(why);
        return false;
    };
    std::string check;
    // A sound file answers with the single row "ok"; otherwise the first row describes the first
    // problem found, and that is what gets reported.
    if (!FirstText(db, "PRAGMA quick_check", check, error)) return fail("damaged: " + error);
    if (check != "ok") return fail("damaged: " + check);
    bool ok = false;
    const std::vector<std::string> tables = TableNames(db, ok);
    if (!ok) return fail(DbError(db));
    empty = tables.empty();
    // No tables means a file just created, or one where the layout was never committed. Tables,
    // format and version go in with one COMMIT, so an interrupted start leaves an empty file again
    // rather than half a layout.
    if (empty) {
        std::string why;
        if (!Exec(db, "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)", why) ||
            !Exec(db,
                  "CREATE TABLE players (user_id INTEGER PRIMARY KEY NOT NULL, token_hash TEXT NOT NULL, "
                  "record TEXT NOT NULL)",
                  why) ||
            !Exec(db, kAnswersTable, why))
            return fail(why);
        Statement format(db, "INSERT INTO meta (key, value) VALUES ('format', ?1), ('version', ?2)");
        if (!format.Bind(1, kFormat).Bind(2, std::to_string(kVersion)).Run(why)) return fail(why);
        return Exec(db, "COMMIT", error) || fail(error);
    }
    // The comparison is exact: one table more or fewer makes the file foreign, and it is left
    // unchanged.
    const bool answers = tables == std::vector<std::string>{"answers", "meta", "players"};
    if (!answers && tables != std::vector<std::string>{"meta", "players"}) return fail("not a game server state file");
    Statement get(db, "SELECT key, value FROM meta WHERE key IN ('format', 'version')");
    // A row that is absent leaves its string empty, which then fails the comparisons below.
    std::string format, version;
    for (int rc = get.Step(); rc == SQLITE_ROW; rc = get.Step())
        (get.Text(0) == "format" ? format : version) = get.Text(1);
    if (format != kFormat) return fail("not a game server state file");
    if (version != std::to_string(kVersion) && version != "1")
        return fail("state format version " + version + " is not supported");
    // The tables must fit the version: version 1 has no answers table, version 2 has one. Version
    // 1 with an answers table gives true != false and is refused; version 2 with one gives true !=
    // true and passes.
    if (answers != (version != "1")) return fail("not a game server state file");
    // A store of version 1 keeps the answers inside the records; they move
    // to rows of their own as each player is next saved.
    std::string why;
    Statement bump(db, "UPDATE meta SET value = ?1 WHERE key = 'version'");
    if (version == "1" && (!Exec(db, kAnswersTable, why) || !bump.Bind(1, std::to_string(kVersion)).Run(why)))
        return fail(why);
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

// Gives -1 when the ID is absent or not an integer. The save methods refuse negative IDs, so such
// a player never reaches the file.
int64_t UserID(const json& player) {
    const json& status = player.contains("status") ? player["status"] : json::object();
    return status.contains("userID") && status["userID"].is_number_integer() ? status["userID"].get<int64_t>() : -1;
}

// The record as the file keeps it: without its kept answers (rows of their
// own) and with the token's hash, never the token. Written key by key, as a
// dump of the object would be, so that nothing of the player is copied.
std::string RecordText(const json& player) {
    // A player with a plain token gets its hash written under "userTokenHash", and any hash
    // already present is skipped so the key does not appear twice. A player loaded from the file
    // has just the hash, which is written as it stands.
    const auto token = player.find("userToken");
    const bool hashed = token != player.end() && token->is_string();
    std::string text = "{";
    auto put = [&](const std::string& key, const std::string& value) {
        if (text.size() > 1) text += ',';
        text += json(key).dump();
        text += ':';
        text += value;
    };
    for (auto it = player.begin(); it != player.end(); ++it) {
        if (it.key() == kKeptAnswersKey || (hashed && it.key() == "userTokenHash")) continue;
        if (hashed && it == token)
            put("userTokenHash", json(Model::TokenHash(token->get<std::string>())).dump());
        else
            put(it.key(), it->dump());
    }
    return text + "}";
}

// The pointer leads into player itself and is good only while that object stays unchanged. Null
// stands for no answers, or for a value that is not an array.
const json* KeptAnswers(const json& player) {
    const auto answers = player.find(kKeptAnswersKey);
    return answers != player.end() && answers->is_array() ? &*answers : nullptr;
}

// What tells two of a player's kept answers apart.
std::string AnswerKey(const json& answer) {
    // The line break keeps pairs apart that would otherwise run together: path "a" with id "bc"
    // and path "ab" with id "c" give different keys.
    if (!answer.is_object()) return {};
    return answer.value("path", "") + "\n" + answer.value("id", "");
}

}  // namespace

std::unique_ptr<StateStore> StateStore::Open(const std::string& path, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "state file " + path + ": " + why;
        return nullptr;
    };
    if (path.empty()) return refuse("no path");
    struct stat info {};
    // A stat that fails for another reason than absence also comes here, and the open below then
    // reports the cause. O_EXCL makes that open fail if the file has appeared in the meantime.
    if (::stat(path.c_str(), &info) != 0) {
        // Created owner-only before SQLite sees it: it holds the players' tokens.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return refuse(std::strerror(errno));
        ::close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        return refuse("not a regular file");
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite cannot make the file itself with wider permissions than
    // those set above.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message is copied before closing, as it belongs to the handle. SQLite usually hands
        // one out even when opening fails, and it must still be closed.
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

// The store owns the connection, and closing it gives up the file lock. Statements live only
// inside the methods, so none is left open by now.
StateStore::~StateStore() { sqlite3_close(db_); }

// Reads players, answers and counters in turn. Each pass starts only if the one before ended with
// SQLITE_DONE, so an SQLite error in any of them falls through to the single check after the last.
// The model is touched only at the very end; every failure leaves it as it was.
bool StateStore::LoadInto(Model& model, std::string& error) {
    std::lock_guard lock(mutex_);
    std::map<int64_t, std::string> players;
    std::map<std::string, std::string> meta;
    json list = json::array();
    Statement rows(db_, "SELECT user_id, record FROM players ORDER BY user_id");
    int rc = rows.Step();
    for (; rc == SQLITE_ROW; rc = rows.Step()) {
        json player = json::parse(rows.Text(1), nullptr, false);
        // Parsing without exceptions yields a discarded value for bad text, which is not an
        // object. The ID inside the record must also match the row's key, because later saves find
        // the row by the ID in the record.
        if (!player.is_object() || UserID(player) != rows.Int(0)) {
            error = "state file " + path_ + ": unreadable player " + std::to_string(rows.Int(0));
            return false;
        }
        // The file's own text is remembered, not a fresh dump. A version 1 record still has its
        // answers inside, so it differs from what RecordText makes and is rewritten at that
        // player's next save.
        players[rows.Int(0)] = rows.Text(1);
        list.push_back(std::move(player));
    }
    std::map<int64_t, std::vector<AnswerRow>> answers;
    Statement answerRows(db_, "SELECT user_id, seq, answer FROM answers ORDER BY user_id, seq");
    if (rc == SQLITE_DONE) rc = answerRows.Step();
    for (; rc == SQLITE_ROW; rc = answerRows.Step()) {
        const auto player = players.find(answerRows.Int(0));
        json answer = json::parse(answerRows.Text(2), nullptr, false);
        if (player == players.end() || !answer.is_object()) {
            error = "state file " + path_ + ": unreadable answer of player " + std::to_string(answerRows.Int(0));
            return false;
        }
        // Rows arrive by rising seq, so each list runs from oldest to newest. DiffAnswers relies
        // on the last one having the highest seq.
        answers[answerRows.Int(0)].push_back({answerRows.Int(1), AnswerKey(answer), answerRows.Text(2)});
    }
    for (auto& p : list) {
        const auto rows = answers.find(UserID(p));
        // A player without answer rows is left alone, which keeps the answers a version 1 record
        // carries inside.
        if (rows == answers.end()) continue;
        json& into = p[kKeptAnswersKey];
        into = json::array();
        for (const auto& row : rows->second) into.push_back(json::parse(row.text));
    }
    Statement counters(db_, "SELECT key, value FROM meta");
    if (rc == SQLITE_DONE) rc = counters.Step();
    for (; rc == SQLITE_ROW; rc = counters.Step()) meta[counters.Text(0)] = counters.Text(1);
    if (rc != SQLITE_DONE) {
        error = "state file " + path_ + ": " + DbError(db_);
        return false;
    }
    savedPlayers_ = std::move(players);
    savedAnswers_ = std::move(answers);
    savedMeta_ = meta;
    if (!meta.count("nextUserID")) return true;  // nothing saved yet: the seed stays

    json kept = model.Persisted();
    kept["players"] = std::move(list);
    kept["retiredTokens"] = json::parse(meta["retiredTokens"], nullptr, false);
    // std::stoi throws on text that is no number or does not fit an int. The null set in the
    // handler turns both into the "unreadable counters" error below.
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

// Saves the whole model and deletes players it no longer has. IDs are checked and texts built
// before the lock is taken, so a missing or repeated ID is refused before anything is written.
bool StateStore::Save(const Model& model, std::string& error) {
    const json& all = model.data.at("players");
    std::map<int64_t, const json*> players;
    std::map<int64_t, std::string> texts;
    for (const auto& p : all) {
        const int64_t id = UserID(p);
        if (id < 0 || players.count(id)) {
            error = "a player without its own user ID cannot be saved";
            return false;
        }
        players[id] = &p;
        texts[id] = RecordText(p);
    }
    std::lock_guard lock(mutex_);
    // Starting from the saved entries keeps format and version in the map, so Commit sees a
    // difference only where a counter has changed.
    std::map<std::string, std::string> meta = savedMeta_;
    meta["nextUserID"] = model.data.at("nextUserID").dump();
    meta["retiredTokens"] = model.data.at("retiredTokens").dump();
    std::vector<PlayerChange> changes;
    for (auto& [id, text] : texts) {
        PlayerChange change = Diff(id, *players[id], std::move(text));
        if (!change.empty()) changes.push_back(std::move(change));
    }
    std::vector<int64_t> gone;
    for (const auto& [id, text] : savedPlayers_)
        if (!players.count(id)) gone.push_back(id);
    return Commit(std::move(changes), gone, std::move(meta), error);
}

// Saves the listed players, new ones included, together with the counters. Unlike Save, it deletes
// nobody. The texts keep the order of the list, as the loop below pairs the two by index.
bool StateStore::SavePlayers(const Model& model, const std::vector<const json*>& players, std::string& error) {
    std::vector<std::pair<int64_t, std::string>> texts;
    for (const json* p : players) {
        const int64_t id = UserID(*p);
        if (id < 0) {
            error = "a player without its own user ID cannot be saved";
            return false;
        }
        texts.emplace_back(id, RecordText(*p));
    }
    std::string next = model.data.at("nextUserID").dump();
    std::string retired = model.data.at("retiredTokens").dump();
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> meta = savedMeta_;
    meta["nextUserID"] = std::move(next);
    meta["retiredTokens"] = std::move(retired);
    std::vector<PlayerChange> changes;
    for (size_t i = 0; i < players.size(); ++i) {
        PlayerChange change = Diff(texts[i].first, *players[i], std::move(texts[i].second));
        if (!change.empty()) changes.push_back(std::move(change));
    }
    return Commit(std::move(changes), {}, std::move(meta), error);
}

// The caller holds the mutex. With no difference at all the file is not touched. After a failed
// Write the copy in memory stays as it was, so the next save finds the same differences and tries
// them again.
bool StateStore::Commit(std::vector<PlayerChange> changes, const std::vector<int64_t>& gone,
                        std::map<std::string, std::string> meta, std::string& error) {
    if (changes.empty() && gone.empty() && meta == savedMeta_) return true;
    if (!Write(changes, gone, meta, error)) return false;
    for (auto& change : changes) Took(std::move(change));
    for (const int64_t id : gone) {
        savedPlayers_.erase(id);
        savedAnswers_.erase(id);
    }
    savedMeta_ = std::move(meta);
    return true;
}

bool StateStore::SavePlayer(const json& player, std::string& error) {
    const int64_t id = UserID(player);
    std::string text = RecordText(player);
    std::lock_guard lock(mutex_);
    // This path does not write the counters, so it takes only a player the file already holds; a
    // new one goes through Save or SavePlayers.
    if (id < 0 || !savedPlayers_.count(id)) {
        error = "a player the file does not hold cannot be saved alone";
        return false;
    }
    PlayerChange change = Diff(id, player, std::move(text));
    if (change.empty()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    if (!WriteChange(change, error) || !Exec(db_, "COMMIT", error)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    }
    Took(std::move(change));
    return true;
}

// Compares one player with the copy in memory, without changing either; the caller holds the
// mutex. The token hash is worked out only when the text differs, since only then is the player's
// row written.
StateStore::PlayerChange StateStore::Diff(int64_t id, const json& player, std::string text) const {
    PlayerChange change;
    change.id = id;
    const auto saved = savedPlayers_.find(id);
    change.textChanged = saved == savedPlayers_.end() || saved->second != text;
    change.text = std::move(text);
    if (change.textChanged) {
        const auto token = player.find("userToken");
        change.tokenHash = token != player.end() && token->is_string() ? Model::TokenHash(token->get<std::string>())
                                                                       : player.value("userTokenHash", "");
    }
    static const std::vector<AnswerRow> none;
    const auto rows = savedAnswers_.find(id);
    const std::vector<AnswerRow>& had = rows == savedAnswers_.end() ? none : rows->second;
    static const json noAnswers = json::array();
    const json* kept = KeptAnswers(player);
    const json& answers = kept ? *kept : noAnswers;
    DiffAnswers(had, answers, change);
    return change;
}

// With A, B, C saved as seq 4, 5, 6 and the player now holding B, C, D, the newest saved answer C
// is found at index 1. Two answers stay, so A (seq 4) is dropped and D is added as seq 7.
void StateStore::DiffAnswers(const std::vector<AnswerRow>& had, const json& answers, PlayerChange& change) {
    // Answers are only added at the end and dropped from the front, each
    // told apart by its path and id: where the file's newest one stands
    // says which are new and how many old ones went, reading a few keys.
    int64_t seq = had.empty() ? 0 : had.back().seq;
    const size_t n = answers.size();
    size_t newest = n;  // none of the last two
    // Only the last two places are searched, which covers a save after at most one new answer.
    // With more than one, or with no answers left, newest stays n and the comparison by key below
    // takes over.
    for (size_t back = 1; !had.empty() && back <= std::min<size_t>(n, 2) && newest == n; ++back)
        if (AnswerKey(answers[n - back]) == had.back().key) newest = n - back;
    // The oldest answer must also sit where an unbroken run ending at the newest would put it. In
    // the example that is had[3 - 1 - 1], which is B. The test newest < had.size() keeps this
    // index from going below zero.
    if (had.empty() ||
        (newest < n && newest < had.size() && AnswerKey(answers[0]) == had[had.size() - newest - 1].key)) {
        const size_t stay = had.empty() ? 0 : newest + 1;  // answers the file holds already
        for (size_t i = 0; i + stay < had.size(); ++i) change.dropped.push_back(had[i].seq);
        for (size_t i = stay; i < n; ++i) change.added.push_back({++seq, AnswerKey(answers[i]), answers[i].dump()});
        return;
    }
    // Anything else (answers put back or changed from outside): key by key.
    std::unordered_set<std::string_view> old;
    // The views point into the keys of had, which does not change here. The keys in now are built
    // in the loop, so that set has to own its strings.
    for (const auto& row : had) old.insert(row.key);
    std::unordered_set<std::string> now;
    for (const auto& answer : answers) {
        std::string key = AnswerKey(answer);
        // Only keys are compared, so an answer whose path and id are already saved is not written
        // again. With A, B, C saved and C, D, E now held, D and E are added and A and B dropped.
        if (!old.count(key)) change.added.push_back({++seq, key, answer.dump()});
        now.insert(std::move(key));
    }
    for (const auto& row : had)
        if (!now.count(row.key)) change.dropped.push_back(row.seq);
}

// Runs inside a transaction the caller has opened, and leaves the rollback to it. INSERT OR
// REPLACE serves new and changed players alike.
bool StateStore::WriteChange(const PlayerChange& change, std::string& error) {
    if (change.textChanged) {
        Statement put(db_, "INSERT OR REPLACE INTO players (user_id, token_hash, record) VALUES (?1, ?2, ?3)");
        if (!put.Bind(1, change.id).Bind(2, change.tokenHash).Bind(3, change.text).Run(error)) return false;
    }
    for (const int64_t seq : change.dropped) {
        Statement drop(db_, "DELETE FROM answers WHERE user_id = ?1 AND seq = ?2");
        if (!drop.Bind(1, change.id).Bind(2, seq).Run(error)) return false;
    }
    for (const auto& row : change.added) {
        Statement add(db_, "INSERT OR REPLACE INTO answers (user_id, seq, answer) VALUES (?1, ?2, ?3)");
        if (!add.Bind(1, change.id).Bind(2, row.seq).Bind(3, row.text).Run(error)) return false;
    }
    return true;
}

// Brings the copy in memory level with the file, so it may run only after the COMMIT. Dropped rows
// go first and new ones are appended, which keeps the list in rising seq.
void StateStore::Took(PlayerChange change) {
    if (change.textChanged) savedPlayers_[change.id] = std::move(change.text);
    if (change.dropped.empty() && change.added.empty()) return;
    std::vector<AnswerRow>& rows = savedAnswers_[change.id];
    std::erase_if(rows, [&](const AnswerRow& row) {
        return std::find(change.dropped.begin(), change.dropped.end(), row.seq) != change.dropped.end();
    });
    for (auto& row : change.added) rows.push_back(std::move(row));
}

// Gives back the player as last loaded or saved, from memory and without reading the file. The
// texts are copied under the lock and parsed after it is released. On false, player is unchanged;
// on success it holds the token's hash, not the token.
bool StateStore::RestorePlayer(int64_t userID, json& player) const {
    std::string text;
    std::vector<std::string> answers;
    {
        std::lock_guard lock(mutex_);
        const auto saved = savedPlayers_.find(userID);
        if (saved == savedPlayers_.end()) return false;
        text = saved->second;
        if (const auto rows = savedAnswers_.find(userID); rows != savedAnswers_.end())
            for (const auto& row : rows->second) answers.push_back(row.text);
    }
    json record = json::parse(text, nullptr, false);
    if (!record.is_object()) return false;
    // A record of version 1 carries its answers inside until its first save.
    if (!answers.empty()) {
        json& kept = record[kKeptAnswersKey];
        kept = json::array();
        // These texts were parsed by LoadInto or dumped by a save, so they are known to be valid
        // JSON here.
        for (const auto& answer : answers) kept.push_back(json::parse(answer));
    }
    player = std::move(record);
    return true;
}

// Puts the changes, deletions and counters into one transaction, so the file holds all of them or
// none. Any failed step, the COMMIT included, is rolled back.
bool StateStore::Write(const std::vector<PlayerChange>& players, const std::vector<int64_t>& gone,
                       const std::map<std::string, std::string>& meta, std::string& error) {
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&] {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    };
    for (const auto& change : players)
        if (!WriteChange(change, error)) return fail();
    for (const int64_t id : gone) {
        // Nothing in the table definitions ties answers to players, so both are deleted by hand.
        Statement del(db_, "DELETE FROM players WHERE user_id = ?1");
        Statement answers(db_, "DELETE FROM answers WHERE user_id = ?1");
        if (!del.Bind(1, id).Run(error) || !answers.Bind(1, id).Run(error)) return fail();
    }
    for (const auto& [key, value] : meta) {
        if (auto it = savedMeta_.find(key); it != savedMeta_.end() && it->second == value) continue;
        Statement put(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
        if (!put.Bind(1, key).Bind(2, value).Run(error)) return fail();
    }
    if (!Exec(db_, "COMMIT", error)) return fail();
    return true;
}

// The callbacks hold a reference to store, so it must live as long as the server may call them.
void KeepStateIn(FakeGameServer& server, StateStore& store) {
    server.PersistWith([&store](const Model& m, std::string& why) { return store.Save(m, why); },
                       [&store](const json& p, std::string& why) { return store.SavePlayer(p, why); },
                       [&store](int64_t id, json& p) { return store.RestorePlayer(id, p); },
                       [&store](const Model& m, const std::vector<const json*>& players, std::string& why) {
        return store.SavePlayers(m, players, why);
    });
}

}  // namespace velq::testing
