/*
 * Keeps typed settings in one SQLite table over a single shared connection. Public calls take one
 * mutex, then reads go through Lookup and writes through Write, and both open the default store
 * when none is open. A store that cannot be opened or proves damaged is renamed and replaced by an
 * empty one, with an in-memory database as the last resort. Transactions are SQLite savepoints,
 * tied to their connection by a generation number so that one outliving its store does nothing.
 */
#include "engine/data/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// The values from 0 up are stored in the type column, so renumbering them would make existing rows
// unreadable. kAny only widens a lookup and is not written.
enum Kind : int { kAny = -1, kInt = 0, kFloat = 1, kString = 2 };

const char* const kMemory = ":memory:";

struct Store {
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    int depth = 0;  // open savepoints
    // A Transaction compares this with its own copy: begun at 1 and finding 2, it knows its
    // savepoint went with the old connection.
    unsigned generation = 0;  // bumped on every open

    // Finalizing null is harmless, so this also cleans up a half-opened store and may run twice.
    // The path and generation stay as they were.
    void Shut() {
        for (sqlite3_stmt** s : {&get, &put, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        depth = 0;
    }
    ~Store() { Shut(); }
};

// Not recursive: the helpers below run with it held and must not call a public PlayerPrefs method,
// which would deadlock.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

Store& S() {
    static Store s;
    return s;
}

// SQLite leaves the handle null when it cannot allocate a connection.
std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string* why = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && why) *why = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// First column of the first row of a statement without parameters.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        why = DbError(db);
        return false;
    }
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        // The text belongs to the statement, so it is copied before the finalize below.
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        why = DbError(db);
    }
    sqlite3_finalize(st);
    return ok;
}

// Opens and checks the file; false with a reason when it is not a usable store.
bool TryOpen(const std::string& file, std::string& why) {
    // Expects a store already shut, since db is overwritten. A failed attempt shuts it again, so
    // the caller can go straight to the next one.
    Store& s = S();
    bool memory = file == kMemory;
    if (!memory && !Files::Exists(file)) {
        // Created owner-only before SQLite sees it: the store holds the player's token.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::strerror(errno);
            return false;
        }
        ::close(fd);
    }
    // SQLite takes an empty file as a new database. A failed open may still yield a handle, which
    // supplies the message and must then be closed.
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = DbError(s.db);
        s.Shut();
        return false;
    }
    // Also reached for a file that existed before, which the 0600 above does not cover.
    if (!memory) Files::RestrictToOwner(file);
    sqlite3_busy_timeout(s.db, 2000);
    std::string mode, check;
    // The chain stops at the first failure, so why keeps that reason. An in-memory database cannot
    // use WAL.
    bool ok = QueryText(s.db, memory ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL", mode, why) &&
              Exec(s.db, "PRAGMA synchronous=FULL", &why) && QueryText(s.db, "PRAGMA quick_check", check, why);
    // Damage found by quick_check comes back as row text, not as an error code.
    if (ok && check != "ok") {
        why = "integrity check failed: " + check;
        ok = false;
    }
    // The value column has no declared type, so SQLite stores what is bound without converting it.
    ok = ok &&
         Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
              &why);
    // Does nothing once a step has failed, which preserves the first error.
    auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        if (!ok) return;
        if (sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
            why = DbError(s.db);
            ok = false;
        }
    };
    prepare("SELECT type, value FROM prefs WHERE key = ?1", &s.get);
    prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &s.put);
    prepare("DELETE FROM prefs WHERE key = ?1", &s.del);
    prepare("DELETE FROM prefs", &s.delAll);
    if (!ok) {
        s.Shut();
        return false;
    }
    s.path = file;
    ++s.generation;
    return true;
}

// Renames a damaged store (and its log files) to the first free <file>.damaged-<n>.
void MoveAside(const std::string& file) {
    std::string aside;
    // Earlier damaged copies are kept: if .damaged-1 exists, this one becomes .damaged-2.
    for (int n = 1;; ++n) {
        aside = file + ".damaged-" + std::to_string(n);
        if (!Files::Exists(aside)) break;
    }
    if (!Files::Rename(file, aside)) {
        Log::Error("prefs: cannot move the damaged store " + file + " aside");
        return;
    }
    for (const char* side : {"-wal", "-shm"})
        if (Files::Exists(file + side)) Files::Rename(file + side, aside + side);
    Log::Error("prefs: the damaged store was moved to " + aside + "; starting with fresh settings");
}

