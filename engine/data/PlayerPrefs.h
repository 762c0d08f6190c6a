#pragma once
// The key-value settings store: int, float and string values under string
// keys, kept in an SQLite file in the data folder. Every write is durable when
// the call returns; a Transaction groups several writes into one.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already on disk; this folds the write-ahead log into the file.
    static void Save();

    // Opens (or creates) the store at file, closing any open one. Without a
    // call the store opens lazily at Paths::PersistentDataPath()/prefs.sqlite.
    // A damaged file is moved aside as <file>.damaged-<n> and a fresh store
    // is started; a file that cannot be created at all leaves an in-memory
    // store for the rest of the run.
    static void Open(const std::string& file);
    static void Close();
    // The file in use ("" before the first use, ":memory:" for the fallback).
    static std::string FilePath();

    // Groups writes: they all land on Commit() or none of them do (rolled
    // back when the object dies uncommitted). Transactions may nest.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        bool active_ = false;
        unsigned generation_ = 0;  // the store this began on
    };
};

}  // namespace engine
