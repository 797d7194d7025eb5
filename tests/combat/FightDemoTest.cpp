// The committed training sessions, replayed by the skyline command line in the play scene: the tour skipped
// and play started, four fists bring the first dummy down and one web the second, with keyboard and mouse
// and with the on-screen buttons; and a single kick watched from above, where the hero does not hide it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::RunSkyline;

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path)
            return &object;
    }
    return nullptr;
}

TEST(FightDemoTest, FistsDownOneDummyAndAWebTheOther) {
    sky::test::ScratchFolder folder{"skyline-fight-demo"};
    sky::test::LogCapture log;
    struct Demo {
        const char* script;
        const char* controls;
    };
    for (const Demo& demo : {Demo{"content/demos/training-dummies.input.json", "simple"},
                             Demo{"content/demos/training-dummies-touch.input.json", "touch"}}) {
        SCOPED_TRACE(demo.script);
        const std::string dump = (folder / "state.json").string();
        ASSERT_EQ(0, RunSkyline({"--headless", "--scene", "MainPlayScene", "--seconds", "20", "--controls",
                                 demo.controls, "--input-script", sky::test::SourceDir() + "/" + demo.script,
                                 "--data-dir", folder.Path().string(), "--dump-state", dump}));
        std::ifstream in(dump);
        const nlohmann::json state = nlohmann::json::parse(in);
        const nlohmann::json* fists = FindObject(state, "DummyA");
        const nlohmann::json* webbed = FindObject(state, "DummyB");
        ASSERT_TRUE(fists && webbed);
        EXPECT_TRUE((*fists)["components"]["TrainingDummy"]["dead"].get<bool>());
        EXPECT_EQ((*fists)["components"]["HealthManager"]["hp"], -20) << "four blows of 30 from 100";
        EXPECT_TRUE((*webbed)["components"]["TrainingDummy"]["dead"].get<bool>());
        EXPECT_EQ((*webbed)["components"]["HealthManager"]["hp"], 0) << "one web takes its whole health";
        EXPECT_TRUE(FindObject(state, "DummyB/WebCocoon")->at("active").get<bool>()) << "wrapped";
    }
}

TEST(FightDemoTest, TheKickSeenFromAboveLandsOnTheFirstDummyInTheDemosLastFrame) {
    // The demo's last frame is the one a windowed run pictures (--frames 735 --screenshot); a frame earlier
    // the kick has not landed yet. Which kick the hero throws is the world's random draw, which no effect
    // shifts.
    sky::test::ScratchFolder folder{"skyline-kick-demo"};
    sky::test::LogCapture log;
    const auto dummyAfter = [&](int frames) {
        const std::string dump = (folder / "state.json").string();
        EXPECT_EQ(0, RunSkyline({"--headless", "--scene", "MainPlayScene", "--frames", std::to_string(frames),
                                 "--input-script",
                                 sky::test::SourceDir() + "/content/demos/kick-from-above.input.json",
                                 "--data-dir", folder.Path().string(), "--dump-state", dump}));
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    };
    const nlohmann::json before = dummyAfter(734);
    ASSERT_TRUE(FindObject(before, "DummyA"));
    EXPECT_EQ(FindObject(before, "DummyA")->at("components")["HealthManager"]["hp"], 100) << "not yet";
    const nlohmann::json state = dummyAfter(735);
    const nlohmann::json* dummy = FindObject(state, "DummyA");
    ASSERT_TRUE(dummy);
    EXPECT_EQ((*dummy)["components"]["HealthManager"]["hp"], 70) << "one blow of 30";
    EXPECT_EQ((*dummy)["components"]["EnemyReactionController"]["CurrentHit"]["hitType"], "Right_Kick_Straight");
    const nlohmann::json* camera = FindObject(state, "Main Camera");
    ASSERT_TRUE(camera);
    EXPECT_NEAR((*camera)["rotation"][0].get<float>(), 60.0f, 1.0f) << "looking down at the highest pitch";
}

}  // namespace
}  // namespace skyline
