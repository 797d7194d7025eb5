// The committed demo sessions, replayed in the play scene with the real engine: where the hero ends and that he
// never drops through the city.
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "player/ThirdPersonCharacter.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

constexpr float kCityHalfExtent = 216.0f;
// Contact resolution lets a landing body sink a few centimetres into the street for a step or two; falling
// through it would put him metres below.
constexpr float kLowestAllowed = -0.1f;

struct DemoRun {
    sky::Vector3 lowest{0, 1e9f, 0};
    bool leftTheCity = false;
    bool crawled = false;
};

class DemoRunTest : public testing::Test {
protected:
    void SetUp() override { world.LoadScene("content/scenes/MainPlayScene.scene.json"); }

    DemoRun Play(const std::string& script, double seconds) {
        sky::InputScript input;
        std::string error;
        EXPECT_TRUE(sky::InputScript::Load(sky::test::SourceDir() + "/" + script, input, error)) << error;
        world->System<sky::InputSystem>().PlayScript(std::move(input));
        DemoRun run;
        while (world->GetTime().time < seconds - 1e-9) {
            world.Step();
            const sky::Vector3 p = Hero().GetTransform().Position();
            if (p.y < run.lowest.y) run.lowest = p;
            run.leftTheCity |= std::abs(p.x) > kCityHalfExtent || std::abs(p.z) > kCityHalfExtent;
            run.crawled |= Hero().CameraMode == CharacterCameraMode::Crawller;
        }
        return run;
    }
    ThirdPersonCharacter& Hero() { return *world->Find("Hero")->GetComponent<ThirdPersonCharacter>(); }

    sky::test::TestWorld world;
};

TEST_F(DemoRunTest, RunningJumpingCrouchingAndRollingStaysOnTheCityStreets) {
    const DemoRun run = Play("content/demos/city-run.input.json", 60.0);
    EXPECT_GT(run.lowest.y, kLowestAllowed) << "lowest at " << run.lowest.x << ", " << run.lowest.z;
    EXPECT_FALSE(run.leftTheCity);
    EXPECT_FALSE(run.crawled);
    const sky::Vector3 end = Hero().GetTransform().Position();
    EXPECT_GT(sky::Vector3::Distance(end, {33, 0, 0}), 20.0f);  // it went somewhere: through the passage and on
    EXPECT_TRUE(Hero().m_IsGrounded);
}

TEST_F(DemoRunTest, ClimbingTheTowerEndsStandingOnItsRoof) {
    // A crawl ends in Standard: the play scene starts in it, so the steering is the same after the first climb.
    EXPECT_EQ(CharacterCameraMode::Standard, Hero().CameraMode);
    const DemoRun run = Play("content/demos/climb-tower.input.json", 20.0);
    EXPECT_TRUE(run.crawled);
    EXPECT_EQ(CharacterCameraMode::Standard, Hero().CameraMode);
    const sky::Vector3 end = Hero().GetTransform().Position();
    EXPECT_GT(end.y, 50.0f);  // the tower is the tallest thing near the start
    EXPECT_TRUE(Hero().m_IsGrounded);
    EXPECT_GT(run.lowest.y, kLowestAllowed);
}

}  // namespace
}  // namespace skyline
