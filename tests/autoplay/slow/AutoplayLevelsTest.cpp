// The pilot plays the first five levels of the play scene in order, headless, and must win every one with
// exactly the kills each level asks for (label slow: a minute of game time per level at most).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "support/SkylineCommand.h"

namespace skyline {
namespace {

TEST(AutoplayLevelsSlowTest, ThePilotWinsLevelsZeroToFourInOrder) {
    const sky::test::AutoplayOutcome run = sky::test::RunAutoplay("0-4", 3000.0);
    ASSERT_EQ(0, run.exitCode) << run.summary.dump();
    const nlohmann::json& summary = run.summary;
    ASSERT_EQ(5u, summary["levels"].size());
    for (int i = 0; i < 5; ++i) {
        const nlohmann::json& level = summary["levels"][static_cast<size_t>(i)];
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(i, level["level"]);
        EXPECT_TRUE(level["won"].get<bool>());
        EXPECT_EQ(GameManager::KillTarget(i), level["killed"]);
        EXPECT_GT(level["health"].get<int>(), 0);
    }
}

}  // namespace
}  // namespace skyline
