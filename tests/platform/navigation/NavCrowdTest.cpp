/*
 * Walks agents over a small navigation mesh and checks where they end up. The fixture builds
 * ground with one wall, turns it into a mesh and sets up a crowd on it; tests then add agents,
 * give them destinations and call Update once per simulated frame. Add gives back an id, or -1
 * when it refuses, and that id is used in all later calls. Most bounds are loose because steering
 * is approximate, but refusal and slot reuse are checked exactly.
 */
#include "platform/navigation/NavCrowd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/TestGeometry.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 30 m square with a wall across the middle (x −5..5, z −0.5..0.5): the straight way from z −6 to z 6 is
// shut.
class NavCrowdTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a missing mesh or an
    // unready crowd. The crowd has room for 8 agents, a number the capacity test depends on.
    void SetUp() override {
        m_geometry.Ground(-15, -15, 15, 15).Box(0, 0, 10, 1, 3);
        std::string error;
        m_mesh = NavMeshBuilder::Build(m_geometry.vertices, m_geometry.indices, m_settings, error);
        ASSERT_TRUE(m_mesh) << error;
        ASSERT_TRUE(m_crowd.Init(*m_mesh, 8, 2.0f, error)) << error;
    }

    // Looks at the agent's centre and ignores height. The centre may come as near as half a radius
    // to the wall, which leaves room for cutting a corner slightly.
    bool InsideWall(const Vector3& p, float radius) const {
        return std::fabs(p.x) < 5.0f + radius * 0.5f && std::fabs(p.z) < 0.5f + radius * 0.5f;
    }

    test::TestGeometry m_geometry;
    NavMeshSettings m_settings;
    std::unique_ptr<NavMesh> m_mesh;
    // Declared after the mesh it was set up on, so it is destroyed before it.
    NavCrowd m_crowd;
};

TEST_F(NavCrowdTest, AgentWalksAroundTheWallAndStopsAtTheStoppingDistance) {
    for (const float stopping : {0.0f, 1.5f}) {
        CrowdAgentParams params;
        params.stoppingDistance = stopping;
        const int id = m_crowd.Add({0, 0, -6}, params);
        ASSERT_GE(id, 0);
        const Vector3 target{0, 0, 6};
        ASSERT_TRUE(m_crowd.SetDestination(id, target));
        // Twenty simulated seconds, with the wall checked in every frame: a final position alone
        // would not show a walk through it.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            m_crowd.Update(kFrame);
            ASSERT_FALSE(InsideWall(m_crowd.Position(id), params.radius)) << "frame " << frame;
        }
        const float distance = test::TestGeometry::FlatDistance(m_crowd.Position(id), target);
        // For a stopping distance of 1.5 the agent must end between 1.2 and 1.65 m from the
        // target. For 0 the lower bound is negative and has no effect.
        EXPECT_LE(distance, stopping + 0.15f) << "stopping " << stopping;
        EXPECT_GE(distance, stopping - 0.3f)
            << "stopping " << stopping << ": walked on past its stopping distance";
        EXPECT_LT(m_crowd.Velocity(id).Magnitude(), 0.05f);
        EXPECT_NEAR(m_crowd.RemainingDistance(id), distance, 0.2f);
        // Clears the spot for the second round, or the first agent would still stand at the
        // target.
        m_crowd.Remove(id);
    }
}

// Three fighters closing on one man: each must end up within its stopping distance of him (where the game
// counts it in reach), none short of it held off by the others, and none on top of another.
TEST_F(NavCrowdTest, AgentsClosingOnOnePointAllArriveWithinTheStoppingDistanceAndKeepApart) {
    const Vector3 target{0, 0, 8};
    const Vector3 starts[] = {{-6, 0, 12}, {6, 0, 12}, {0, 0, 14}};
    CrowdAgentParams params;
    params.radius = 0.45f;
    params.stoppingDistance = 1.25f;
    int ids[3];
    for (int i = 0; i < 3; ++i) {
        ids[i] = m_crowd.Add(starts[i], params);
        ASSERT_GE(ids[i], 0);
    }
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // The destination is given again in every frame, as when chasing someone, and that must
        // not keep the agents from arriving.
        for (const int id : ids)
            m_crowd.SetDestination(id, target);
        m_crowd.Update(kFrame);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(test::TestGeometry::FlatDistance(m_crowd.Position(ids[i]), target), params.stoppingDistance)
            << "agent " << i;
        for (int j = i + 1; j < 3; ++j) {
            // Two radii make 0.9 m, so this allows an overlap of up to 0.3 m. Starting j at i + 1
            // tests each pair once.
            EXPECT_GT(test::TestGeometry::FlatDistance(m_crowd.Position(ids[i]), m_crowd.Position(ids[j])), 0.6f)
                << "agents " << i << " and " << j;
        }
    }
}

