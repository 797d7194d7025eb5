/*
 * Checks how DataDirectory::Resolve picks a folder from an explicit override and the environment,
 * and what it logs. Each test is a table of cases run through the same assertions, with a made-up
 * environment in place of the process's own and absolute paths below a scratch folder. One table
 * expects a created directory, the other no result and a warning. Warnings gather in the fixture's
 * log capture, so a test that judges them case by case must clear it in between.
 */
#include "platform/persistence/DataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public ::testing::Test {
protected:
    // An environment holding exactly `variables`.
    static DataDirectory::Environment Env(std::map<std::string, std::string> variables) {
        // Captures the map by copy, because the returned function outlives the parameter.
        return [variables](const char* name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            // An unset variable gives nullopt while one set to an empty string gives that string,
            // so the cases can tell the two apart.
            if (found == variables.end())
                return std::nullopt;
            return found->second;
        };
    }

    test::ScratchFolder m_scratch{"skyline-data"};
    // Members are initialised in declaration order, so m_scratch has to stay above m_dir.
    fs::path m_dir = m_scratch.Path();
    test::LogCapture m_log;

    std::vector<std::string> Warnings() const { return m_log.Messages(LogLevel::Warning); }
};

TEST_F(DataDirectoryTest, ChoosesTheFirstUsableLocationAndCreatesIt) {
    const std::string root = m_dir.string();
    struct Case {
        const char* what;
        std::optional<fs::path> override;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // The last two cases use different HOME folders, so a directory created for one cannot satisfy
    // the is_directory check of the other.
    const std::vector<Case> cases = {
        {"override wins",
         m_dir / "given" / "data",
         {{"XDG_DATA_HOME", root + "/xdg"}},
         m_dir / "given" / "data"},
        {"XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root + "/home"}},
         m_dir / "xdg" / "skyline"},
        {"empty XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", root + "/home"}},
         m_dir / "home" / ".local" / "share" / "skyline"},
        {"relative XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", root + "/home2"}},
         m_dir / "home2" / ".local" / "share" / "skyline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<fs::path> resolved = DataDirectory::Resolve(c.override, Env(c.env));
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(*resolved, c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    ASSERT_EQ(Warnings().size(), 1u);  // only the relative XDG_DATA_HOME is worth a word
    EXPECT_NE(Warnings()[0].find("XDG_DATA_HOME='rel/xdg'"), std::string::npos) << Warnings()[0];
}

TEST_F(DataDirectoryTest, NoLocationGivesNothingWithAWarning) {
    // A regular file cannot be a directory or hold one, so it blocks both override cases below.
    std::ofstream(m_dir / "file") << "in the way";
    struct Case {
        const char* what;
        std::optional<fs::path> override;
        std::map<std::string, std::string> env;
        std::string warningNames;
    };
    const std::vector<Case> cases = {
        {"no variables", std::nullopt, {}, "HOME"},
        {"relative HOME", std::nullopt, {{"HOME", "home"}}, "HOME"},
        {"override is a file", m_dir / "file", {}, (m_dir / "file").string()},
        {"override below a file", m_dir / "file" / "data", {}, (m_dir / "file" / "data").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.Clear();
        EXPECT_FALSE(DataDirectory::Resolve(c.override, Env(c.env)).has_value());
        ASSERT_FALSE(Warnings().empty());
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(Warnings().back().rfind("persistence: ", 0), 0u) << Warnings().back();
        EXPECT_NE(Warnings().back().find(c.warningNames), std::string::npos) << Warnings().back();
    }
}

}  // namespace
}  // namespace sky
