#include <cmath>

#include "cameras/PlayerCamera.h"
#include "platform/animation/Animator.h"
#include "platform/input/OnScreenStick.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/HeroTestBase.h"
#include "support/HeroOverlap.h"

namespace sky::test {
namespace {

using skyline::CharacterCameraMode;

class WallCrawlTest : public HeroTestBase {
protected:
    /// The hero at the origin facing +z, a building whose face (z = `wallDistance`) spans x −10..10 and whose
    /// flat roof is at `roofHeight`.
    void LoadWall(float wallDistance, float roofHeight = 30.0f, const nlohmann::json& character = {},
                  const std::string& controlMode = "simple") {
        HeroScene scene;
        scene.Floor()
            .Block("Building", {0, roofHeight / 2, wallDistance + 10}, {20, roofHeight, 20})
            .Hero({0, 0, 0}, 0.0f, character)
            .Camera({0, 3, -5}, {20, 0, 0})
            .Controls()
            .Referees(controlMode);
        Load(scene);
        Steps(10);
    }
    struct Box {
        const char* name;
        Vector3 center;
        Vector3 size;
    };
    /// A building `width` wide whose face is at z = 5, with `extra` blocks; the hero at `heroAt` facing it
    /// jumps onto the face.
    void GrabFace(const Vector3& heroAt, float width = 20.0f, const std::vector<Box>& extra = {},
                  const nlohmann::json& cameraFields = {}) {
        HeroScene scene;
        scene.Floor().Block("Building", {0, 15, 15}, {width, 30, 20});
        for (const Box& box : extra)
            scene.Block(box.name, box.center, box.size);
        scene.Hero(heroAt)
            .Camera(heroAt + Vector3(0, 3, -5), {20, 0, 0}, cameraFields)
            .Controls()
            .Referees("simple");
        Load(scene);
        Steps(10);
        Jump();
        ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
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
    Vector3 Up() const { return hero->GetTransform().Up(); }
    float Roll() {
        const float roll = hero->GetTransform().EulerAngles().z;
        return roll > 180.0f ? roll - 360.0f : roll;
    }
    /// How deep the hero's capsule is inside the static boxes around him, metres.
    float Overlap() { return HeroOverlap(*hero, LayerMask::All(), scratch); }
    std::vector<Collider*> scratch;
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

TEST_F(WallCrawlTest, GrabsTheWallFromAnyDistanceWithinReachEvenPressedAgainstIt) {
    // The capsule is 0.3 m across the middle: at a wall 0.3 m from his feet he is touching it.
    for (const float wallDistance : {0.3f, 0.35f, 0.6f, 1.8f, 5.0f}) {
        SCOPED_TRACE(Concat("wall ", wallDistance, " m ahead"));
        Reset();
        LoadWall(wallDistance);
        Jump();
        EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
        EXPECT_NEAR(Position().z, wallDistance - (Body().distGround + 0.5f), 0.02f);
        world.StepSeconds(0.5);
        EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
        EXPECT_LT(Overlap(), 0.05f);
    }
}

TEST_F(WallCrawlTest, GrabsTheWallHeWalkedIntoAndIsPressedAgainst) {
    for (const bool stillWalking : {false, true}) {
        SCOPED_TRACE(stillWalking ? "walking into it" : "stopped against it");
        Reset();
        LoadWall(2.0f);
        Controls().HoldKey(KeyCode::W);
        world.StepSeconds(2.0);
        if (!stillWalking) {
            Controls().ReleaseKey(KeyCode::W);
            world.StepSeconds(0.5);
        }
        ASSERT_GT(Position().z, 1.6f) << "pressed against the wall";
        Jump();
        EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
        Controls().ReleaseKey(KeyCode::W);
    }
}

TEST_F(WallCrawlTest, NoGrabBeyondJumpRangeGivesAnOrdinaryJump) {
    LoadWall(11.0f, 30.0f, {{"jumpRange", 10.0f}});
    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Adventure);
    EXPECT_NEAR(Rigid().Velocity().y, 12.0f, 0.5f);
    EXPECT_TRUE(Rigid().UseGravity());
}

TEST_F(WallCrawlTest, NoGrabInAnAlleyTooNarrowForTheBodyOnTheWall) {
    // On the wall his body stands out along its normal: two metres from the building behind him it would
    // reach into it, so the jump stays a jump and he never overlaps either building.
    HeroScene scene;
    scene.Floor()
        .Block("Building", {0, 15, 1.0f + 10}, {20, 30, 20})
        .Block("Behind", {0, 15, -1.0f - 10}, {20, 30, 20})
        .Hero({0, 0, 0})
        .Camera({0, 3, -0.5f}, {20, 0, 0})
        .Controls()
        .Referees("simple");
    Load(scene);
    Steps(10);
    Jump();
    EXPECT_NE(Mode(), CharacterCameraMode::Crawller);
    float deepest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        deepest = std::max(deepest, Overlap());
    }
    EXPECT_LT(deepest, 0.06f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "back on the floor";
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

TEST_F(WallCrawlTest, AdhesionClosesTheGapAndReleasedSticksHoldTheHeroOnTheWall) {
    // Placed 0.75 m out, he is pulled onto the face at 10 m/s² (in under half a second), whatever the crawl
    // clip's own motion says, and stays there: his feet on the wall, not floating off it.
    LoadWall(5.0f);
    Jump();
    const Vector3 start = Position();
    world.StepSeconds(0.5);
    EXPECT_NEAR(Position().z, 5.0f, 0.06f) << "feet on the face at z = 5";
    world.StepSeconds(1.5);
    EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_NEAR(Position().z, 5.0f, 0.06f);
    EXPECT_LT(std::abs(Position().x - start.x), 0.05f);
    EXPECT_NEAR(Position().y, start.y, 0.1f) << "does not slide down";
}

TEST_F(WallCrawlTest, ThePullOntoTheWallEndsOnItsFaceNotInsideIt) {
    // The adhesion brings him in at about 4 m/s, 6 cm a step: where the last step before the face begins
    // decides how deep the solver would find him, so the gap is tried across one step's travel.
    float deepest = 0.0f;
    for (int gap = 0; gap < 7; ++gap) {
        Reset();
        LoadWall(5.0f);
        Jump();
        const Vector3 start{Position().x, Position().y, 5.0f - 0.69f - 0.01f * static_cast<float>(gap)};
        Rigid().SetPosition(start);
        hero->GetTransform().SetPosition(start);
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            deepest = std::max(deepest, Overlap());
        }
        EXPECT_NEAR(Position().z, 5.0f, 0.03f);
    }
    EXPECT_LT(deepest, 0.03f) << "a resting contact at most";
}

TEST_F(WallCrawlTest, SpeedLeftFromAnEarlierFaceDoesNotCarryHimAlongTheWall) {
    // Turning off one face onto the next leaves the speed the first one's adhesion built, now along the new
    // face: it carried him down the passage's wall at 4 m/s and swung him into its floor.
    LoadWall(5.0f);
    Jump();
    world.StepSeconds(0.5);
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    const Vector3 held = Position();
    Rigid().SetVelocity({4.0f, 0.0f, 0.0f});
    world.StepSeconds(0.5);
    EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_NEAR(Position().x, held.x, 0.05f) << "still where the sticks left him";
    EXPECT_NEAR(Position().z, 5.0f, 0.03f) << "on the face";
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
    // Simple mode steers with the plain axes and the mouse: the walking stick and the camera pad never show,
    // not even once a crawl ends; the crawl stick does while crawling (its keys drive it).
    LoadWall(5.0f);
    EXPECT_FALSE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/TouchPad").ActiveSelf());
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
    EXPECT_FALSE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/CrawlStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/TouchPad").ActiveSelf());
    EXPECT_FLOAT_EQ(Camera().yMinLimit, -40.0f);
    EXPECT_FLOAT_EQ(Camera().yMaxLimit, 60.0f);
    EXPECT_FLOAT_EQ(Camera().targetOffset.y, 1.5f);
}

TEST_F(WallCrawlTest, TouchModeShowsTheWalkingStickAndCameraPadAgainWhenACrawlEnds) {
    LoadWall(5.0f, 4.5f, {}, "touch");
    EXPECT_TRUE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_TRUE(Child("Controls/TouchPad").ActiveSelf());
    Controls().PressOnScreenButton("Jump");
    FrameWithoutStep();
    Steps(1);
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_FALSE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_FALSE(Child("Controls/TouchPad").ActiveSelf());
    // Up the low wall and over its edge onto the roof, where the crawl ends.
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    for (int i = 0; i < 300 && Mode() == CharacterCameraMode::Crawller; ++i)
        Steps(1);
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    ASSERT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_TRUE(Child("Controls/WalkStick").ActiveSelf());
    EXPECT_TRUE(Child("Controls/TouchPad").ActiveSelf());
}

TEST_F(WallCrawlTest, TouchJumpButtonLetsGoOfTheWall) {
    // With touch controls an airborne press is ignored, but on a wall the hero is not on the ground either:
    // the on-screen Jump must still end the crawl.
    LoadWall(5.0f, 30.0f, {}, "touch");
    Controls().PressOnScreenButton("Jump");
    FrameWithoutStep();
    Steps(1);
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    Steps(20);
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    ASSERT_FALSE(Body().m_IsGrounded);
    Controls().PressOnScreenButton("Jump");
    FrameWithoutStep();
    Steps(1);
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_TRUE(Rigid().UseGravity());
    world.StepSeconds(2.0);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "dropped to the floor";
}

TEST_F(WallCrawlTest, ACrawlEndingWithoutRoomToStandEndsCrouched) {
    // Random play found it: a crawl that ends in the low passage stood him up with his head in its ceiling,
    // where the way out of deep overlaps kept putting him back, stuck for good. Here a slab hangs 1.3 m over
    // his feet when he lets go of the wall.
    LoadWall(5.0f);
    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    const Vector3 at = Position();
    AddBlock({at.x, at.y + 1.5f, at.z}, {2.0f, 0.4f, 1.0f});
    Steps(1);
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    ASSERT_LT(Overlap(), 0.01f) << "lying on the wall he is clear of the slab";
    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
    EXPECT_TRUE(Body().m_Crouching);
    EXPECT_FLOAT_EQ(hero->GetComponent<CapsuleCollider>()->Height(), 0.9f);
    EXPECT_LT(Overlap(), 0.06f);
    world.StepSeconds(2.0);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "dropped to the floor";
    EXPECT_FALSE(Body().m_Crouching) << "stands once his head is free";
}

TEST_F(WallCrawlTest, CrawlingDownIntoTheStreetEndsStandingInFrontOfTheWall) {
    // Backing down the face (stick held back) meets the floor: he turns onto it and stands up on it in front
    // of the wall, upright, not sunk into the floor or the building; sprinting and jumping from there keeps
    // him on the floor.
    LoadWall(5.0f);
    Jump();
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    Controls().SetOnScreenAxis("VCrawlJoystick", -1.0f);
    float lowest = Position().y;
    float deepest = 0.0f;
    for (int i = 0; i < 150 && Mode() == CharacterCameraMode::Crawller; ++i) {
        Steps(1);
        lowest = std::min(lowest, Position().y);
        deepest = std::max(deepest, Overlap());
    }
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    ASSERT_EQ(Mode(), CharacterCameraMode::Standard) << "the crawl ended on the floor";
    EXPECT_NEAR(Pitch(), 0.0f, 0.5f);
    EXPECT_NEAR(Roll(), 0.0f, 0.5f);
    EXPECT_GT(lowest, -0.05f) << "never below the floor";
    EXPECT_LT(deepest, 0.06f) << "never inside the floor or the wall";
    world.StepSeconds(1.0);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    EXPECT_LT(Position().z, 5.0f - 0.29f) << "in front of the face, not inside the building";
    EXPECT_LT(Overlap(), 0.06f);

    Controls().HoldOnScreenButton("Sprint");
    Controls().SetAxis("Vertical", -1.0f);
    world.StepSeconds(0.5);
    Controls().PressButton("Jump");
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        ASSERT_GT(Position().y, -0.05f) << "step " << i;
    }
    Controls().ReleaseOnScreenButton("Sprint");
    Controls().SetAxis("Vertical", std::nullopt);
}

TEST_F(WallCrawlTest, TurningSidewaysOnAWallKeepsCrawling) {
    // A quarter turn on a vertical face brings the pitch near 0 while he still clings to the wall.
    LoadWall(5.0f);
    Jump();
    Steps(20);
    Controls().SetOnScreenAxis("HCrawlJoystick", 1.0f);
    for (int i = 0; i < 75; ++i) {
        Steps(1);
        ASSERT_EQ(Mode(), CharacterCameraMode::Crawller) << "step " << i;
    }
    Controls().SetOnScreenAxis("HCrawlJoystick", std::nullopt);
    EXPECT_NEAR(Up().z, -1.0f, 0.05f) << "still on the face";
}

TEST_F(WallCrawlTest, CrawlUpIntoAnOverhangHangsFromItsUndersideAndLetsGoBelowItNeverThroughIt) {
    // A 0.5 m slab juts out 12 m from the face 6 m up: climbing into the corner he turns onto the slab's
    // underside and hangs there, crawling on; he never passes through the slab onto its top. Letting go, he
    // drops from it: stood upright about his feet (which touch the underside) his body went up into the slab
    // and the way out of that overlap was its top (found under the play scene's ramp).
    // The slab's underside is at 6 m, from z = -7 to the face.
    GrabFace({0, 0, 0}, 20.0f, {{"Overhang", {0, 6.25f, -1}, {20, 0.5f, 12}}});
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    float highest = 0.0f;
    // About 3 m up and 9 m along the underside; its free edge at z = -7 is an outside corner he would wrap.
    for (int i = 0; i < 110; ++i) {
        Steps(1);
        highest = std::max(highest, Position().y);
        ASSERT_EQ(Mode(), CharacterCameraMode::Crawller) << "the underside is no level ground, step " << i;
    }
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    EXPECT_LT(highest, 6.05f) << "never through the slab";
    EXPECT_LT(Up().y, -0.9f) << "hanging from the underside";
    EXPECT_LT(Overlap(), 0.06f);

    Jump();
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard);
    float deepest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        highest = std::max(highest, Position().y);
        deepest = std::max(deepest, Overlap());
    }
    EXPECT_LT(highest, 6.05f) << "let go, never through the slab onto its top";
    EXPECT_LT(deepest, 0.06f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "dropped to the floor";
    EXPECT_TRUE(Body().m_IsGrounded);
}

TEST_F(WallCrawlTest, CameraLookingAlongTheWallNeverSpringsBackOutWhileHeCrawlsAlongIt) {
    // Crawling along a wall with the camera looking along it, the view's sphere grazes the face: the camera
    // used to pull in and spring back out every one to three frames. Swung to and fro across the face's
    // plane, it pulls in at once each time the face comes between, and eases back out: it never springs out.
    GrabFace({0, 0, 0}, 60.0f, {}, {{"lineOfSightMask", {"Buildings"}}, {"targetOffset", {0, 1.5f, 0}}});
    Controls().SetOnScreenAxis("HCrawlJoystick", 1.0f);  // a quarter turn, to head along +x
    world.StepSeconds(1.0);
    Controls().SetOnScreenAxis("HCrawlJoystick", std::nullopt);
    Camera().x = 90.0f;
    world.StepSeconds(0.5);
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    const GameObject& camera = *world->Find("Main Camera");
    float previous = -1.0f;
    int springs = 0;
    float minimum = 100.0f;
    std::string distances;
    for (int i = 0; i < 180; ++i) {
        Camera().x = 90.0f + 6.0f * std::sin(static_cast<float>(i) * 0.15f);
        Steps(1);
        const float distance = Vector3::Distance(camera.GetTransform().Position(), Position() + Camera().targetPos);
        if (previous >= 0.0f && distance - previous > 0.2f)
            ++springs;
        previous = distance;
        minimum = std::min(minimum, distance);
        distances += Concat(distance, " ");
    }
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    ASSERT_GT(Position().x, 10.0f) << "crawled along the face";
    EXPECT_LT(minimum, 1.0f) << "the face came between";
    EXPECT_EQ(springs, 0) << "camera distance frame by frame: " << distances;
}

TEST_F(WallCrawlTest, CrawlingDownToTheFloorUnderALowShelfEndsCrouchedUnderIt) {
    // A shelf juts 3 m out from the face with its underside 1.4 m up: too low to stand under. He crawls along
    // the face under it and down to the floor. Turning onto the floor about his feet would stand his body up
    // into the shelf: there is room to crouch only.
    // The shelf spans x −5..5 and z 2..5, its underside 1.4 m up.
    GrabFace({-8, 0, 0}, 40.0f, {{"Shelf", {0, 1.65f, 3.5f}, {10, 0.5f, 3}}});
    float deepest = 0.0f;
    float highest = 0.0f;  // his body's highest point while under the shelf
    auto crawl = [&](const char* stick, float value, int steps) {
        Controls().SetOnScreenAxis(stick, value);
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            deepest = std::max(deepest, Overlap());
            const Vector3 p = Position();
            if (std::abs(p.x) < 5.0f && p.z > 2.0f)
                highest = std::max(highest, p.y + (Body().CameraMode == CharacterCameraMode::Crawller
                                                       ? 0.3f
                                                       : hero->GetComponent<CapsuleCollider>()->Height()));
        }
        Controls().SetOnScreenAxis(stick, std::nullopt);
    };
    crawl("VCrawlJoystick", -1.0f, 20);  // down the face to about 0.7 m
    ASSERT_EQ(Mode(), CharacterCameraMode::Crawller);
    ASSERT_LT(Position().y, 1.0f);
    ASSERT_GT(Position().y, 0.4f);
    crawl("HCrawlJoystick", 1.0f, 60);   // a quarter turn, to head along +x
    crawl("VCrawlJoystick", 1.0f, 100);  // along the face, under the shelf
    ASSERT_GT(Position().x, -3.0f) << "under the shelf";
    crawl("HCrawlJoystick", 1.0f, 60);   // another quarter turn: head down
    crawl("VCrawlJoystick", 1.0f, 60);   // down to the floor
    EXPECT_EQ(Mode(), CharacterCameraMode::Standard) << "the crawl ended on the floor";
    EXPECT_TRUE(Body().m_Crouching);
    EXPECT_LT(highest, 1.4f + 0.03f) << "never into the shelf";
    EXPECT_LT(deepest, 0.06f);
    world.StepSeconds(0.5);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "on the floor";
}

TEST_F(WallCrawlTest, CrawlingSidewaysRoundAnOutsideCornerWrapsOntoTheNextFace) {
    // The face at z = 5 ends at x = 10; the building's east face (normal +x) lies round the corner.
    GrabFace({8, 0, 0});
    world.StepSeconds(0.5);
    // A quarter turn to the right (to head along +x), then on round the corner.
    Controls().SetOnScreenAxis("HCrawlJoystick", 1.0f);
    world.StepSeconds(1.0);
    Controls().SetOnScreenAxis("HCrawlJoystick", std::nullopt);
    ASSERT_GT(hero->GetTransform().Forward().x, 0.95f);
    Controls().SetOnScreenAxis("VCrawlJoystick", 1.0f);
    world.StepSeconds(1.5);
    Controls().SetOnScreenAxis("VCrawlJoystick", std::nullopt);
    world.StepSeconds(0.5);
    EXPECT_EQ(Mode(), CharacterCameraMode::Crawller);
    EXPECT_GT(Up().x, 0.9f) << "on the east face";
    EXPECT_GT(Position().y, 2.0f) << "did not drop off the corner";
    EXPECT_LT(Overlap(), 0.06f);
}

}  // namespace
}  // namespace sky::test