void OpenLocked(const std::string& file) {
    S().Shut();
    std::string folder = Files::Parent(file);
    if (!folder.empty() && !Files::IsDirectory(folder)) {
        if (Files::CreateDirectories(folder))
            Log::Warning("prefs: folder " + folder + " was missing and has been created");
    }
    // Must be taken before TryOpen, which may create the file itself.
    bool existed = Files::Exists(file);
    std::string why;
    if (TryOpen(file, why)) return;
    if (existed) {
        Log::Error("prefs: cannot read the settings store " + file + ": " + why);
        MoveAside(file);
        if (TryOpen(file, why)) return;
    }
    Log::Error("prefs: cannot create the settings store " + file + ": " + why +
               "; settings will not be kept after this run");
    std::string ignored;
    TryOpen(kMemory, ignored);
}

// Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
// 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A store found damaged while in use (the open check reads no more than the
// structure): moved aside and started afresh, as at open, so later writes
// are kept. True when the caller may try again on the fresh store.
bool RecoverFrom(int rc, const std::string& what) {
    Store& s = S();
    // Other errors, such as a busy or full database, leave the file where it is.
    if (!IsDamage(rc) || !s.db || s.path.empty() || s.path == kMemory) return false;
    const std::string file = s.path;
    Log::Error("prefs: the settings store " + file + " is damaged (" + what + ": " + sqlite3_errstr(rc) + ")");
    // Frees every prepared statement and drops open savepoints, so callers must have finished with
    // their statement and fetch it anew afterwards.
    s.Shut();
    MoveAside(file);
    std::string why;
    if (TryOpen(file, why)) return true;
    Log::Error("prefs: cannot create the settings store " + file + ": " + why +
               "; settings will not be kept after this run");
    std::string ignored;
    return TryOpen(kMemory, ignored);
}

// Opens the default store on first use. False only when not even the
// in-memory fallback could be opened.
bool Ensure() {
    // After Close this opens the default file again, not the one last given to Open.
    if (!S().db) OpenLocked(Files::Join(Paths::PersistentDataPath(), "prefs.sqlite"));
    return S().db != nullptr;
}

void LogWriteError(const std::string& what, const std::string& key) {
    Log::Error("prefs: cannot " + what + " \"" + key + "\": " + DbError(S().db));
}

void BindKey(sqlite3_stmt* st, const std::string& key) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs the lookup and hands the row to read when the stored type matches.
template <class F>
bool Lookup(const std::string& key, Kind kind, F&& read) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ensure()) return false;
        sqlite3_stmt* st = S().get;
        BindKey(st, key);
        bool found = false;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // A row of another type counts as absent: GetInt on a key written by SetFloat gives
            // the default.
            if (kind == kAny || sqlite3_column_int(st, 0) == kind) {
                read(st);
                found = true;
            }
        } else if (rc != SQLITE_DONE) {
            Log::Error("prefs: cannot read \"" + key + "\": " + DbError(S().db));
        }
        // Has to come after read, which uses the current row, and before RecoverFrom, which frees
        // st.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE || !RecoverFrom(rc, "reading \"" + key + "\"")) return found;
    }
    return false;
}

// Runs a prepared write once, and once more on a fresh store when the
// first try found the store damaged.
template <class Prepare>
void Write(const std::string& what, const std::string& key, Prepare&& prepare) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ensure()) return;
        // Called on each attempt, because recovery replaces the statements and their bindings.
        sqlite3_stmt* st = prepare();
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) LogWriteError(what, key);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc == SQLITE_DONE || !RecoverFrom(rc, what + " \"" + key + "\"")) return;
    }
}

// bindValue fills parameter 3 only. The whole row is replaced, so a key can change its type.
template <class Bind>
void Put(const std::string& key, Kind kind, Bind&& bindValue) {
    Write("write", key, [&] {
        sqlite3_stmt* st = S().put;
        BindKey(st, key);
        sqlite3_bind_int(st, 2, kind);
        bindValue(st);
        return st;
    });
}

}  // namespace

