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
// save folder that cannot be created gives an error line and a store in memory
// for this run: reads give defaults, writes last until exit. A store that can
// be read but not written (a read-only folder or file) is read into memory and
// played on there, nothing saved.
//
// A commit that fails (a full disk) loses nothing: its writes stay in memory,
// reads see them, and every later commit, and RetryUnsaved, writes them all
// again until one succeeds. One error line when commits start failing, one
// line when they work again. A store whose file is gone while open (its folder
// deleted) is noticed at the next commit and written whole into a new file
// there. Each of these is told once through TakeNotice, for the player.
//
// Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>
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

    // Writes whose commit failed, kept in memory; true once none is left
    // (also when there was none). For a periodic retry while commits fail.
    bool RetryUnsaved();
    bool HasUnsaved() const { return !_unsaved.empty() || _unsavedDeleteAll; }

    // What the player should hear of, each once as it happens.
    enum class Notice {
        // Commits started failing (a full disk); the changes are kept in memory.
        CannotSave,
        // The store could be read but not written, or not opened at all: this
        // run is played in memory.
        ReadOnly,
        // The file was gone at a commit and was written whole again.
        Rewritten,
    };
    // The oldest notice not yet taken; nothing when there is none.
    std::optional<Notice> TakeNotice();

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
    // Called after every commit has returned, for copying the save folder
    // where it must outlive the page (the browser's storage).
    using CommittedHook = std::function<void()>;
    void SetCommittedHook(CommittedHook hook) { _committedHook = std::move(hook); }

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

    // A value as stored, for writes not yet committed and for copies.
    struct Value {
        enum class Type { Deleted, Integer, Real, Text, Blob, Null } Kind = Type::Deleted;
        int64_t Integer = 0;
        double Real = 0;
        std::string Bytes;
    };

    Prefs() = default;
    bool OpenFile(const std::filesystem::path& file);
    // The store in `file` read into memory, for a file that cannot be written.
    bool OpenCopyInMemory(const std::filesystem::path& file);
    void OpenMemory();
    bool PrepareStatements();
    void CloseDatabase();
    // Takes over another store's database and statements.
    void Adopt(Prefs& other);

    // The unsaved value of key, or null when the store's own is current.
    const Value* Unsaved(std::string_view key) const;
    // What key holds: its unsaved value, or the stored one (Deleted: missing).
    Value Read(std::string_view key) const;
    void Put(std::string_view key, Value value);
    // Writes every unsaved value in one transaction; false (kept) on failure.
    bool Commit();
    bool Apply(const std::string& key, const Value& value);
    void CommitFailed(const std::string& reason);
    // The file is gone (its folder deleted) while the database is still open
    // on it: what was committed is written whole into a new file there.
    bool FileMissing() const;
    bool Rewrite();

    void BeginBatch();
    void EndBatch();

    std::filesystem::path _file;
    bool _persistent = false;
    int _batchDepth = 0;
    CommitListener _commitListener;
    CommittedHook _committedHook;
    std::map<std::string, Value, std::less<>> _unsaved;
    bool _unsavedDeleteAll = false;
    bool _failing = false;
    std::vector<Notice> _notices;
    // NOTE: declared before the statements so that they are finalised first.
    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    StatementPtr _select;
    StatementPtr _upsert;
    StatementPtr _delete;
    StatementPtr _deleteAll;
    StatementPtr _range;
};

} // namespace engine
