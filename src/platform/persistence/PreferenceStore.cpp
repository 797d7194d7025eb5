/*
 * Keeps the preferences in a map and copies each change into a SQLite database. Construction picks
 * the database: the given file, a fresh one after an unusable file was moved aside, or one in
 * memory. LoadValues fills the map once from the file, and reads then use the map alone. Setters
 * and deletions change the map first and the database second, so a failed write is logged while
 * the new value still holds for the run. Nothing here locks, so threads sharing a store must take
 * turns.
 */
#include "platform/persistence/PreferenceStore.h"

#include <unistd.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/DefaultInstance.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceDatabase.h"

namespace sky {

namespace {

// The companion files SQLite keeps beside a database in write-ahead-log mode.
constexpr const char* kLogSuffix = "-wal";
constexpr const char* kIndexSuffix = "-shm";

// Appends to the whole name instead of replacing the extension: "preferences.db" becomes
// "preferences.db-wal", the name SQLite itself uses.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

// "20240131T235959Z": sorts by time and is safe in a file name.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The stamp takes 16 characters and a terminator; a longer format must still fit, as strftime
    // leaves the buffer undefined when it does not.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Looks at a symbolic link itself, so a dangling link still counts as a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Asks about the file only. Renaming it depends on the folder's permissions, so MoveFileAside can
// still fail after this says yes.
bool IsWritable(const std::filesystem::path& path) {
    return access(path.c_str(), W_OK) == 0;
}

// The first "<file>.corrupt-<stamp>[-n]" name that is not taken yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = Concat(file.string(), ".corrupt-", UtcStamp());
    std::filesystem::path candidate = base;
    // A rename replaces an existing target silently, so both the database name and its log name
    // must be free. A second file set aside within the same second gets "-2".
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, kLogSuffix)); ++n) {
        candidate = Concat(base, "-", n);
    }
    return candidate;
}

}  // namespace

PreferenceStore::PreferenceStore() {
    OpenInMemory();
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {
    OpenFileOrRecover();
}

// Defined here because the header only forward-declares PreferenceDatabase, and unique_ptr needs
// the full type to delete it.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::OpenFileOrRecover() {
    std::string error;
    DatabaseFailure failure = DatabaseFailure::None;
    m_database = PreferenceDatabase::Open(m_file, error, failure);
    // A file the player write-protected is theirs to keep, whatever state it is in.
    if (!m_database && failure == DatabaseFailure::Unusable && Exists(m_file) && IsWritable(m_file)) {
        std::string movedTo;
        if (MoveFileAside(movedTo)) {
            Log::Warning(Concat("persistence: preference file '", m_file.string(), "' could not be used (",
                                error, "); moved it to '", movedTo, "' and starting with an empty store"));
            // Nothing is left at the path, so this creates a new file. If that fails too, `error`
            // now holds the newer reason for the warning below.
            m_database = PreferenceDatabase::Open(m_file, error, failure);
        }
    }
    if (!m_database) {
        Log::Warning(Concat("persistence: cannot use preference file '", m_file.string(), "' (", error,
                            "); preferences are kept in memory for this run and not saved"));
        OpenInMemory();
        return;
    }
    // Must come before the read-only branch, which replaces the database the values are read from.
    LoadValues();
    if (m_database->IsReadOnly()) {
        Log::Warning(
            Concat("persistence: preference file '", m_file.string(),
                   "' is read-only; its values are used, but progress made in this run will not be saved"));
        // Later writes go to an empty memory database while the map keeps the loaded values;
        // m_persistent stays false.
        OpenInMemory();
        return;
    }
    m_persistent = true;
}

// Replaces and so closes any database held before, but leaves m_values alone, which the read-only
// path relies on.
void PreferenceStore::OpenInMemory() {
    std::string error;
    m_database = PreferenceDatabase::OpenInMemory(error);
    m_persistent = false;
    // Without even a memory database the value map alone still serves the run.
    if (!m_database)
        Log::Error(Concat("persistence: cannot create an in-memory database: ", error));
}

// Runs after a failed open, when the connection is already closed. The database is renamed first:
// if that fails, its companion files are untouched and still match it.
bool PreferenceStore::MoveFileAside(std::string& movedTo) {
    const std::filesystem::path aside = AsideName(m_file);
    std::error_code failed;
    std::filesystem::rename(m_file, aside, failed);
    if (failed) {
        Log::Warning(Concat("persistence: cannot move unusable preference file '", m_file.string(), "' to '",
                            aside.string(), "': ", failed.message()));
        return false;
    }
    // The log belongs to the bad file and goes with it; the index is rebuilt from the log, so it is dropped.
    std::error_code ignored;
    if (Exists(WithSuffix(m_file, kLogSuffix))) {
        std::filesystem::rename(WithSuffix(m_file, kLogSuffix), WithSuffix(aside, kLogSuffix), ignored);
    }
    std::filesystem::remove(WithSuffix(m_file, kIndexSuffix), ignored);
    movedTo = aside.string();
    return true;
}

// A read that stops early is only logged; the rows that did arrive are still used.
void PreferenceStore::LoadValues() {
    std::vector<PreferenceDatabase::Row> rows;
    std::vector<std::string> skipped;
    std::string error;
    if (!m_database->ReadAll(rows, skipped, error)) {
        Log::Warning(Concat("persistence: reading '", m_file.string(), "' stopped early: ", error));
    }
    for (const std::string& key : skipped) {
        Log::Warning(Concat("persistence: key '", key, "' in '", m_file.string(),
                            "' holds no integer (expected a 32-bit integer); ignored"));
    }
    for (auto& [key, value] : rows) {
        // Compared as 64-bit before narrowing: 4294967297 would otherwise be cast to 1. An ignored
        // row stays in the file, and its key reads as absent until SetInt replaces it.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            Log::Warning(Concat("persistence: key '", key, "' in '", m_file.string(), "' holds ", value,
                                " (expected a 32-bit integer); ignored"));
            continue;
        }
        m_values.insert_or_assign(std::move(key), static_cast<int32_t>(value));
    }
}

// A stored 0 is returned as 0, not replaced by the default. The map's transparent comparison lets
// the view be looked up without building a string.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    std::string error;
    if (m_database && !m_database->Write(key, value, error))
        ReportWriteFailure("write", key, error);
}

// The database is asked even when the map lacks the key, which also removes a row that LoadValues
// ignored.
void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    if (found != m_values.end())
        m_values.erase(found);
    std::string error;
    if (m_database && !m_database->Erase(key, error))
        ReportWriteFailure("delete", key, error);
}

void PreferenceStore::DeleteAll() {
    m_values.clear();
    std::string error;
    if (m_database && !m_database->EraseAll(error))
        ReportWriteFailure("delete", "(every key)", error);
}

// The setters return nothing, so this log entry is the only sign a caller's change was not stored.
void PreferenceStore::ReportWriteFailure(std::string_view action, std::string_view key,
                                         const std::string& error) const {
    Log::Error(Concat("persistence: could not ", action, " key '", key, "' in '", m_file.string(),
                      "': ", error, "; the change holds for this run only"));
}

PreferenceStore& PreferenceStore::Default() {
    return DefaultInstance<PreferenceStore>::Get([] {
        Log::Warning(
            "persistence: no preference store was installed; using one in memory (nothing is saved)");
        return std::make_unique<PreferenceStore>();
    });
}

// Takes ownership of the instance and hands it on to the holder that Default reads from.
void PreferenceStore::InstallDefault(std::unique_ptr<PreferenceStore> instance) {
    DefaultInstance<PreferenceStore>::Install(std::move(instance));
}

}  // namespace sky
