/*
 * Feeds small hand-made triangle sets to the mesh builder and checks what comes out. Meshes are
 * judged by polygon and tile counts and by nearest-point queries through a crowd set up on them.
 * Bad input must give no mesh and an error that names the faulty element. The last test checks
 * which inputs change the key under which a mesh is cached.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/TestGeometry.h"

namespace sky {
namespace {

// Returns null after a failed build, because ASSERT cannot be used in a function that returns a
// value. Callers must therefore assert the result before using it.
std::unique_ptr<NavMesh> BuildOrFail(const test::TestGeometry& geometry,
                                     const NavMeshSettings& settings = {}) {
    std::string error;
    auto mesh = NavMeshBuilder::Build(geometry.vertices, geometry.indices, settings, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

TEST(NavMeshBuilderTest, GroundIsWalkableAndABuildingIsCutOutWithAgentClearance) {
    test::TestGeometry geometry;
    geometry.Ground(-10, -10, 10, 10).Box(0, 0, 4, 4, 6);
    const NavMeshSettings settings;
    auto mesh = BuildOrFail(geometry, settings);
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->PolygonCount(), 0);

    NavCrowd crowd;
    std::string error;
    ASSERT_TRUE(crowd.Init(*mesh, 4, 2.0f, error)) << error;
    Vector3 open;
    ASSERT_TRUE(crowd.NearestPoint({6, 0, 6}, open));
    // The builder works in height steps of cellHeight, so the surface may lie slightly off the
    // true ground.
    EXPECT_NEAR(Vector3::Distance(open, {6, 0, 6}), 0.0f, settings.cellHeight * 1.5f);
    // Just outside the wall (z = 2), inside the clearance an agent needs: pushed out to the radius.
    Vector3 beside;
    ASSERT_TRUE(crowd.NearestPoint({0, 0, 2.3f}, beside));
    // The query point is only 0.3 m from the wall. The answer must lie at least agentRadius from
    // it, less one cell for rounding to the grid.
    EXPECT_GE(beside.z, 2.0f + settings.agentRadius - settings.cellSize)
        << "the mesh must keep clear of the wall";
}

TEST(NavMeshBuilderTest, WindingDoesNotDecideWalkability) {
    // The same ground is built with both triangle orders; a builder that trusted the face normal
    // would drop one of them.
    for (const bool reversed : {false, true}) {
        test::TestGeometry geometry;
        geometry.Ground(-5, -5, 5, 5, 0.0f, reversed);
        auto mesh = BuildOrFail(geometry);
        ASSERT_TRUE(mesh);
        EXPECT_GT(mesh->PolygonCount(), 0) << "reversed: " << reversed;
    }
}

TEST(NavMeshBuilderTest, SteepFacesAreNotWalkable) {
    test::TestGeometry ramp;  // rises 10 m over 5 m: 63 degrees
    ramp.vertices = {{0, 0, 0}, {5, 0, 0}, {5, 10, 5}, {0, 10, 5}};
    ramp.indices = {0, 1, 2, 0, 2, 3};
    std::string error;
    auto mesh = NavMeshBuilder::Build(ramp.vertices, ramp.indices, NavMeshSettings{}, error);
    ASSERT_TRUE(mesh) << error;
    // Geometry without walkable ground is no error: the build succeeds with an empty mesh.
    EXPECT_EQ(mesh->PolygonCount(), 0);
}

TEST(NavMeshBuilderTest, LargeGroundIsSplitIntoTiles) {
    test::TestGeometry geometry;
    geometry.Ground(0, 0, 100, 100);
    NavMeshSettings settings;
    // 100 / 32 is 3.125, which rounds up to 4 tiles per side, so 4 * 4 = 16.
    settings.tileSize = 32.0f;
    auto mesh = BuildOrFail(geometry, settings);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TileCount(), 16);
}

TEST(NavMeshBuilderTest, BadInputIsRejectedWithWhatWasWrong) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three vertices allow indices 0 to 2, so 3 is the first one too large. Each message must give
    // the position of the bad element as well as its value.
    const struct {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        const char* message;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, "expected a non-empty multiple of 3"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "expected a non-empty multiple of 3"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "index 2 is 3, expected 0..2"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}, "index 1 is -1"},
        {{{0, 0, 0}, {1, nan, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not finite"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NavMeshBuilder::Build(c.vertices, c.indices, NavMeshSettings{}, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("navigation: ", 0), 0u) << error;
    }
}

TEST(NavMeshBuilderTest, CacheKeyFollowsGeometryAndSettings) {
    test::TestGeometry geometry;
    geometry.Ground(-5, -5, 5, 5).Box(0, 0, 1, 1, 2);
    const NavMeshSettings settings;
    const uint64_t key = NavMeshBuilder::CacheKey(geometry.vertices, geometry.indices, settings);
    EXPECT_EQ(key, NavMeshBuilder::CacheKey(geometry.vertices, geometry.indices, settings));

    test::TestGeometry moved = geometry;
    // One centimetre on a single vertex must be enough, or an edited level would load a stale
    // mesh.
    moved.vertices.back().y += 0.01f;
    EXPECT_NE(key, NavMeshBuilder::CacheKey(moved.vertices, moved.indices, settings));
    NavMeshSettings wider;
    wider.agentRadius += 0.1f;
    EXPECT_NE(key, NavMeshBuilder::CacheKey(geometry.vertices, geometry.indices, wider));
    NavMeshSettings moreAgents;
    // maxAgents sizes the crowd only, so raising it must not force a rebuild.
    moreAgents.maxAgents *= 2;
    EXPECT_EQ(key, NavMeshBuilder::CacheKey(geometry.vertices, geometry.indices, moreAgents))
        << "crowd settings do not change the mesh";
}

}  // namespace
}  // namespace sky
