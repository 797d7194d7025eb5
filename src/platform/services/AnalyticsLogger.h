#pragma once
// The analytics logger: named events, each stamped with the wall-clock time, appended as one JSON line
// ({"time": "2024-01-31T23:59:59.123Z", "event": "Pause_Click"}) to a file in the data directory and kept
// in memory for tests. Nothing is sent anywhere. Events are recorded only while collection is switched on;
// it starts off, and the game switches it on once its analytics start-up has succeeded.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

/// One recorded event.
struct AnalyticsEvent {
    std::string time;  ///< UTC, ISO 8601 with milliseconds
    std::string name;  ///< the event name as logged
};

class AnalyticsLogger {
public:
    /// The file name of the event log inside the data directory.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// The wall clock that stamps events; tests pass a fixed one.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// A logger that keeps events in memory only.
    AnalyticsLogger();
    /// A logger that also appends events to `file` (opened on the first recorded event).
    explicit AnalyticsLogger(std::filesystem::path file, Clock clock = std::chrono::system_clock::now);

    /// Switches collection on or off; events logged while it is off are dropped.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// Whether events are being recorded.
    bool IsEnabled() const { return m_enabled; }

    /// Records the event `name` when collection is on.
    void LogEvent(std::string_view name);

    /// Every event recorded by this logger, oldest first.
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    /// The file events are appended to (empty for a memory-only logger).
    const std::filesystem::path& File() const { return m_file; }

    /// The process-wide logger for game code; a memory-only one until the app installs one.
    static AnalyticsLogger& Default();
    /// Makes `logger` the process-wide logger (the app does this at start-up; tests may install their own).
    static void InstallDefault(std::unique_ptr<AnalyticsLogger> logger);

private:
    void AppendToFile(const AnalyticsEvent& event);

    std::filesystem::path m_file;
    Clock m_clock;
    std::ofstream m_out;
    std::vector<AnalyticsEvent> m_events;
    bool m_enabled = false;
    // After the first failure the file is left alone, so the log is not flooded once per event.
    bool m_fileFailed = false;
};

}  // namespace sky
