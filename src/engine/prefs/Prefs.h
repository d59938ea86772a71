#pragma once
// The key-value preference store: 32-bit integers, floats and texts under text
// keys, kept in one SQLite database in the save folder.
//
// Durability: every Set and Delete is one statement in its own transaction
// (WAL journal, synchronous=NORMAL). When it returns, the value survives the
// application being killed at any moment; a kill in the middle leaves each key
// with its old or its new value. Only a power loss can undo the last commits.
//
// Types: a key holds the type of its last write. A getter for another type
// returns its default (GetInt of a float key, GetString of an int key); there
// is no conversion. HasKey is true whatever the type. A NaN float reads back
// as a quiet NaN; the database keeps it as NULL.
//
// Failures never reach the caller. A file that is not a valid store (not an
// SQLite database, damaged, or another program's database) is renamed to
// "<name>.corrupt-<UTC time>" with an error line and a fresh store starts. A
// save folder that cannot be created or written gives an error line and a
// store in memory for this run: reads give defaults, writes last until exit.
//
// Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
public:
    // Opens the store in `file`, creating its folder and the file when missing.
    // Never null: falls back to a store in memory (see IsPersistent).
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
    // A store that lives only as long as the object.
    static std::unique_ptr<Prefs> OpenInMemory();

    // The store game code reaches without plumbing. Never null: with none set
    // (no save folder, or SetCurrent(nullptr)) it is a process-wide store in
    // memory, so reads give defaults and writes last until exit. The caller
    // of SetCurrent keeps ownership; destroying the current store unsets it.
    static Prefs* Current();
    static void SetCurrent(Prefs* prefs);

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    // Every text value whose key starts with prefix, in key order; values of
    // other types are passed over. One read of the range, for records kept
    // one to a key.
    void ForEachText(std::string_view prefix,
                     const std::function<void(std::string_view key, std::string_view value)>& visit) const;
    // The value when it is stored as a whole number, whatever its size; nothing
    // for a missing key or another type (for readers that must tell a damaged
    // value from a missing one).
    std::optional<int64_t> GetInteger(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Writes the value under `from` to `to` exactly as stored, whatever its
    // type; false (and nothing written) when `from` is missing or the write fails.
    bool CopyKey(std::string_view from, std::string_view to);
    void DeleteAll();

    // Kept for callers that flush after writing; every write is already durable.
    void Save() {}

    // Writes made while a batch is open are committed together when the
    // outermost batch ends, so a kill leaves all of them or none: for a change
    // kept under several keys (gold paid and the animal completed). Reads in a
    // batch see its writes.
    class Batch {
    public:
        explicit Batch(Prefs* prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs* _prefs;
    };

    // Told of every commit: Pending inside the transaction just before it
    // commits (reads see its writes), Committed once the commit has returned.
    // For tools that log what a kill must keep (none by default). While one is
    // set, a write outside a batch is committed as a batch of its own.
    enum class CommitPhase { Pending, Committed };
    using CommitListener = std::function<void(CommitPhase)>;
    void SetCommitListener(CommitListener listener) { _commitListener = std::move(listener); }

    // False when the store lives in memory (OpenInMemory, or a file that could
    // not be opened for writing).
    bool IsPersistent() const { return _persistent; }
    // The file given to Open, also when it fell back to memory; empty for
    // OpenInMemory.
    const std::filesystem::path& File() const { return _file; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Prefs() = default;
    bool OpenFile(const std::filesystem::path& file);
    void OpenMemory();
    bool PrepareStatements();
    void CloseDatabase();
    // Binds `key` as ?1 to a statement whose value was bound with result
    // `bindResult`, runs it and logs a failure; `action` names it in that line.
    void Run(sqlite3_stmt* statement, std::string_view key, std::string_view action, int bindResult);

    void BeginBatch();
    void EndBatch();

    std::filesystem::path _file;
    bool _persistent = false;
    int _batchDepth = 0;
    CommitListener _commitListener;
    // NOTE: declared before the statements so that they are finalised first.
    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    StatementPtr _select;
    StatementPtr _upsert;
    StatementPtr _delete;
    StatementPtr _deleteAll;
    StatementPtr _range;
};

} // namespace engine
