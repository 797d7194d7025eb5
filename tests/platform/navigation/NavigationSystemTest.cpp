/*
 * Checks how the navigation system builds, caches and configures its mesh. The fixture keeps one
 * triangle scene and one data directory, and each call of LoadInNewWorld builds from them in a
 * world that is gone on return, so what a later load knows has to come from the files under
 * navcache. The build count tells the outcomes apart: 1 for a fresh build, 0 for a mesh taken from
 * the cache. Other tests make worlds of their own to check settings and rejected geometry.
 */
#include "platform/navigation/NavigationSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/navigation/TestGeometry.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace sky {
namespace {

class NavigationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dataDir = std::filesystem::temp_directory_path() / "navigation-system-test";
        // The directory name is fixed, so files left by an aborted run would turn the expected
        // first build into a cache hit.
        std::filesystem::remove_all(m_dataDir);
        m_geometry.Ground(-10, -10, 10, 10).Box(0, 0, 2, 2, 3);
    }
    void TearDown() override { std::filesystem::remove_all(m_dataDir); }

    // One scene load in a fresh world sharing the data directory; returns that world's build count.
    int LoadInNewWorld() {
        World world(ProjectSettings{}, WorldOptions{1, true, m_dataDir.string()});
        auto& navigation = world.System<NavigationSystem>();
        std::string error;
        EXPECT_TRUE(navigation.BuildFromTriangles(m_geometry.vertices, m_geometry.indices, error)) << error;
        EXPECT_TRUE(navigation.HasMesh());
        return navigation.MeshBuildCount();
    }

    std::filesystem::path m_dataDir;
    test::TestGeometry m_geometry;
    test::LogCapture m_log;
};

TEST_F(NavigationSystemTest, SecondLoadOfTheSameSceneUsesTheCache) {
    EXPECT_EQ(LoadInNewWorld(), 1);
    // The empty braces make the end iterator, so this counts directory entries: one load leaves
    // one cache file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dataDir / "navcache"), {}), 1);
    EXPECT_EQ(LoadInNewWorld(), 0);
    EXPECT_EQ(m_log.Count(LogLevel::Info, "navigation: loaded cached mesh"), 1);
}

TEST_F(NavigationSystemTest, CorruptCacheIsRebuiltWithAWarning) {
    EXPECT_EQ(LoadInNewWorld(), 1);
    const auto file = std::filesystem::directory_iterator(m_dataDir / "navcache")->path();
    // Truncating keeps the file name, so the next load still finds the entry and has to judge its
    // contents.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh";
    EXPECT_EQ(LoadInNewWorld(), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "navigation: ignoring corrupt mesh cache"), 1);
    EXPECT_EQ(LoadInNewWorld(), 0) << "the rebuilt mesh was stored again";
}

TEST_F(NavigationSystemTest, SettingsSectionIsReadAndABadOneIsReported) {
    ProjectSettings settings;
    std::string error;
    ASSERT_TRUE(
        settings.Parse({{"navigation", {{"agentRadius", 0.6}, {"maxAgents", 16}}}}, "project.json", error))
        << error;
    World world(settings, WorldOptions{1, true, ""});
    EXPECT_FLOAT_EQ(world.System<NavigationSystem>().Settings().agentRadius, 0.6f);
    EXPECT_EQ(world.System<NavigationSystem>().Settings().maxAgents, 16);

    ProjectSettings bad;
    ASSERT_TRUE(bad.Parse({{"navigation", {{"cellSize", "fine"}}}}, "project.json", error)) << error;
    World badWorld(bad, WorldOptions{1, true, ""});
    // Parse accepts the wrongly typed value; the error is logged by the time the world's settings
    // have been read, and cellSize keeps its default.
    EXPECT_FLOAT_EQ(badWorld.System<NavigationSystem>().Settings().cellSize, NavMeshSettings{}.cellSize);
    EXPECT_EQ(m_log.Count(LogLevel::Error, "/navigation/cellSize: expected a number"), 1);
}

TEST_F(NavigationSystemTest, BadGeometryKeepsTheWorldWithoutAMesh) {
    World world(ProjectSettings{}, WorldOptions{1, true, ""});
    std::string error;
    // Two indices cannot form a triangle. The frame run at the end shows that the world carries on
    // after the failed build.
    EXPECT_FALSE(world.System<NavigationSystem>().BuildFromTriangles(m_geometry.vertices, {0, 1}, error));
    EXPECT_FALSE(world.System<NavigationSystem>().HasMesh());
    EXPECT_NE(error.find("navigation: mesh input"), std::string::npos) << error;
    world.RunFrame(1.0f / 60.0f);
}

}  // namespace
}  // namespace sky
