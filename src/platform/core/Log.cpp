/*
 * Stamps log messages with a time and sends them to stderr and to the registered sinks, with the
 * settings and sinks held in one shared state object. Write reads the clock once, so the console
 * line and the sinks' record carry the same time. The console level filters only stderr.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace sky {

namespace {

struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::function<double()> clock;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const double time = state.clock ? state.clock() : 0.0;
    // Off ranks above Error, so a console level of Off silences the four levels below it; the
    // second test keeps a message written at Off itself from being printed.
    if (level >= state.consoleLevel && level != LogLevel::Off) {
        std::fprintf(stderr, "[%9.3f] %-7s %.*s\n", time, LevelName(level).data(),
                     static_cast<int>(message.size()), message.data());
    }
    // The record only borrows the message text, so a sink that keeps it after returning must copy
    // it. Sinks must not add or remove sinks here, as that would disturb the loop.
    const LogRecord record{level, time, message};
    for (auto& [id, sink] : state.sinks)
        sink(record);
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
LogLevel Log::ConsoleLevel() {
    return State().consoleLevel;
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel level :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Log::SetClock(std::function<double()> clock) {
    State().clock = std::move(clock);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer sink.
    const int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace sky
