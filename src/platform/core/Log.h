#pragma once
// The engine's log: one line per message, with a level and the game time. Lines go to stderr and to any
// registered sinks (tests read them through a sink). Platform lines start with their subsystem
// ("physics: ..."); the game's own lines are its exact texts.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace sky {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogRecord {
    LogLevel level;
    double gameTime;  ///< seconds of scaled game time when the line was written
    std::string_view message;
};

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Lines below this level are not printed to stderr (sinks still see every line).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    /// Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);
    static std::string_view LevelName(LogLevel level);

    /// The clock stamped on each line (the running world installs its game time).
    static void SetClock(std::function<double()> clock);

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Concatenates its arguments with operator<< (for log lines and error messages, not for per-frame paths).
template <typename... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace sky
