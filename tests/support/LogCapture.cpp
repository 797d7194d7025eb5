#include "support/LogCapture.h"

#include <algorithm>

namespace sky::test {

LogCapture::LogCapture() {
    m_sink = Log::AddSink([this](const LogRecord& r) { m_lines.push_back({r.level, r.gameTime, std::string(r.message)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(m_sink); }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line& line) { return line.message.find(text) != std::string::npos; });
}

}  // namespace sky::test
