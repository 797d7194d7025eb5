/*
 * Registers a log sink for the lifetime of the object and copies each record it receives into
 * m_lines, which the queries then search in order of arrival.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace sky::test {

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay where it is and the destructor has to remove
    // the sink.
    m_sink = Log::AddSink([this](const LogRecord& r) {
        m_lines.push_back({r.level, r.gameTime, std::string(r.message)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    // An empty text is found in every message, so the default counts all lines of the level.
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line& line) { return line.message.find(text) != std::string::npos; });
}

std::vector<std::string> LogCapture::Messages(LogLevel minimum) const {
    std::vector<std::string> messages;
    for (const Line& line : m_lines) {
        if (line.level >= minimum && line.level != LogLevel::Off)
            messages.push_back(line.message);
    }
    return messages;
}

}  // namespace sky::test
