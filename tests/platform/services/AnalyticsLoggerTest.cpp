/*
 * Checks a logger that, while switched on, keeps each event in memory and adds it to a file as one
 * JSON object per line. The fixture supplies a file path in a scratch folder, a clock that steps
 * by itself and a capture of log messages. Tests call LogEvent, then compare Events() with the
 * lines FileLines() parses back from disk. The last test covers the process-wide default instance
 * instead of the file.
 */
#include "platform/services/AnalyticsLogger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class AnalyticsLoggerTest : public ::testing::Test {
protected:
    // 2024-03-05T06:07:08.009Z, one second later on each reading (events that are dropped read no time).
    AnalyticsLogger::Clock SteppingClock() {
        // The lambda reads m_ticks through the fixture, so a logger holding this clock must not
        // use it after the test ends. Clocks made in one test share the counter: a second logger
        // carries on from the first one's time instead of starting over.
        return [this] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1709618828009) +
                                                         std::chrono::seconds(m_ticks++));
        };
    }

    std::vector<nlohmann::json> FileLines() const {
        std::vector<nlohmann::json> lines;
        // A missing file gives an empty list, while a line that is not valid JSON throws and fails
        // the test. The loggers are still alive when this runs, so events must reach the file
        // without waiting for a destructor.
        std::ifstream in(m_file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    int m_ticks = 0;
    test::ScratchFolder m_scratch{"skyline-analytics"};
    // m_dir and m_file are each built from the member above, so the declaration order matters.
    fs::path m_dir = m_scratch.Path();
    fs::path m_file = m_dir / AnalyticsLogger::kFileName;
    test::LogCapture m_log;

    std::vector<std::string> Warnings() const { return m_log.Messages(LogLevel::Warning); }
};

TEST_F(AnalyticsLoggerTest, RecordsOnlyWhileSwitchedOn) {
    AnalyticsLogger logger(m_file, SteppingClock());
    EXPECT_FALSE(logger.IsEnabled());
    logger.LogEvent("Play");
    EXPECT_TRUE(logger.Events().empty());
    // Neither construction nor a dropped event may create the file.
    EXPECT_FALSE(fs::exists(m_file));

    logger.SetEnabled(true);
    logger.LogEvent("Pause_Click");
    logger.SetEnabled(false);
    logger.LogEvent("Resume_Click");
    logger.SetEnabled(true);
    logger.LogEvent("Level3");

    ASSERT_EQ(logger.Events().size(), 2u);
    EXPECT_EQ(logger.Events()[0].name, "Pause_Click");
    EXPECT_EQ(logger.Events()[1].name, "Level3");
    const std::vector<nlohmann::json> lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2024-03-05T06:07:08.009Z"}, {"event", "Pause_Click"}}));
    // Tick 1, as the dropped events took no reading. Had they done so, Pause_Click would have tick
    // 1 and Level3 tick 3, which is 06:07:11.009Z.
    EXPECT_EQ(lines[1], (nlohmann::json{{"time", "2024-03-05T06:07:09.009Z"}, {"event", "Level3"}}));
}

TEST_F(AnalyticsLoggerTest, FileKeepsEarlierRunsAndEscapesNames) {
    {
        AnalyticsLogger first(m_file, SteppingClock());
        first.SetEnabled(true);
        first.LogEvent("EXIT");
    }
    // The first logger is gone by now, so this one meets an existing file and has to append to it
    // rather than truncate it.
    AnalyticsLogger second(m_file, SteppingClock());
    second.SetEnabled(true);
    second.LogEvent("quote \" and\nnewline");
    const std::vector<nlohmann::json> lines = FileLines();
    // An unescaped newline in the name would split the second record over two lines and break the
    // parse.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "EXIT");
    EXPECT_EQ(lines[1]["event"], "quote \" and\nnewline");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnalyticsLoggerTest, UnwritableFileKeepsEventsInMemoryWithOneWarning) {
    fs::create_directory(m_file);  // a folder where the file should be
    AnalyticsLogger logger(m_file, SteppingClock());
    logger.SetEnabled(true);
    logger.LogEvent("Main");
    logger.LogEvent("RateUs");
    EXPECT_EQ(logger.Events().size(), 2u);
    ASSERT_EQ(Warnings().size(), 1u);
    // rfind with start 0 can match only at the beginning, so a result of 0 means "starts with".
    EXPECT_EQ(Warnings()[0].rfind("services: ", 0), 0u) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find(m_file.string()), std::string::npos) << Warnings()[0];
}

TEST_F(AnalyticsLoggerTest, DefaultIsTheInstalledLogger) {
    auto installed = std::make_unique<AnalyticsLogger>(m_file, SteppingClock());
    // Taken before the move, which leaves installed null.
    AnalyticsLogger* expected = installed.get();
    AnalyticsLogger::InstallDefault(std::move(installed));
    EXPECT_EQ(&AnalyticsLogger::Default(), expected);
    // Null takes the installed logger out again, which matters because its clock captures this
    // fixture.
    AnalyticsLogger::InstallDefault(nullptr);
    EXPECT_TRUE(AnalyticsLogger::Default().File().empty());  // memory-only until the app installs one
    AnalyticsLogger::InstallDefault(nullptr);
}

}  // namespace
}  // namespace sky
