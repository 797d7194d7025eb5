/*
 * Stamps each event name with the clock's time, keeps it in memory and, for a logger with a file,
 * appends it there as a JSON line. LogEvent drops events while collection is off; otherwise it
 * stores the record first and passes the stored copy to AppendToFile, so a failed write does not
 * cost the in-memory record. The first failure sets a flag that ends file output for this logger.
 */
#include "platform/services/AnalyticsLogger.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/DefaultInstance.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

// "2024-01-31T23:59:59.123Z"
std::string IsoUtc(std::chrono::system_clock::time_point when) {
    // The part below a whole second: 1706745599123 ms leaves 123. strftime has no field for it, so
    // it is added after the formatted text.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(milliseconds));
    return text;
}

}  // namespace

AnalyticsLogger::AnalyticsLogger() : m_clock(std::chrono::system_clock::now) {}

AnalyticsLogger::AnalyticsLogger(std::filesystem::path file, Clock clock)
    : m_file(std::move(file)), m_clock(std::move(clock)) {}

void AnalyticsLogger::LogEvent(std::string_view name) {
    if (!m_enabled)
        return;
    m_events.push_back({IsoUtc(m_clock()), std::string(name)});
    if (!m_file.empty() && !m_fileFailed)
        AppendToFile(m_events.back());
}

void AnalyticsLogger::AppendToFile(const AnalyticsEvent& event) {
    if (!m_out.is_open())
        m_out.open(m_file, std::ios::app);
    // nlohmann escapes quotes, control characters and invalid UTF-8 would throw: replace it instead.
    const nlohmann::json line = {{"time", event.time}, {"event", event.name}};
    // An indent of -1 keeps the record on one line. The flush pushes it out now, so a write error
    // shows in the stream state tested next.
    if (m_out)
        m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    if (!m_out) {
        m_fileFailed = true;
        Log::Warning(Concat("services: cannot write analytics file '", m_file.string(),
                            "'; events are kept in memory only from now on"));
    }
}

AnalyticsLogger& AnalyticsLogger::Default() {
    return DefaultInstance<AnalyticsLogger>::Get([] { return std::make_unique<AnalyticsLogger>(); });
}

void AnalyticsLogger::InstallDefault(std::unique_ptr<AnalyticsLogger> instance) {
    DefaultInstance<AnalyticsLogger>::Install(std::move(instance));
}

}  // namespace sky
