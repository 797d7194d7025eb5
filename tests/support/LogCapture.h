#pragma once
// Collects the log lines written while it lives, for assertions.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace sky::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        double gameTime;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    /// Lines of the level whose message contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    /// The messages of the lines at `minimum` level or above, oldest first.
    std::vector<std::string> Messages(LogLevel minimum) const;
    void Clear() { m_lines.clear(); }

private:
    int m_sink;
    std::vector<Line> m_lines;
};

}  // namespace sky::test
