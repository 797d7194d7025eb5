// The autoplay pilot: its command line, and one short level won through the controls alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayRun.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"

namespace skyline {
namespace {

TEST(AutoplayLevelsTest, RangesOfTheTwentyLevelsAreReadAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        bool ok;
        int first;
        int last;
    } cases[] = {
        {"0-19", true, 0, 19}, {"4", true, 4, 4},     {"3-3", true, 3, 3},   {"5-3", false, 0, 0},
        {"0-20", false, 0, 0}, {"-1", false, 0, 0},   {"", false, 0, 0},     {"a-b", false, 0, 0},
        {"1-", false, 0, 0},   {"0-19x", false, 0, 0}, {"99999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int first = -1;
        int last = -1;
        std::string error;
        EXPECT_EQ(c.ok, AutoplayRun::ParseLevels(c.text, first, last, error));
        if (c.ok) {
            EXPECT_EQ(c.first, first);
            EXPECT_EQ(c.last, last);
        } else {
            EXPECT_NE(std::string::npos, error.find("expected a level or a range")) << error;
        }
    }
}

TEST(AutoplayOptionsTest, PilotOptionsWithoutThePilotOrWithBadValuesAreRefused) {
    sky::test::ScratchFolder folder{"skyline-autoplay-options"};
    sky::test::LogCapture log;
    const std::string data = folder.Path().string();
    const std::vector<std::vector<std::string>> refused = {
        {"--autoplay-levels", "0-4"},          {"--soak", "1"},
        {"--autoplay", "--autoplay-levels", "7-2"}, {"--autoplay", "--soak", "0"},
        {"--autoplay", "--soak", "nan"},       {"--autoplay", "--autoplay-summary", ""},
    };
    for (const auto& options : refused) {
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(2, sky::test::RunSkyline(args)) << options.back();
    }
    EXPECT_TRUE(log.Contains("--autoplay-levels: expected a level or a range of levels in 0..19"));
}

TEST(AutoplayPilotTest, WinsTheFirstLevelThroughTheControlsAndReportsIt) {
    const sky::test::AutoplayOutcome run = sky::test::RunAutoplay("0", 300.0);
    ASSERT_EQ(0, run.exitCode);
    const nlohmann::json& summary = run.summary;
    ASSERT_EQ(1u, summary["levels"].size());
    const nlohmann::json& level = summary["levels"][0];
    EXPECT_EQ(0, level["level"]);
    EXPECT_TRUE(level["won"].get<bool>());
    EXPECT_EQ(1, level["killed"]);  // the level's kill target
    EXPECT_GT(level["health"].get<int>(), 0);
    EXPECT_GT(level["gameSeconds"].get<double>(), 0.0);
    EXPECT_EQ(1, summary["won"]);
    EXPECT_EQ(0, summary["failed"]);
}

TEST(AutoplaySoakTest, StartingOverGoesThroughTheMenusAndTheShopChangesTheHero) {
    // Level 0 over and over for a quarter of an hour of game time: every start-over is a round trip, by the
    // level panel and by the shop in turn, and every shop visit buys the next hero along with the winnings.
    const sky::test::AutoplayOutcome run = sky::test::RunAutoplay("0", 1000.0, {"--soak", "0.06"});
    ASSERT_EQ(0, run.exitCode) << run.summary.dump();
    const nlohmann::json& summary = run.summary;
    EXPECT_EQ(0, summary["failed"]);
    EXPECT_GE(summary["roundTrips"].get<int>(), 4);
    EXPECT_GE(summary["heroesBought"].get<int>(), 2);
    std::vector<int> heroes;
    for (const nlohmann::json& level : summary["levels"]) {
        EXPECT_TRUE(level["won"].get<bool>()) << level.dump();
        heroes.push_back(level["hero"]);
    }
    // Hero 0 to begin with; after each shop visit the one bought there, kept through the level panel's trip.
    ASSERT_GE(heroes.size(), 5u);
    EXPECT_EQ(std::vector<int>({0, 0, 1, 1, 2}), std::vector<int>(heroes.begin(), heroes.begin() + 5));
}

}  // namespace
}  // namespace skyline
