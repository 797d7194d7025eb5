// The committed enemy demo, replayed in the play scene with the real engine: the hero walks to the enemy
// fixture near spawn point 1 and clears it (three street fighters by fists and web, two chasing fighters by
// two blasts, the shooter by fists), and every kill is reported exactly once.
#include <gtest/gtest.h>

#include "combat/HealthManager.h"
#include "flow/GameManager.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

TEST(EnemyFixtureDemoTest, TheHeroClearsTheFixtureAndEachKillIsReportedOnce) {
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    sky::InputScript input;
    std::string error;
    ASSERT_TRUE(sky::InputScript::Load(sky::test::SourceDir() + "/content/demos/enemy-fixture.input.json", input,
                                       error))
        << error;
    world->System<sky::InputSystem>().PlayScript(std::move(input));
    world.StepSeconds(84.0);
    EXPECT_EQ(GameManager::instance->CountDeadAI, 6);
    EXPECT_EQ(world.Log().Count(sky::LogLevel::Info, "kill report: "), 6);
    for (const char* enemy : {"StreetFighter1", "StreetFighter2", "StreetFighter3", "Gangster1/Controller",
                              "Gangster2/Controller", "Shooter1"}) {
        EXPECT_TRUE(world.Log().Contains(std::string("kill report: EnemyFixture/") + enemy)) << enemy;
    }
    EXPECT_GT(world->Find("Hero")->GetComponent<HealthManager>()->hp, 0) << "the hero lives";
}

}  // namespace
}  // namespace skyline
