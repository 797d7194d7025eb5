#pragma once
// The preference store: named 32-bit integers that outlive the process. Reads take a default for keys that
// were never written; every write is on disk when the call returns, so nothing needs flushing and a killed
// process loses nothing it was told was written. A corrupt or unreadable file never stops the game: it is
// moved aside (with a timestamp in its name), a warning is logged and the store starts empty. A file the
// player write-protected is never moved: an intact one is read (changes then last for the run only).
//
// Instances are ordinary objects (tests make their own); game code reaches the one the app installed
// through PreferenceStore::Default().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class PreferenceDatabase;

class PreferenceStore {
public:
    /// The file name of the store inside the data directory.
    static constexpr const char* kFileName = "preferences.db";

    /// A store that lives in memory only: nothing is saved (tests, or when no file can be used).
    PreferenceStore();
    /// Opens (or creates) the store in `file`, recovering from a bad file as described above.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The stored value of `key`, or `defaultValue` when the key was never written (or was deleted).
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    /// Stores `value` under `key`; durable when the call returns.
    void SetInt(std::string_view key, int32_t value);
    /// Whether `key` holds a value.
    bool HasKey(std::string_view key) const;
    /// Every stored key with its value, in key order.
    const std::map<std::string, int32_t, std::less<>>& Values() const { return m_values; }
    /// Removes `key` (nothing happens when it is absent).
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Whether writes reach a file (false for a memory-only store, or when the file could not be used).
    bool IsPersistent() const { return m_persistent; }
    /// The file this store was asked to use (empty for a memory-only store).
    const std::filesystem::path& File() const { return m_file; }

    /// The process-wide store for game code; a memory-only one (with a warning) until the app installs one.
    static PreferenceStore& Default();
    /// Makes `store` the process-wide store (the app does this at start-up; tests may install their own).
    static void InstallDefault(std::unique_ptr<PreferenceStore> store);

private:
    void OpenFileOrRecover();
    void OpenInMemory();
    bool MoveFileAside(std::string& movedTo);
    void LoadValues();
    void ReportWriteFailure(std::string_view action, std::string_view key, const std::string& error) const;

    std::filesystem::path m_file;
    std::unique_ptr<PreferenceDatabase> m_database;
    // Every stored value, so reads never touch the disk and stay right for the run even if a write fails.
    std::map<std::string, int32_t, std::less<>> m_values;
    bool m_persistent = false;
};

}  // namespace sky
