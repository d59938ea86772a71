/*
 * Keeps typed values by key in one SQLite table. A change first goes into _unsaved, and Commit
 * writes what has gathered there in one transaction: at once outside a batch, at the outermost
 * EndBatch inside one. Reads look in _unsaved before the table, so a change is visible before it
 * is saved and stays visible when saving fails. Open inspects the file, moves a bad one aside, and
 * works in memory when the file cannot be used. The cached statements belong to one connection, so
 * the two are replaced together.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Stamped into the database header so that another program's database is
// never taken for ours.
constexpr int APPLICATION_ID = 0x576C6D50;
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;

// STRICT with an ANY column keeps each value's own storage class; an untyped
// column of a plain table would turn the text "5" into the integer 5.
constexpr const char* CREATE_TABLE = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";
// The shape Inspect expects, as name, type and primary key position of the columns in order: key
// is first in the primary key, hence 1, and value is not part of it, hence 0. Change it together
// with CREATE_TABLE.
constexpr const char* TABLE_SHAPE = "key TEXT 1,value ANY 0";

constexpr const char* SELECT_SQL = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM prefs";
// The key's own order (BINARY), so the range is one walk of the key index.
constexpr const char* RANGE_SQL = "SELECT key, value FROM prefs WHERE key >= ?1 AND (?2 IS NULL OR key < ?2) ORDER BY key";

constexpr const char* IN_MEMORY = "preferences are kept in memory for this run";

// Borrowed, not owned: the destructor clears it when the current store goes away.
Prefs* g_current = nullptr;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL rather than an empty text.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Bindings are SQLITE_STATIC views of the caller's strings, so they are
// cleared together with the reset rather than left dangling in the cache.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
    ~ResetOnExit() {
        if (!_statement) return;
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* _statement;
};

// Steps the read of `key`; true when a row holds its value in column 0.
bool SelectRow(sqlite3_stmt* statement, std::string_view key) {
    // Leaves the statement standing on its row, so the caller must read the column before its own
    // ResetOnExit runs.
    if (!statement) return false;
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::Error("Prefs: could not read " + Quoted(key) + " (" + Message(sqlite3_db_handle(statement)) +
                   ")");
    return false;
}

struct QueryResult {
    int Rc = SQLITE_ERROR;
    std::string Text;
    sqlite3_int64 Number = 0;
    std::string Error;
};

// Runs a query for its first row's first column; Rc is SQLITE_ROW on success.
QueryResult QueryOne(sqlite3* db, const char* sql) {
    QueryResult result;
    sqlite3_stmt* statement = nullptr;
    result.Rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (result.Rc == SQLITE_OK) {
        result.Rc = sqlite3_step(statement);
        if (result.Rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // Copied here because finalizing the statement frees the column's memory; a NULL
            // column leaves Text empty.
            if (text) result.Text = reinterpret_cast<const char*>(text);
            result.Number = sqlite3_column_int64(statement, 0);
        }
    }
    if (result.Rc != SQLITE_ROW) result.Error = Message(db);
    sqlite3_finalize(statement);
    return result;
}

// Empty is a database without objects or an application id, which OpenFile turns into a store.
// NotAStore makes it move the file aside, while Unreadable leaves the file in place, as when
// another program's lock outlasts the timeout.
enum class Verdict { Store, Empty, NotAStore, Unreadable };

struct Inspection {
    Verdict Kind;
    std::string Detail;
};

Inspection Inspect(sqlite3* db) {
    // integrity_check reads every page, so a torn or truncated file is caught
    // here rather than by some later read; unlike quick_check it also holds the
    // key index against the table, which every read and write goes through.
    // The store is small.
    QueryResult check = QueryOne(db, "PRAGMA integrity_check(1)");
    // Damage shows either as a failing query or as a row with a text other than "ok"; both end as
    // NotAStore.
    if (IsDamage(check.Rc)) return {Verdict::NotAStore, check.Error};
    if (check.Rc != SQLITE_ROW) return {Verdict::Unreadable, check.Error};
    if (check.Text != "ok") {
        std::replace(check.Text.begin(), check.Text.end(), '\n', ' ');
        return {Verdict::NotAStore, check.Text};
    }

    QueryResult id = QueryOne(db, "PRAGMA application_id");
    QueryResult objects = QueryOne(db, "SELECT count(*) FROM sqlite_schema");
    if (id.Rc != SQLITE_ROW) return {Verdict::Unreadable, id.Error};
    if (objects.Rc != SQLITE_ROW) return {Verdict::Unreadable, objects.Error};
    // Both must be zero: a database that has tables but no id is some other program's and must not
    // be filled.
    if (id.Number == 0 && objects.Number == 0) return {Verdict::Empty, ""};
    if (id.Number != APPLICATION_ID) return {Verdict::NotAStore, "it is another program's database"};

    // The table made by CREATE_TABLE gives the rows "key TEXT 1" and "value ANY 0", joined with a
    // comma. Without a prefs table the result is NULL, which QueryOne leaves as an empty text, so
    // it does not match either.
    QueryResult shape =
        QueryOne(db, "SELECT group_concat(d, ',') FROM (SELECT name || ' ' || type || ' ' || pk "
                     "AS d FROM pragma_table_info('prefs') ORDER BY cid)");
    if (shape.Rc != SQLITE_ROW) return {Verdict::Unreadable, shape.Error};
    if (shape.Text != TABLE_SHAPE) return {Verdict::NotAStore, "its table has another shape"};
    return {Verdict::Store, ""};
}

// Returns the error, empty on success.
std::string CreateSchema(sqlite3* db) {
    // One transaction for the table and the id, so a failure cannot leave a table without the id,
    // which Inspect would later take for another program's database.
    std::string sql = std::string("BEGIN; ") + CREATE_TABLE +
                      "; PRAGMA application_id = " + std::to_string(APPLICATION_ID) + "; COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return "";
    std::string error = Message(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// "<name>.corrupt-<UTC time>", numbered when that name is taken.
fs::path AsideName(const fs::path& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
    fs::path aside = base;
    // The second name tried ends in "-2", the third in "-3". A leftover "-wal" also rules a name
    // out, since the moved file would be paired with a log that is not its own.
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n)
        aside = WithSuffix(base, "-" + std::to_string(n));
    return aside;
}

bool MoveAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    fs::rename(file, aside, ec);
    if (ec) return false;
    // The journals go with it: a leftover write-ahead log would be replayed
    // into the fresh store. Under their new names they still belong to it.
    for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        std::error_code moveError;
        fs::rename(from, WithSuffix(aside, suffix), moveError);
        if (moveError) {
            std::error_code ignored;
            fs::remove(from, ignored);
            Log::Warning("Prefs: could not move " + Quoted(from.string()) + " aside (" + moveError.message() +
                         "); removed it");
        }
    }
    return true;
}

Prefs* Fallback() {
    // Never destroyed, so that code running in static destructors can still
    // reach it; it stays reachable, so it is no leak.
    static Prefs* fallback = Prefs::OpenInMemory().release();
    return fallback;
}

} // namespace

// The v2 close accepts null, and while statements are still open it puts the real close off until
// they are finalized.
void Prefs::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void Prefs::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Does not return null: when the file cannot be used, it tries a copy of it in memory and then an
// empty store in memory. Either way a ReadOnly notice waits for the caller.
std::unique_ptr<Prefs> Prefs::Open(const fs::path& file) {
    std::unique_ptr<Prefs> prefs(new Prefs());
    prefs->_file = file;
    if (prefs->OpenFile(file)) return prefs;
    if (!prefs->OpenCopyInMemory(file)) prefs->OpenMemory();
    prefs->_notices.push_back(Notice::ReadOnly);
    return prefs;
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    std::unique_ptr<Prefs> prefs(new Prefs());
    prefs->OpenMemory();
    return prefs;
}

Prefs::~Prefs() {
    // A last attempt to save, whatever the batch depth. A failed Commit leaves _unsaved as it was,
    // so its size can be reported.
    if (HasUnsaved() && !Commit())
        Log::Error("Prefs: " + std::to_string(_unsaved.size()) + " changes could not be saved to " +
                   Quoted(_file.string()) + " before closing");
    if (g_current == this) g_current = nullptr;
}

// Code that runs before SetCurrent, or after the current store is gone, still gets a usable
// pointer.
Prefs* Prefs::Current() {
    return g_current ? g_current : Fallback();
}

void Prefs::SetCurrent(Prefs* prefs) {
    g_current = prefs;
}

// Opens, inspects, configures and test-writes the file. Until _db takes the connection over, the
// local db owns it, so an early return closes it and leaves this store unchanged. False means that
// the reason has been logged and the caller must find another way.
bool Prefs::OpenFile(const fs::path& file) {
    const std::string name = file.string();
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            Log::Error("Prefs: cannot create the save folder " + Quoted(file.parent_path().string()) + " (" +
                       ec.message() + "); " + IN_MEMORY);
            return false;
        }
    }
    // SQLite takes a zero-length file for an empty database; say so, since an
    // emptied save (a full disk, a killed copy) is worth a line.
    std::error_code sizeError;
    // Measured before SQLite opens and fills the file. A missing file is not a regular file, so a
    // first start is not reported as an emptied save.
    const bool zeroLength = fs::is_regular_file(file, sizeError) && fs::file_size(file, sizeError) == 0 &&
                            !sizeError;
    // At most one retry: after the bad file is moved aside the path is free.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
        // SQLite may open a write-protected file read-only although writing was asked for, so a
        // good rc alone is not enough.
        if (rc != SQLITE_OK || sqlite3_db_readonly(raw, "main") == 1) {
            std::string reason = rc != SQLITE_OK ? Message(raw) : "the file is read-only";
            Log::Error("Prefs: cannot open " + Quoted(name) + " for writing (" + reason + "); " + IN_MEMORY);
            return false;
        }
        sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
        // Closing checkpoints by default, which would write into a bad file
        // before it is moved aside; it is allowed again once the file passes.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        Inspection found = Inspect(raw);
        if (found.Kind == Verdict::Unreadable) {
            Log::Error("Prefs: cannot use " + Quoted(name) + " (" + found.Detail + "); " + IN_MEMORY);
            return false;
        }
        if (found.Kind == Verdict::NotAStore) {
            // Closed before the move, so that this connection no longer works on the files being
            // renamed.
            db.reset();
            if (attempt > 0) {
                Log::Error("Prefs: " + Quoted(name) + " is still not a valid preference store (" +
                           found.Detail + "); " + IN_MEMORY);
                return false;
            }
            const fs::path aside = AsideName(file);
            std::error_code ec;
            if (!MoveAside(file, aside, ec)) {
                Log::Error("Prefs: " + Quoted(name) + " is not a valid preference store (" + found.Detail +
                           ") and could not be moved aside (" + ec.message() + "); " + IN_MEMORY);
                return false;
            }
            Log::Error("Prefs: " + Quoted(name) + " is not a valid preference store (" + found.Detail +
                       "); moved it to " + Quoted(aside.string()) + " and started a fresh store");
            continue;
        }

        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        QueryResult mode = QueryOne(raw, "PRAGMA journal_mode = WAL");
        if (mode.Rc != SQLITE_ROW || mode.Text != "wal")
            Log::Warning("Prefs: " + Quoted(name) + " does not use a write-ahead log (" +
                         (mode.Rc == SQLITE_ROW ? "journal mode " + mode.Text : mode.Error) + ")");
        // In write-ahead mode NORMAL syncs at checkpoints rather than at each commit: a power loss
        // may undo the latest commits but does not damage the database.
        sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (found.Kind == Verdict::Empty) {
            std::string error = CreateSchema(raw);
            if (!error.empty()) {
                Log::Error("Prefs: cannot create the store in " + Quoted(name) + " (" + error + "); " +
                           IN_MEMORY);
                return false;
            }
            if (zeroLength)
                Log::Info("Prefs: " + Quoted(name) + " is empty (zero bytes); started a fresh store in it");
        }

        // A real write now, so that a folder we cannot write shows up here
        // and not as lost writes later.
        std::string stamp = "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
        if (sqlite3_exec(raw, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Error("Prefs: cannot write " + Quoted(name) + " (" + Message(raw) + "); " + IN_MEMORY);
            return false;
        }

        _db = std::move(db);
        if (!PrepareStatements()) {
            Log::Error("Prefs: cannot prepare the store in " + Quoted(name) + " (" + Message(raw) + "); " +
                       IN_MEMORY);
            // Only after the message above, since _db owns raw by now and this closes it.
            CloseDatabase();
            return false;
        }
        _persistent = true;
        return true;
    }
    return false;
}

// Takes the connection over together with the statements prepared on it. Unsaved changes, notices,
// batch depth and listeners stay those of this store, so a Commit that called Rewrite can go on
// with its own changes.
void Prefs::Adopt(Prefs& other) {
    CloseDatabase();
    _db = std::move(other._db);
    _select = std::move(other._select);
    _upsert = std::move(other._upsert);
    _delete = std::move(other._delete);
    _deleteAll = std::move(other._deleteAll);
    _range = std::move(other._range);
    _persistent = other._persistent;
}

// Works on a copy, so changes reach memory only. A damaged or foreign file does not pass Inspect,
// so the result is false and Open starts with an empty store.
bool Prefs::OpenCopyInMemory(const fs::path& file) {
    if (!Exists(file)) return false;
    // A store in write-ahead mode needs its shared-memory file, which a
    // read-only folder cannot hold; unchanging, it is read without one.
    const std::string plain = "file:" + file.string();
    // The plain read-only try comes first: immutable=1 makes SQLite skip locking and ignore a
    // write-ahead log, so commits still in the log would be left out.
    for (const std::string& uri : {plain + "?mode=ro", plain + "?mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::unique_ptr<sqlite3, DatabaseCloser> source(raw);
        if (rc != SQLITE_OK || Inspect(raw).Kind != Verdict::Store) continue;
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(memory);
            return false;
        }
        std::unique_ptr<sqlite3, DatabaseCloser> copy(memory);
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", raw, "main");
        if (backup) sqlite3_backup_step(backup, -1);
        if (!backup || sqlite3_backup_finish(backup) != SQLITE_OK) continue;
        _db = std::move(copy);
        if (!PrepareStatements()) {
            CloseDatabase();
            return false;
        }
        Log::Error("Prefs: the save in " + Quoted(file.string()) +
                   " can be read but not written; it is read into memory and played there, nothing is saved");
        return true;
    }
    return false;
}

// A memory database lives and dies with its one connection, so it starts empty and needs its
// schema each time.
void Prefs::OpenMemory() {
    _persistent = false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    std::string error = rc == SQLITE_OK ? CreateSchema(raw) : Message(raw);
    if (error.empty()) {
        _db = std::move(db);
        if (PrepareStatements()) return;
        error = Message(raw);
    }
    // Every operation checks for missing statements, so reads give defaults.
    Log::Error("Prefs: cannot create a store in memory (" + error + "); preferences are not kept");
    CloseDatabase();
}

// The statements go before the connection they were prepared on, so that the close is not put off.
void Prefs::CloseDatabase() {
    _select.reset();
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _range.reset();
    _db.reset();
}

// Works on _db, which must be set first, and stops at the first failure. The callers then close
// the database rather than go on with a partial set.
bool Prefs::PrepareStatements() {
    auto prepare = [this](const char* sql, StatementPtr& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc == SQLITE_OK;
    };
    return prepare(SELECT_SQL, _select) && prepare(UPSERT_SQL, _upsert) && prepare(DELETE_SQL, _delete) &&
           prepare(DELETE_ALL_SQL, _deleteAll) && prepare(RANGE_SQL, _range);
}

// Gives one of three answers: the waiting change for the key, which may itself be a deletion; the
// shared deleted value, when DeleteAll waits and the key was not set since; or null, which sends
// the reader to the table. The pointer holds only until _unsaved changes.
const Prefs::Value* Prefs::Unsaved(std::string_view key) const {
    static const Value deleted;
    auto it = _unsaved.find(key);
    if (it != _unsaved.end()) return &it->second;
    return _unsavedDeleteAll ? &deleted : nullptr;
}

Prefs::Value Prefs::Read(std::string_view key) const {
    if (const Value* unsaved = Unsaved(key)) return *unsaved;
    Value value;
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    if (!SelectRow(statement, key)) return value;
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER:
        value.Kind = Value::Type::Integer;
        value.Integer = sqlite3_column_int64(statement, 0);
        break;
    case SQLITE_FLOAT:
        value.Kind = Value::Type::Real;
        value.Real = sqlite3_column_double(statement, 0);
        break;
    case SQLITE_NULL: value.Kind = Value::Type::Null; break;
    default: {
        value.Kind = sqlite3_column_type(statement, 0) == SQLITE_TEXT ? Value::Type::Text : Value::Type::Blob;
        // The text or blob call comes before sqlite3_column_bytes, so that the size reported is
        // that of the form just fetched.
        const void* bytes = value.Kind == Value::Type::Text ? static_cast<const void*>(sqlite3_column_text(statement, 0))
                                                            : sqlite3_column_blob(statement, 0);
        if (bytes) value.Bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    }
    return value;
}

// Nothing is converted: the text "5" or the real 5.0 gives the default. So does 3000000000, which
// fits the 64-bit column but not an int, instead of coming back as a wrapped number.
int Prefs::GetInt(std::string_view key, int defaultValue) const {
    if (const Value* v = Unsaved(key))
        return v->Kind == Value::Type::Integer && v->Integer >= INT_MIN && v->Integer <= INT_MAX
                   ? static_cast<int>(v->Integer)
                   : defaultValue;
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    if (!SelectRow(statement, key) || sqlite3_column_type(statement, 0) != SQLITE_INTEGER)
        return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    if (value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    if (const Value* v = Unsaved(key)) {
        // A Null gets into _unsaved when CopyKey copies a stored NaN. A NaN from SetFloat waits as
        // Real and passes through the cast below.
        if (v->Kind == Value::Type::Null) return std::numeric_limits<float>::quiet_NaN();
        if (v->Kind != Value::Type::Real) return defaultValue;
        // A finite double beyond the float range, such as 1e300, gives the default; infinities
        // pass and stay infinite.
        if (std::isfinite(v->Real) && std::fabs(v->Real) > std::numeric_limits<float>::max()) return defaultValue;
        return static_cast<float>(v->Real);
    }
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    if (!SelectRow(statement, key)) return defaultValue;
    int type = sqlite3_column_type(statement, 0);
    // SQLite stores a bound NaN as NULL; only SetFloat can have written one.
    if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (type != SQLITE_FLOAT) return defaultValue;
    double value = sqlite3_column_double(statement, 0);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Value* v = Unsaved(key)) return v->Kind == Value::Type::Text ? v->Bytes : std::string(defaultValue);
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    if (!SelectRow(statement, key) || sqlite3_column_type(statement, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const unsigned char* text = sqlite3_column_text(statement, 0);
    int size = sqlite3_column_bytes(statement, 0);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

// A stored NULL counts as present, because SelectRow asks for a row and not for the type of its
// value.
bool Prefs::HasKey(std::string_view key) const {
    if (const Value* v = Unsaved(key)) return v->Kind != Value::Type::Deleted;
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    return SelectRow(statement, key);
}

// Visits the text entries under the prefix in the byte order of their keys, with unsaved changes
// applied; entries of other types are left out. The views given to visit last only for that call.
void Prefs::ForEachText(std::string_view prefix,
                        const std::function<void(std::string_view key, std::string_view value)>& visit) const {
    sqlite3_stmt* statement = _range.get();
    if (!statement) return;
    // The first key past every key with the prefix: its last byte below 0xFF raised by one.
    std::string end(prefix);
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
    // For "ab" the end is "ac"; for "a" followed by 0xFF that last byte is dropped and the end is
    // "b". An empty prefix, or one of 0xFF bytes alone, leaves no end, which is bound as NULL and
    // means no upper limit.
    if (!end.empty()) end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    // Rows are collected first: a visitor may write to the store.
    std::vector<std::pair<std::string, std::string>> rows;
    {
    // This block ends with the reset, so the statement is free again before visit runs, which may
    // itself call ForEachText.
    ResetOnExit reset(statement);
    int rc = BindText(statement, 1, prefix);
    if (rc == SQLITE_OK) rc = end.empty() ? sqlite3_bind_null(statement, 2) : BindText(statement, 2, end);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) continue;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        int keySize = sqlite3_column_bytes(statement, 0);
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        int valueSize = sqlite3_column_bytes(statement, 1);
        rows.emplace_back(std::string(key ? key : "", static_cast<size_t>(keySize)),
                          std::string(value ? value : "", static_cast<size_t>(valueSize)));
    }
    if (rc != SQLITE_DONE)
        Log::Error("Prefs: could not read the keys under " + Quoted(prefix) + " (" + Message(_db.get()) + ")");
    }
    if (HasUnsaved()) {
        // The writes not yet committed stand over the stored rows.
        std::map<std::string, std::string, std::less<>> merged;
        if (!_unsavedDeleteAll)
            for (auto& [key, value] : rows) merged.emplace(std::move(key), std::move(value));
        // The map is sorted, so keys with the prefix stand together from lower_bound on, and the
        // first key without it ends the walk.
        for (auto it = _unsaved.lower_bound(prefix); it != _unsaved.end() && it->first.starts_with(prefix); ++it) {
            // A waiting deletion, or a change to another type, takes the stored text out of the
            // result.
            if (it->second.Kind == Value::Type::Text)
                merged.insert_or_assign(it->first, it->second.Bytes);
            else
                merged.erase(it->first);
        }
        rows.assign(std::make_move_iterator(merged.begin()), std::make_move_iterator(merged.end()));
    }
    for (const auto& [key, value] : rows) visit(key, value);
}

// Gives the full 64 bits, and nullopt where GetInt would give its default.
std::optional<int64_t> Prefs::GetInteger(std::string_view key) const {
    if (const Value* v = Unsaved(key))
        return v->Kind == Value::Type::Integer ? std::optional<int64_t>(v->Integer) : std::nullopt;
    sqlite3_stmt* statement = _select.get();
    ResetOnExit reset(statement);
    if (!SelectRow(statement, key) || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(statement, 0);
}

// The setters only build a Value; Put decides whether it is kept and when it is committed. A
// failed save does not show here but in the log and through TakeNotice.
void Prefs::SetInt(std::string_view key, int value) {
    Value v;
    v.Kind = Value::Type::Integer;
    v.Integer = value;
    Put(key, std::move(v));
}

void Prefs::SetFloat(std::string_view key, float value) {
    Value v;
    v.Kind = Value::Type::Real;
    // A double holds each float value exactly, so GetFloat gets the same number back.
    v.Real = static_cast<double>(value);
    Put(key, std::move(v));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.Kind = Value::Type::Text;
    v.Bytes.assign(value.data() ? value.data() : "", value.size());
    Put(key, std::move(v));
}

// Recorded as a waiting deletion rather than dropped from _unsaved, since the table may still hold
// the key.
void Prefs::DeleteKey(std::string_view key) { Put(key, Value{}); }

// Keeps the type of the value, even a blob, for which there is no setter here. True means that the
// copy was taken on, not that it has reached the disk.
bool Prefs::CopyKey(std::string_view from, std::string_view to) {
    if (!_db) return false;
    Value value = Read(from);
    if (value.Kind == Value::Type::Deleted) return false;
    Put(to, std::move(value));
    return true;
}

void Prefs::DeleteAll() {
    if (!_db) return;
    // Earlier changes no longer matter once the table is emptied. Those made after this call
    // gather anew and are applied after the delete, so they survive it.
    _unsaved.clear();
    _unsavedDeleteAll = true;
    if (_batchDepth == 0) Commit();
}

void Prefs::Put(std::string_view key, Value value) {
    // Without a database (not even in memory) nothing is kept.
    if (!_db) return;
    // One entry per key: in a batch that sets a key to 1, 2 and then 3, only the 3 is written.
    auto it = _unsaved.find(key);
    if (it != _unsaved.end())
        it->second = std::move(value);
    else
        _unsaved.emplace(std::string(key), std::move(value));
    if (_batchDepth == 0) Commit();
}

bool Prefs::Apply(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = value.Kind == Value::Type::Deleted ? _delete.get() : _upsert.get();
    if (!statement) return false;
    ResetOnExit reset(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        switch (value.Kind) {
        case Value::Type::Deleted: break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(statement, 2, value.Integer); break;
        case Value::Type::Real: rc = sqlite3_bind_double(statement, 2, value.Real); break;
        case Value::Type::Text: rc = BindText(statement, 2, value.Bytes); break;
        case Value::Type::Blob:
            rc = sqlite3_bind_blob64(statement, 2, value.Bytes.data(), value.Bytes.size(), SQLITE_STATIC);
            break;
        case Value::Type::Null: rc = sqlite3_bind_null(statement, 2); break;
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    // Deleting a key that the table lacks also ends in SQLITE_DONE and so counts as success.
    return rc == SQLITE_DONE;
}

// Writes the waiting changes together or not at all. On failure they stay in _unsaved for the next
// try, and reads go on seeing them. With nothing to save, or without a database, it returns true
// and calls neither the listener nor the hook.
bool Prefs::Commit() {
    if (!HasUnsaved() || !_db) return true;
    // Checked first, because SQLite could go on writing through its open handle into the removed
    // file, and the changes would be lost with it.
    if (_persistent && FileMissing() && !Rewrite()) {
        CommitFailed("the file is gone and a new one cannot be written");
        return false;
    }
    // Fetched only now, since Rewrite may have put another connection into _db.
    sqlite3* db = _db.get();
    // IMMEDIATE takes the write lock at the start, so a busy database fails here, before a change
    // is applied.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The delete must come before the single changes, or it would remove the values set after
    // DeleteAll.
    if (ok && _unsavedDeleteAll) {
        ResetOnExit reset(_deleteAll.get());
        ok = _deleteAll && sqlite3_step(_deleteAll.get()) == SQLITE_DONE;
    }
    for (auto it = _unsaved.begin(); ok && it != _unsaved.end(); ++it)
        ok = Apply(it->first, it->second);
    // Sent inside the open transaction, when COMMIT can still fail; only the Committed phase tells
    // a listener that the changes are saved.
    if (ok && _commitListener) _commitListener(CommitPhase::Pending);
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        std::string reason = Message(db);
        // After some errors, such as a full disk, SQLite may have rolled back by itself.
        // Autocommit is then on again, and a second ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        CommitFailed(reason);
        return false;
    }
    // Cleared before the listener and the hook run, so that changes they make are not wiped out
    // here.
    _unsaved.clear();
    _unsavedDeleteAll = false;
    if (_failing) {
        _failing = false;
        Log::Info("Prefs: saving to " + Quoted(_file.string()) + " works again; every change kept meanwhile is saved");
    }
    if (_commitListener) _commitListener(CommitPhase::Committed);
    if (_committedHook) _committedHook();
    return true;
}

void Prefs::CommitFailed(const std::string& reason) {
    // One line for a run of failures: a full disk fails every commit.
    if (_failing) return;
    // Reset by the next Commit that succeeds, after which a new failure gives a notice and a log
    // line again.
    _failing = true;
    _notices.push_back(Notice::CannotSave);
    Log::Error("Prefs: cannot save to " + Quoted(_file.string()) + " (" + reason +
               "); changes are kept in memory and saved once it works again");
}

// Inside a batch nothing is written, since that would split the batch; the answer is then only
// whether no change is waiting.
bool Prefs::RetryUnsaved() { return _batchDepth > 0 ? !HasUnsaved() : Commit(); }

// Gives each notice once, oldest first, so a caller can ask until it gets nullopt.
std::optional<Prefs::Notice> Prefs::TakeNotice() {
    if (_notices.empty()) return std::nullopt;
    Notice notice = _notices.front();
    _notices.erase(_notices.begin());
    return notice;
}

bool Prefs::FileMissing() const {
    if (_file.empty()) return false;
    struct stat info {};
    // Only ENOENT counts as gone. Another failure, such as a folder that may not be searched, does
    // not prove that the file is missing.
    return ::stat(_file.c_str(), &info) != 0 && errno == ENOENT;
}

// Copies the committed content into a new file at the old path, lets OpenFile check and prepare
// that file as at a start, and adopts the result. On false this store keeps its old connection and
// its waiting changes, so a later Commit can try again.
bool Prefs::Rewrite() {
    // The open database still reads what was committed into the removed file.
    const std::string name = _file.string();
    Log::Error("Prefs: " + Quoted(name) + " is gone (its folder removed?); writing the whole store again there");
    std::error_code ec;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> fresh(raw);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(raw, "main", _db.get(), "main");
        if (backup) sqlite3_backup_step(backup, -1);
        rc = backup ? sqlite3_backup_finish(backup) : sqlite3_errcode(raw);
    }
    fresh.reset();
    // A separate Prefs makes the attempt, so a failure leaves _db and its statements untouched.
    std::unique_ptr<Prefs> reopened(new Prefs());
    if (rc != SQLITE_OK || !reopened->OpenFile(_file)) return false;
    Adopt(*reopened);
    _notices.push_back(Notice::Rewritten);
    return true;
}

// Holds a batch open for as long as this object lives; null makes it do nothing. The store must
// outlive it.
Prefs::Batch::Batch(Prefs* prefs) : _prefs(prefs) {
    if (_prefs) _prefs->BeginBatch();
}

Prefs::Batch::~Batch() {
    if (_prefs) _prefs->EndBatch();
}

void Prefs::BeginBatch() { ++_batchDepth; }

// Batches nest: from depth 2 the first end leaves 1 and returns, and the second reaches 0 and
// commits. An end without a begin is ignored, so the count does not fall below 0.
void Prefs::EndBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    Commit();
}

} // namespace engine