TEST_F(NavCrowdTest, DesiredVelocityPointsAlongThePathNotThroughTheWall) {
    CrowdAgentParams params;
    const int id = m_crowd.Add({1, 0, -3}, params);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(m_crowd.SetDestination(id, {1, 0, 3}));
    EXPECT_GT(m_crowd.RemainingDistance(id), 5.9f)
        << "before the first update the straight line is all we know";
    // Gives the crowd a few frames to find the path and steer by it.
    for (int frame = 0; frame < 10; ++frame)
        m_crowd.Update(kFrame);

    EXPECT_TRUE(m_crowd.HasPath(id));
    EXPECT_FALSE(m_crowd.PathPending(id));
    const Vector3 desired = m_crowd.DesiredVelocity(id);
    EXPECT_NEAR(desired.Magnitude(), params.speed, 0.3f);
    // The path goes round the nearer (+x) end of the wall, a corner at about (5.4, 0, -0.9).
    const Vector3 toCorner = Vector3{5.0f + params.radius, 0, -0.5f - params.radius} - m_crowd.Position(id);
    // From the start the corner lies 4.4 m along x and 2.1 m along z, over 60 degrees off the
    // straight line to the target, so 12 degrees clearly tells the two apart.
    EXPECT_LT(Vector3::Angle(desired, toCorner), 12.0f) << desired.x << " " << desired.z;
    // Round the wall and back: much longer than the 6 m straight line.
    EXPECT_GT(m_crowd.RemainingDistance(id), 10.0f);
}

TEST_F(NavCrowdTest, ObstacleIsWalkedAroundAndFollowsItsOwner) {
    CrowdAgentParams obstacleParams;
    obstacleParams.radius = 1.0f;
    // An agent that does not steer stays where Follow puts it, while the others walk around it.
    obstacleParams.steers = false;
    const int obstacle = m_crowd.Add({0, 0, -8}, obstacleParams);
    CrowdAgentParams params;
    const int walker = m_crowd.Add({-8, 0, -8}, params);
    ASSERT_GE(obstacle, 0);
    ASSERT_GE(walker, 0);
    ASSERT_TRUE(m_crowd.SetDestination(walker, {8, 0, -8}));
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        m_crowd.Follow(obstacle, {0, 0, -8}, Vector3::Zero());
        m_crowd.Update(kFrame);
        // Keeps the smallest gap over the whole walk. The straight line runs through the
        // obstacle's centre, so the walker has to turn aside.
        closest = std::min(closest, Vector3::Distance(m_crowd.Position(walker), m_crowd.Position(obstacle)));
    }
    EXPECT_GE(closest, obstacleParams.radius + params.radius - 0.1f);
    EXPECT_LT(test::TestGeometry::FlatDistance(m_crowd.Position(walker), {8, 0, -8}), 0.3f);

    m_crowd.Follow(obstacle, {3, 0, -10}, {1, 0, 0});
    // The move is about 3.6 m and is read back with no Update in between.
    EXPECT_LT(test::TestGeometry::FlatDistance(m_crowd.Position(obstacle), {3, 0, -10}), 0.05f)
        << "a jump re-places it";
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndDropsThePath) {
    const int id = m_crowd.Add({-8, 0, -8}, CrowdAgentParams{});
    ASSERT_TRUE(m_crowd.SetDestination(id, {8, 0, 8}));
    m_crowd.Update(kFrame);
    ASSERT_TRUE(m_crowd.Warp(id, {6, 0.3f, 6}));
    const Vector3 warped = m_crowd.Position(id);
    EXPECT_LT(test::TestGeometry::FlatDistance(warped, {6, 0, 6}), 0.01f);
    // The warp asked for a height of 0.3, but the agent is set down on the mesh, whose height is
    // exact to about a cell.
    EXPECT_NEAR(warped.y, 0.0f, m_settings.cellHeight * 1.5f);
    EXPECT_FALSE(m_crowd.HasPath(id));
    EXPECT_EQ(m_crowd.RemainingDistance(id), 0.0f);
    for (int frame = 0; frame < 30; ++frame)
        m_crowd.Update(kFrame);
    EXPECT_LT(Vector3::Distance(m_crowd.Position(id), warped), 0.01f) << "no path, no walking";
    EXPECT_FALSE(m_crowd.Warp(id, {100, 0, 100})) << "nowhere near the mesh";
}

TEST_F(NavCrowdTest, AgentsOffTheMeshOrBeyondCapacityAreRefused) {
    EXPECT_EQ(m_crowd.Add({0, 50, 0}, CrowdAgentParams{}), -1);
    std::vector<int> ids;
    // Fills all 8 places, two metres apart, so the next Add fails for lack of room and not because
    // of its position.
    for (int i = 0; i < 8; ++i)
        ids.push_back(m_crowd.Add({-10.0f + 2.0f * static_cast<float>(i), 0, 8}, CrowdAgentParams{}));
    for (const int id : ids)
        EXPECT_GE(id, 0);
    EXPECT_EQ(m_crowd.Add({0, 0, 10}, CrowdAgentParams{}), -1);
    m_crowd.Remove(ids[3]);
    // Ids are slot numbers: one kept after Remove may later mean another agent.
    EXPECT_EQ(m_crowd.Add({0, 0, 10}, CrowdAgentParams{}), ids[3]) << "a freed slot is reused";
}

}  // namespace
}  // namespace sky
