// The autoplay pilot: its command line, one short level won through the controls alone, a short soak, and
// free play in a fight scene of its own.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayRun.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"
#include "support/TestWorld.h"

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

TEST(AutoplayFreePlayTest, AFightSceneWithoutAPlayButtonIsPlayedAtOnceAndScoredByTheMarksLeft) {
    // The hammer hero's own scene with a chasing fighter 12 m ahead of him: a scene with no objective chain.
    sky::test::ScratchFolder folder{"skyline-autoplay-free-play"};
    std::ifstream file(sky::test::SourceDir() + "/content/scenes/HammerHero.scene.json");
    nlohmann::json hammerFight = nlohmann::json::parse(file);
    hammerFight["objects"].push_back(
        {{"name", "Gangster"}, {"template", "content/templates/gangster.template.json"}, {"position", {0, 0, 12}},
         {"rotation", {0, 180, 0}}});
    const std::string hammerFightPath = (folder / "HammerFight.scene.json").string();
    std::ofstream(hammerFightPath) << hammerFight.dump();

    struct Case {
        std::string scene;
        int results;     ///< 0: nothing to fight, nothing recorded
        int killed;      ///< -1: as the fight went
        bool mustWin;
        bool throwsTheHammer;
    } cases[] = {
        {"content/scenes/EnemyFixture.scene.json", 1, 6, true, false},
        {hammerFightPath, 1, -1, false, true},
        {"content/scenes/HammerHero.scene.json", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const sky::test::AutoplayOutcome run = sky::test::RunAutoplay("0", 300.0, {"--scene", c.scene});
        const nlohmann::json& summary = run.summary;
        ASSERT_TRUE(summary.is_object()) << "no summary written";
        ASSERT_EQ(c.results, static_cast<int>(summary["levels"].size())) << summary.dump();
        const bool won = c.results == 1 && summary["levels"][0]["won"].get<bool>();
        EXPECT_EQ(won ? 0 : 1, run.exitCode) << "the exit code says whether something was won";
        if (c.results == 0)
            continue;
        const nlohmann::json& result = summary["levels"][0];
        EXPECT_EQ(kFreePlay, result["level"]);
        EXPECT_GT(result["gameSeconds"].get<double>(), 0.0);
        if (c.mustWin) {
            EXPECT_TRUE(won);
            EXPECT_GT(result["health"].get<int>(), 0);
        } else if (!won) {
            EXPECT_TRUE(result["timedOut"].get<bool>() || result["health"] == 0) << result.dump();
        }
        if (c.killed >= 0) {
            EXPECT_EQ(c.killed, result["killed"]);
        }
        EXPECT_EQ(c.throwsTheHammer, summary["hammerThrows"].get<int>() > 0);
    }
}

}  // namespace
}  // namespace skyline
