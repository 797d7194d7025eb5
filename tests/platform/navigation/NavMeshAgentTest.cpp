/*
 * Runs agents through whole frames of a headless world and judges them by where their objects end
 * up. The fixture builds the mesh first; a test then adds an agent to an object that already has
 * its position, gives it a destination and steps the world at a fixed 1/60 s. After that it
 * compares transform, velocity and remaining distance with tolerances in metres. The tests also
 * take the agent off the mesh, stop time, move the object from outside and put an obstacle in the
 * way.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/TestGeometry.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A headless world on a 30 m square with a wall across the middle (x −5..5, z −0.5..0.5).
class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() : m_world(ProjectSettings{}, WorldOptions{1, true, ""}) {}

    // The mesh must exist before a test adds its agents, or they would start off the mesh. A
    // failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        test::TestGeometry geometry;
        geometry.Ground(-15, -15, 15, 15).Box(0, 0, 10, 1, 3);
        std::string error;
        ASSERT_TRUE(Navigation().BuildFromTriangles(geometry.vertices, geometry.indices, error)) << error;
    }

    NavigationSystem& Navigation() { return m_world.System<NavigationSystem>(); }
    // The position is set before the component is added, because the agent looks for its place on
    // the mesh as it is added. The other order would place it at the object's initial position.
    NavMeshAgent& Walker(const Vector3& position) {
        GameObject& object = m_world.CreateObject("Walker");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }
    // Steps whole frames, so 0.5 s is about 30 of them; rounding in the summed float can shift the
    // count by one.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            m_world.RunFrame(kFrame);
    }

    // Declared before the world, so it is constructed first and destroyed last, and spans the
    // world's whole life.
    test::LogCapture m_log;
    World m_world;
};

TEST_F(NavMeshAgentTest, WalksItsObjectAroundTheWallFacingItsMotionAndStopsShort) {
    NavMeshAgent& agent = Walker({0, 0, -6});
    agent.SetStoppingDistance(1.5f);
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    Transform& transform = agent.GetTransform();
    float worstHeading = 0.0f;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        m_world.RunFrame(kFrame);
        const Vector3 p = transform.Position();
        // The limits are the wall's half sizes, 5 and 0.5, plus 0.2 m. Checking each frame catches
        // a shortcut through the wall that the final position would not show.
        ASSERT_FALSE(std::fabs(p.x) < 5.2f && std::fabs(p.z) < 0.7f)
            << "walked into the wall at frame " << frame;
        const Vector3 v = agent.Velocity();
        // The first second and slow motion are left out, since the object is still turning at the
        // start and the direction of a small velocity means little. Height is dropped so that only
        // the heading counts.
        if (frame > 60 && Vector3{v.x, 0, v.z}.Magnitude() > 2.0f) {
            worstHeading = std::max(worstHeading, Vector3::Angle(transform.Forward(), Vector3{v.x, 0, v.z}));
        }
    }
    const float distance = test::TestGeometry::FlatDistance(transform.Position(), {0, 0, 6});
    // With a stopping distance of 1.5 the object may rest between 1.2 and 1.65 m from the goal.
    EXPECT_LE(distance, 1.5f + 0.15f);
    EXPECT_GE(distance, 1.5f - 0.3f);
    EXPECT_LE(agent.RemainingDistance(), agent.StoppingDistance() + 0.15f);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.05f);
    EXPECT_LT(worstHeading, 25.0f) << "the object must turn toward where it walks";
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysAndComesBackOnTheMeshWhereItsObjectIs) {
    NavMeshAgent& agent = Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    Run(1.0f);
    agent.SetEnabled(false);
    const Vector3 stoppedAt = agent.GetTransform().Position();
    // Shows that the agent was really walking, so that standing still afterwards means something.
    EXPECT_GT(test::TestGeometry::FlatDistance(stoppedAt, {-8, 0, -8}), 1.0f);
    Run(2.0f);
    // Compared exactly: a disabled agent must not write to the transform at all.
    EXPECT_EQ(agent.GetTransform().Position(), stoppedAt);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.Velocity(), Vector3::Zero());
    EXPECT_FALSE(agent.SetDestination({8, 0, 8}));

    agent.GetTransform().SetPosition({-8, 0.05f, 8});  // moved by something else meanwhile
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath()) << "the old path is dropped";
    // Half a second without a new destination: had the old path survived, the object would leave
    // this spot.
    Run(0.5f);
    EXPECT_LT(test::TestGeometry::FlatDistance(agent.GetTransform().Position(), {-8, 0, 8}), 0.01f);
    ASSERT_TRUE(agent.SetDestination({-4, 0, 8}));
    Run(3.0f);
    EXPECT_LT(test::TestGeometry::FlatDistance(agent.GetTransform().Position(), {-4, 0, 8}), 0.3f);
}

TEST_F(NavMeshAgentTest, PausedTimeHoldsAgentsStill) {
    NavMeshAgent& agent = Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    Run(0.5f);
    const Vector3 before = agent.GetTransform().Position();
    // Frames still run at scale zero, but no game time passes in them, so the position must stay
    // exactly equal.
    m_world.SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(agent.GetTransform().Position(), before);
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionTheObjectMovesItselfAndTheAgentFollows) {
    NavMeshAgent& agent = Walker({-8, 0, -8});
    agent.SetUpdatePosition(false);
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    Transform& transform = agent.GetTransform();
    // 120 frames are 2 s. At half the desired velocity the object covers about 0.5 * Speed * 2,
    // and the 0.6 m tolerance leaves room for speeding up from rest.
    for (int frame = 0; frame < 120; ++frame) {
        m_world.RunFrame(kFrame);
        // A walker driven by its own body at half the agent's desired velocity.
        transform.SetPosition(transform.Position() + agent.DesiredVelocity() * 0.5f * kFrame);
    }
    const float walked = transform.Position().x + 8.0f;
    EXPECT_NEAR(walked, 0.5f * agent.Speed() * 2.0f, 0.6f) << "the object moves only by its owner";
    // Start and goal are 16 m apart. An agent that ran ahead at full speed would report much less
    // than 16 - walked.
    EXPECT_NEAR(agent.RemainingDistance(), 16.0f - walked, 0.3f)
        << "the agent goes on from where the object is";
}

TEST_F(NavMeshAgentTest, WarpAndPlacementOffTheMesh) {
    NavMeshAgent& agent = Walker({-8, 0, -8});
    // Warp moves the object at once; no frame runs before the check.
    ASSERT_TRUE(agent.Warp({7, 0.2f, 7}));
    EXPECT_LT(test::TestGeometry::FlatDistance(agent.GetTransform().Position(), {7, 0, 7}), 0.01f);
    EXPECT_FALSE(agent.Warp({50, 0, 50}));

    // Cleared so that the count covers the next agent alone. The warning comes while the component
    // is added, before any frame.
    m_log.Clear();
    NavMeshAgent& lost = Walker({60, 0, 60});
    EXPECT_FALSE(lost.IsOnNavMesh());
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "navigation: agent Walker at (60, 0, 60) is not near"), 1);
    Run(0.5f);
    EXPECT_EQ(lost.GetTransform().Position(), (Vector3{60, 0, 60}));
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheMeshArePlacedWhenItArrives) {
    // A world of its own, because the fixture's world already has a mesh.
    World world(ProjectSettings{}, WorldOptions{1, true, ""});
    GameObject& object = world.CreateObject("Early");
    object.GetTransform().SetPosition({2, 0, 2});
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    test::TestGeometry geometry;
    geometry.Ground(-5, -5, 5, 5);
    std::string error;
    ASSERT_TRUE(
        world.System<NavigationSystem>().BuildFromTriangles(geometry.vertices, geometry.indices, error));
    // No frame has run since the build, so the build itself must place waiting agents.
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentsKeepClearOfAnObstacleAndItsMoves) {
    GameObject& hero = m_world.CreateObject("Hero");
    hero.GetTransform().SetPosition({0, 0, -8});
    NavMeshObstacle& obstacle = hero.AddComponent<NavMeshObstacle>();
    NavMeshAgent& agent = Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    // Larger than any distance on the 30 m square, whose diagonal is about 42 m, so the first
    // frame replaces it.
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        m_world.RunFrame(kFrame);
        closest = std::min(closest, test::TestGeometry::FlatDistance(agent.GetTransform().Position(),
                                                                     hero.GetTransform().Position()));
    }
    EXPECT_TRUE(obstacle.IsOnNavMesh());
    // Two circles touch when their centres are the sum of their radii apart; 0.1 m of overlap is
    // tolerated.
    EXPECT_GE(closest, obstacle.Radius() + agent.Radius() - 0.1f);
    EXPECT_LT(test::TestGeometry::FlatDistance(agent.GetTransform().Position(), {8, 0, -8}), 0.3f);

    // The obstacle steps into the agent's way back.
    hero.GetTransform().SetPosition({0, 0, -8});
    ASSERT_TRUE(agent.SetDestination({-8, 0, -8}));
    closest = 100.0f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // Moves at 0.5 m/s before the frame runs, so the agent meets the new position in that same
        // frame. In 8 s the obstacle goes from x = 0 to 4, towards the returning agent.
        hero.GetTransform().SetPosition(hero.GetTransform().Position() + Vector3{0.5f * kFrame, 0, 0});
        m_world.RunFrame(kFrame);
        closest = std::min(closest, test::TestGeometry::FlatDistance(agent.GetTransform().Position(),
                                                                     hero.GetTransform().Position()));
    }
    EXPECT_GE(closest, obstacle.Radius() + agent.Radius() - 0.15f);
    EXPECT_LT(test::TestGeometry::FlatDistance(agent.GetTransform().Position(), {-8, 0, -8}), 0.3f);
}

}  // namespace
}  // namespace sky
