// The committed enemy fixture session, replayed by the skyline command line: the hero fists the shooter, webs
// the three street fighters one after the other as they come, and webs and fists the two chasing fighters;
// the dump and the log show six kills, each reported to the referees once.
#include <gtest/gtest.h>

#include <fstream>

#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::RunSkyline;

const nlohmann::json& ObjectAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path)
            return object;
    }
    static const nlohmann::json missing;
    return missing;
}

TEST(EnemyFixtureDemoTest, TheHeroClearsTheFixtureAndEveryKillIsCountedOnce) {
    sky::test::ScratchFolder folder{"skyline-enemy-fixture-demo"};
    sky::test::LogCapture log;
    const std::string dump = (folder / "state.json").string();
    ASSERT_EQ(0, RunSkyline({"--headless", "--scene", "content/scenes/EnemyFixture.scene.json", "--frames", "3600",
                             "--input-script", sky::test::SourceDir() + "/content/demos/enemy-fixture.input.json",
                             "--data-dir", folder.Path().string(), "--dump-state", dump}));
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in);

    EXPECT_EQ(ObjectAt(state, "GameManager")["components"]["GameManager"]["CountDeadAI"], 6);
    // Each report line is followed by exactly one EnemyKilled call to the objective tracker.
    EXPECT_EQ(log.Count(sky::LogLevel::Info, "kill report: "), 6);
    for (const char* enemy : {"Shooter1", "StreetFighter1", "StreetFighter2", "StreetFighter3",
                              "Gangster1/Controller", "Gangster2/Controller"}) {
        SCOPED_TRACE(enemy);
        EXPECT_EQ(log.Count(sky::LogLevel::Info, std::string("kill report: Enemies/") + enemy + " "), 1);
    }
    EXPECT_TRUE(ObjectAt(state, "Enemies/StreetFighter2/WebCocoon")["active"].get<bool>()) << "webbed, wrapped";
    EXPECT_TRUE(ObjectAt(state, "Enemies/Shooter1").is_null()) << "the shooter's body is gone";
    EXPECT_TRUE(ObjectAt(state, "Enemies/Gangster1/Body").is_null()) << "a dead gangster's body goes 3 s later";
    EXPECT_GT(ObjectAt(state, "Hero")["components"]["HealthManager"]["hp"].get<int>(), 0) << "and he lives";
}

}  // namespace
}  // namespace skyline
