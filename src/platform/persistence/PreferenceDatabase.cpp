/*
 * Opens one SQLite connection, checks that the file is usable and then serves the preference table
 * through prepared statements. Open and OpenInMemory both go through OpenPath, which wraps the
 * handle and runs Configure; callers get an object only when both steps succeed. Write, Erase and
 * EraseAll leave running and resetting their statement to StepToEnd, while ReadAll walks its own
 * result rows. The connection is opened without SQLite's mutex, so two threads must not use one
 * object at the same time.
 */
#include "platform/persistence/PreferenceDatabase.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace sky {

namespace {

// Another copy of the game may hold the write lock for a moment; wait for it rather than fail.
constexpr int kBusyTimeoutMilliseconds = 2000;

// An existing table is left as it is, whatever its column types, so STRICT covers only tables
// created here and ReadAll still checks the type of each value.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kErase = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, value FROM preferences";

// Binds a key as text; an empty view may carry no pointer, which SQLite would bind as NULL.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // The length is passed because a view need not end in a NUL, and SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so the caller's key may go away before the step.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
}

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff gives 5, SQLITE_BUSY.
bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::filesystem::path& file,
                                                             std::string& error, DatabaseFailure& failure) {
    return OpenPath(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error, failure);
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenInMemory(std::string& error) {
    DatabaseFailure failure = DatabaseFailure::None;
    return OpenPath(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, error,
                    failure);
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenPath(const std::string& path, int flags,
                                                                 std::string& error,
                                                                 DatabaseFailure& failure) {
    sqlite3* db = nullptr;
    // The handle exists even when opening fails, so the wrapper owns it from here on and closes it.
    const int code = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(db));
    if (code != SQLITE_OK) {
        error = database->LastError();
        failure = IsBusy(code) ? DatabaseFailure::Busy : DatabaseFailure::Unusable;
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // SQLite opens a file the process may not write read-only instead of failing.
    database->m_readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!database->Configure((flags & SQLITE_OPEN_MEMORY) != 0, error)) {
        // The wrapper still owns the open handle here, so its last error code can be read before
        // the return closes it.
        failure = IsBusy(sqlite3_errcode(db)) ? DatabaseFailure::Busy : DatabaseFailure::Unusable;
        return nullptr;
    }
    failure = DatabaseFailure::None;
    return database;
}

// Statements go first, since sqlite3_close refuses a connection that still has unfinalized ones.
// Those never prepared are null, which sqlite3_finalize ignores.
PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {m_upsert, m_erase, m_eraseAll, m_selectAll})
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

// The busy timeout comes first so that the statements after it wait for a lock. A read-only file
// gets just the select, because the table cannot be created there; if the table is missing, that
// prepare fails and so does the open.
bool PreferenceDatabase::Configure(bool inMemory, std::string& error) {
    sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
    if (!Execute("PRAGMA synchronous = FULL", error) || !CheckIntegrity(error))
        return false;
    if (m_readOnly)
        return Prepare(kSelectAll, m_selectAll, error);
    if (!Execute(kCreateTable, error))
        return false;
    // Preparing resolves table names, so the table has to exist by now.
    if (!Prepare(kUpsert, m_upsert, error) || !Prepare(kErase, m_erase, error) ||
        !Prepare(kEraseAll, m_eraseAll, error) || !Prepare(kSelectAll, m_selectAll, error)) {
        return false;
    }
    // Switched last, so a file found unusable above is moved aside exactly as it was. The write-ahead log
    // appends each commit and syncs it before the call returns (see docs/persistence.md).
    return inMemory || Execute("PRAGMA journal_mode = WAL", error);
}

bool PreferenceDatabase::CheckIntegrity(std::string& error) {
    sqlite3_stmt* check = nullptr;
    if (!Prepare("PRAGMA quick_check", check, error))
        return false;
    const int code = sqlite3_step(check);
    const auto* text = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    // The text is copied because SQLite's pointer dies with the finalize below. A step that gives
    // no row puts the SQLite error in the verdict, which then fails the comparison too.
    const std::string verdict = text ? reinterpret_cast<const char*>(text) : LastError();
    sqlite3_finalize(check);
    if (verdict != "ok") {
        error = Concat("integrity check failed: ", verdict, " (expected \"ok\")");
        return false;
    }
    return true;
}

bool PreferenceDatabase::Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error) {
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK)
        return true;
    error = Concat(LastError(), " (while preparing \"", sql, "\")");
    return false;
}

bool PreferenceDatabase::Execute(const char* sql, std::string& error) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = Concat(LastError(), " (while running \"", sql, "\")");
    return false;
}

// One step is enough, as the statements passed here return no rows. The error is read before the
// reset, and the reset happens on failure too: SQLite refuses to bind to a stepped statement that
// was not reset.
bool PreferenceDatabase::StepToEnd(sqlite3_stmt* statement, std::string& error) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        error = LastError();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

std::string PreferenceDatabase::LastError() const {
    if (m_db == nullptr)
        return "out of memory";
    return Concat(sqlite3_errmsg(m_db), " (SQLite code ", sqlite3_extended_errcode(m_db), ")");
}

// When a step fails midway, the rows gathered so far stay in `rows` and the result is false.
bool PreferenceDatabase::ReadAll(std::vector<Row>& rows, std::vector<std::string>& skipped,
                                 std::string& error) {
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(m_selectAll, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(m_selectAll, 0)));
        // The stored type is checked first because sqlite3_column_int64 converts silently: the
        // text "12abc" would read as 12.
        if (sqlite3_column_type(m_selectAll, 1) == SQLITE_INTEGER) {
            rows.emplace_back(std::move(key), sqlite3_column_int64(m_selectAll, 1));
        } else {
            skipped.push_back(std::move(key));
        }
    }
    if (code != SQLITE_DONE)
        error = LastError();
    sqlite3_reset(m_selectAll);
    return code == SQLITE_DONE;
}

// Needs a writable connection: Configure leaves this statement null for a read-only file.
bool PreferenceDatabase::Write(std::string_view key, int32_t value, std::string& error) {
    BindKey(m_upsert, key);
    sqlite3_bind_int(m_upsert, 2, value);
    return StepToEnd(m_upsert, error);
}

bool PreferenceDatabase::Erase(std::string_view key, std::string& error) {
    BindKey(m_erase, key);
    return StepToEnd(m_erase, error);
}

bool PreferenceDatabase::EraseAll(std::string& error) {
    return StepToEnd(m_eraseAll, error);
}

}  // namespace sky
