#include <cmath>

#include "cameras/PlayerCamera.h"
#include "platform/animation/Animator.h"
#include "platform/input/OnScreenStick.h"
#include "player/HeroTestBase.h"

namespace sky::test {
namespace {

using skyline::CharacterCameraMode;

class WallCrawlTest : public HeroTestBase {
protected:
    /// The hero at the origin facing +z, a building whose face (z = `wallDistance`) spans x −10..10 and whose
    /// flat roof is at `roofHeight`.
    void LoadWall(float wallDistance, float roofHeight = 30.0f, const nlohmann::json& character = {}) {
        HeroScene scene;
        scene.Floor()
            .Block("Building", {0, roofHeight / 2, wallDistance + 10}, {20, roofHeight, 20})
            .Hero({0, 0, 0}, 0.0f, character)
            .Camera({0, 3, -5}, {20, 0, 0})
            .Controls()
            .Referees("simple");
        Load(scene);
        Steps(10);
    }
    void Jump() {
        Controls().PressButton("Jump");
        FrameWithoutStep();
        Steps(1);
    }
    skyline::CharacterCameraMode Mode() { return Body().CameraMode; }
    float Pitch() {
        const float pitch = hero->GetTransform().EulerAngles().x;
        return pitch > 180.0f ? pitch - 360.0f : pitch;
    }
    GameObject& Child(const char* path) { return *world->Find(path); }
    skyline::PlayerCamera& Camera() {
        return *world->Find("Main Camera")->GetComponent<skyline::PlayerCamera>();
    }
};

TEST_F(WallCrawlTest, GrabAtNineMetresPlacesTheHeroOnTheWall) {
    LoadWall(9.0f);
    const Vector3 rightBefore = hero->GetTransform().Right();
    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    const float distGround = Body().distGround;
    ASSERT_FLOAT_EQ(distGround, 0.25f);
    // Hit point (0, 3, 9), normal (0, 0, −1): 0.75 m out from the wall; the physics step may add millimetres.
    EXPECT_NEAR(Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(Position().y, 3.0f, 0.01f);
    EXPECT_NEAR(Position().z, 9.0f - (distGround + 0.5f), 0.01f);
    const Vector3 up = hero->GetTransform().Up();
    EXPECT_NEAR(up.z, -1.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(hero->GetTransform().Right(), rightBefore), 1.0f, 1e-3f);
    EXPECT_FALSE(Rigid().UseGravity());
    EXPECT_FALSE(Rigid().IsKinematic());
}

TEST_F(WallCrawlTest, NoGrabBeyondJumpRangeGivesAnOrdinaryJump) {
    LoadWall(11.0f, 30.0f, {{"jumpRange", 10.0f}});
    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Adventure);
    EXPECT_NEAR(Rigid().Velocity().y, 12.0f, 0.5f);
    EXPECT_TRUE(Rigid().UseGravity());
}

TEST_F(WallCrawlTest, JumpWhileCrawlingDropsTheHeroUprightDownTheWall) {
    LoadWall(5.0f);
    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    Steps(20);
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    const float height = Position().y;
    ASSERT_GT(height, 4.0f) << "crawled up the face";
    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
    EXPECT_NEAR(hero->GetTransform().EulerAngles().z, 0.0f, 0.01f);
    EXPECT_TRUE(Rigid().UseGravity());
    EXPECT_NEAR(Position().y, height, 0.05f) << "no crawl movement in the step of the jump";
    world.StepSeconds(2.0);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "fell to the floor";
    EXPECT_TRUE(Body().m_IsGrounded);
}

TEST_F(WallCrawlTest, CrawlingOverTheRoofEdgeEndsInStandardOnTheRoof) {
    struct Case {
        const char* name;
        float heroYaw;  // the building is approached from its −z side or its +x side
        Vector3 heroAt;
    };
    const Case cases[] = {{"south face", 0.0f, {0, 0, 0}}, {"east face", -90.0f, {19, 0, 19}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        HeroScene scene;
        scene.Floor()
            .Block("Building", {0, 4, 19}, {20, 8, 20})  // faces at z = 9 and x = 10, roof at 8 m
            .Hero(c.heroAt, c.heroYaw)
            .Camera(c.heroAt + Vector3(0, 3, -5), {20, c.heroYaw, 0})
            .Controls()
            .Referees("simple");
        Load(scene);
        Steps(5);
        Jump();
        ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
        Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
        for (int i = 0; i < 200 && Mode() == CharacterCameraMode::Crawller; ++i)
            Steps(1);
        Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
        EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
        EXPECT_LT(std::fabs(Pitch()), 4.0f);
        world.StepSeconds(1.0);
        EXPECT_NEAR(Position().y, 8.0f, 0.1f) << "stands on the roof";
        EXPECT_TRUE(Body().m_IsGrounded);
    }
}

TEST_F(WallCrawlTest, ReleasedSticksHoldTheHeroOnTheWall) {
    LoadWall(5.0f);
    Jump();
    Steps(5);
    const Vector3 start = Position();
    world.StepSeconds(2.0);
    EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_LT(Vector3::Distance(Position(), start), 0.5f);
    EXPECT_GT(Position().y, 2.5f) << "does not slide down";
}

TEST_F(WallCrawlTest, GrabOntoNearlyLevelGroundEndsTheCrawlInTheSameStep) {
    HeroScene scene;
    // Pitched 70 degrees down, the grab ray hits the floor ahead.
    scene.Floor().Hero({0, 0, 0}).Controls().Referees("simple");
    Load(scene);
    Steps(5);
    hero->GetTransform().SetEulerAngles({70, 0, 0});
    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_TRUE(Rigid().UseGravity());
    EXPECT_GT(Position().z, 0.5f) << "placed on the floor ahead";
    world.StepSeconds(1.0);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_TRUE(Body().m_IsGrounded);
}

TEST_F(WallCrawlTest, ControlsAndCameraSwitchToTheCrawlAndBack) {
    LoadWall(5.0f);
    OnScreenStick& walk = *Child("Controls/WalkStick").GetComponent<OnScreenStick>();
    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_FALSE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_EQ(walk.Deflection().x, 0.0f);
    EXPECT_EQ(walk.Deflection().y, 0.0f);
    EXPECT_TRUE(Child("Controls/CrawlStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/TouchPad").ActiveSelf());
    FrameWithoutStep();
    EXPECT_EQ(world->System<InputSystem>().OnScreen().GetAxis("HorizontalJoystick"), 0.0f);
    EXPECT_FLOAT_EQ(Camera().yMinLimit, -60.0f);
    EXPECT_FLOAT_EQ(Camera().yMaxLimit, 80.0f);
    EXPECT_FLOAT_EQ(Camera().targetOffset.y, 0.5f);
    EXPECT_TRUE(hero->GetComponent<Animator>()->GetBool("Crawl"));

    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_TRUE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/CrawlStick").ActiveSelf());
    EXPECT_TRUE(Child("Controls/TouchPad").ActiveSelf());
    EXPECT_FLOAT_EQ(Camera().yMinLimit, -40.0f);
    EXPECT_FLOAT_EQ(Camera().yMaxLimit, 60.0f);
    EXPECT_FLOAT_EQ(Camera().targetOffset.y, 1.5f);
}

}  // namespace
}  // namespace sky::test