// The default also comes back when the read fails.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(Mutex());
    int out = defaultValue;
    Lookup(key, kInt, [&](sqlite3_stmt* st) { out = sqlite3_column_int(st, 1); });
    return out;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(Mutex());
    Put(key, kInt, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(Mutex());
    float out = defaultValue;
    Lookup(key, kFloat, [&](sqlite3_stmt* st) {
        // SQLite keeps NaN as NULL.
        out = sqlite3_column_type(st, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(sqlite3_column_double(st, 1));
    });
    return out;
}

// Every float fits a double exactly, so the value read back is the one stored.
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(Mutex());
    Put(key, kFloat, [&](sqlite3_stmt* st) {
        if (std::isnan(value))
            sqlite3_bind_null(st, 3);
        else
            sqlite3_bind_double(st, 3, static_cast<double>(value));
    });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(Mutex());
    std::string out = defaultValue;
    Lookup(key, kString, [&](sqlite3_stmt* st) {
        const void* p = sqlite3_column_blob(st, 1);
        int n = sqlite3_column_bytes(st, 1);
        // SQLite gives a null pointer for a zero-length value, so a stored empty string comes back
        // empty and not as the default.
        out = p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    });
    return out;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(Mutex());
    Put(key, kString, [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(Mutex());
    return Lookup(key, kAny, [](sqlite3_stmt*) {});
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(Mutex());
    Write("delete", key, [&] {
        BindKey(S().del, key);
        return S().del;
    });
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(Mutex());
    Write("delete", "every key", [] { return S().delAll; });
}

// Writes outside a transaction are already committed; this copies the WAL into the main file and
// empties it. A checkpoint cannot run inside an open write transaction, hence the depth test.
void PlayerPrefs::Save() {
    std::lock_guard lock(Mutex());
    if (!S().db || S().depth > 0 || S().path == kMemory) return;
    Exec(S().db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

void PlayerPrefs::Open(const std::string& file) {
    std::lock_guard lock(Mutex());
    OpenLocked(file);
}

void PlayerPrefs::Close() {
    std::lock_guard lock(Mutex());
    if (S().depth > 0) Log::Warning("prefs: closed with an uncommitted transaction; its writes are dropped");
    S().Shut();
    S().path.clear();
}

// Empty until a store has been opened, and ":memory:" after the fallback.
std::string PlayerPrefs::FilePath() {
    std::lock_guard lock(Mutex());
    return S().path;
}

// Nested transactions share one savepoint name, and SQLite picks the most recent, so they must end
// in reverse order of creation. If the savepoint fails, active_ stays false and writes commit one
// by one.
PlayerPrefs::Transaction::Transaction() {
    std::lock_guard lock(Mutex());
    if (!Ensure()) return;
    std::string why;
    if (!Exec(S().db, "SAVEPOINT velq_prefs", &why)) {
        Log::Error("prefs: cannot begin a transaction: " + why);
        return;
    }
    ++S().depth;
    generation_ = S().generation;
    active_ = true;
}

// Only the outermost release commits to the store; an inner one merges its writes into the outer
// transaction, which can still roll them back.
void PlayerPrefs::Transaction::Commit() {
    std::lock_guard lock(Mutex());
    if (!active_) return;
    active_ = false;
    // Shut has already set depth to 0, so going on would make it negative or end another store's
    // savepoint.
    if (!S().db || S().generation != generation_) return;
    std::string why;
    if (!Exec(S().db, "RELEASE velq_prefs", &why)) {
        Log::Error("prefs: cannot commit a transaction: " + why);
        // ROLLBACK TO undoes the writes but keeps the savepoint open, so a RELEASE must follow.
        Exec(S().db, "ROLLBACK TO velq_prefs");
        Exec(S().db, "RELEASE velq_prefs");
    }
    --S().depth;
}

// Leaving the scope without Commit, by early return or exception, undoes the writes.
PlayerPrefs::Transaction::~Transaction() {
    std::lock_guard lock(Mutex());
    if (!active_ || !S().db || S().generation != generation_) return;
    Exec(S().db, "ROLLBACK TO velq_prefs");
    Exec(S().db, "RELEASE velq_prefs");
    --S().depth;
}

}  // namespace engine
