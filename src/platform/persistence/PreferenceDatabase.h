#pragma once
// The SQLite file behind the preference store: one table of (key, integer value) rows. Every write is its
// own transaction and is on disk when the call returns (write-ahead log, synchronous = FULL). Only this
// module's sources see SQLite; the handles are forward-declared here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

/// How an open failed: the file is bad (it may be moved aside), or it is only busy right now (it must not
/// be).
enum class DatabaseFailure { None, Unusable, Busy };

class PreferenceDatabase {
public:
    /// One stored row as read back; the value is 64-bit so out-of-range rows can be reported, not truncated.
    using Row = std::pair<std::string, int64_t>;

    /// Opens or creates the file, checks its integrity and readies the table (a write-protected file is
    /// opened read-only); nullptr with `error` on failure.
    static std::unique_ptr<PreferenceDatabase> Open(const std::filesystem::path& file, std::string& error,
                                                    DatabaseFailure& failure);
    /// An empty database that lives in memory only (tests, or when no file can be used).
    static std::unique_ptr<PreferenceDatabase> OpenInMemory(std::string& error);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    /// Whether the file could be opened for reading only (it is write-protected); then only ReadAll works.
    bool IsReadOnly() const { return m_readOnly; }
    /// Every stored row; rows whose value is not an integer are reported in `skipped` by key.
    bool ReadAll(std::vector<Row>& rows, std::vector<std::string>& skipped, std::string& error);
    /// Inserts or replaces one value, durably.
    bool Write(std::string_view key, int32_t value, std::string& error);
    /// Removes one key (no error when it is absent).
    bool Erase(std::string_view key, std::string& error);
    /// Removes every key.
    bool EraseAll(std::string& error);

private:
    explicit PreferenceDatabase(sqlite3* db) : m_db(db) {}
    static std::unique_ptr<PreferenceDatabase> OpenPath(const std::string& path, int flags,
                                                        std::string& error, DatabaseFailure& failure);
    bool Configure(bool inMemory, std::string& error);
    bool CheckIntegrity(std::string& error);
    bool Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error);
    bool Execute(const char* sql, std::string& error);
    bool StepToEnd(sqlite3_stmt* statement, std::string& error);
    std::string LastError() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_erase = nullptr;
    sqlite3_stmt* m_eraseAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
    bool m_readOnly = false;
};

}  // namespace sky
