#include "platform/navigation/NavMeshCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/TestGeometry.h"

namespace sky {
namespace {

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_directory =
            std::filesystem::temp_directory_path() /
            ("navcache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_directory);
        m_geometry.Ground(-10, -10, 10, 10).Box(2, 2, 3, 3, 4);
        m_sink = Log::AddSink([this](const LogRecord& record) {
            m_lines.push_back(std::string(Log::LevelName(record.level)) + " " + std::string(record.message));
        });
    }
    void TearDown() override {
        Log::RemoveSink(m_sink);
        std::filesystem::remove_all(m_directory);
    }

    std::unique_ptr<NavMesh> LoadOrBuild(bool& built) {
        std::string error;
        auto mesh = NavMeshCache(m_directory.string())
                        .LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
    std::string CacheFile() const {
        return NavMeshCache(m_directory.string())
            .PathOf(NavMeshBuilder::CacheKey(m_geometry.vertices, m_geometry.indices, m_settings));
    }
    bool Logged(std::string_view text) const {
        for (const auto& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path m_directory;
    test::TestGeometry m_geometry;
    NavMeshSettings m_settings;
    std::vector<std::string> m_lines;
    int m_sink = 0;
};

std::vector<unsigned char> TileBytes(const NavMesh& mesh) {
    std::vector<unsigned char> bytes;
    mesh.ForEachTileData(
        [&](std::span<const unsigned char> tile) { bytes.insert(bytes.end(), tile.begin(), tile.end()); });
    return bytes;
}

TEST_F(NavMeshCacheTest, SecondLoadReadsTheCacheInsteadOfBuilding) {
    bool built = false;
    auto first = LoadOrBuild(built);
    ASSERT_TRUE(first);
    EXPECT_TRUE(built);
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));
    EXPECT_TRUE(Logged("info navigation: built mesh"));

    auto second = LoadOrBuild(built);
    ASSERT_TRUE(second);
    EXPECT_FALSE(built);
    EXPECT_TRUE(Logged("info navigation: loaded cached mesh"));
    EXPECT_EQ(second->TileCount(), first->TileCount());
    EXPECT_EQ(TileBytes(*second), TileBytes(*first));
}

TEST_F(NavMeshCacheTest, OtherSettingsDoNotReuseTheCachedMesh) {
    bool built = false;
    ASSERT_TRUE(LoadOrBuild(built));
    m_settings.agentRadius = 0.6f;
    ASSERT_TRUE(LoadOrBuild(built));
    EXPECT_TRUE(built);
}

TEST_F(NavMeshCacheTest, CorruptFileIsReportedAndRebuilt) {
    const struct {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
        const char* problem;
    } cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() - 7); }, "expected"},
        {"too short for a header", [](std::vector<char>& b) { b.resize(10); }, "header"},
        {"flipped payload byte", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x5a; }, "checksum"},
        {"flipped layout byte", [](std::vector<char>& b) { b[20] ^= 0x01; }, "checksum"},
        {"wrong magic", [](std::vector<char>& b) { b[0] = 'X'; }, "magic"},
        {"other version", [](std::vector<char>& b) { b[4] = 99; }, "version 99"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, "header"},
    };
    bool built = false;
    ASSERT_TRUE(LoadOrBuild(built));
    std::vector<char> good;
    {
        std::ifstream in(CacheFile(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& c : cases) {
        std::vector<char> bytes = good;
        c.damage(bytes);
        std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        m_lines.clear();

        std::string problem;
        const uint64_t key = NavMeshBuilder::CacheKey(m_geometry.vertices, m_geometry.indices, m_settings);
        EXPECT_FALSE(NavMeshCache(m_directory.string()).Load(key, problem)) << c.name;
        EXPECT_NE(problem.find(CacheFile()), std::string::npos) << c.name << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;

        auto mesh = LoadOrBuild(built);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_TRUE(built) << c.name;
        EXPECT_TRUE(Logged("warning navigation: ignoring corrupt mesh cache")) << c.name;
        EXPECT_TRUE(NavMeshCache(m_directory.string()).Load(key, problem))
            << c.name << ": rebuilt file " << problem;
    }
}

TEST_F(NavMeshCacheTest, NoDirectoryMeansNoCaching) {
    std::string error;
    bool built = false;
    const NavMeshCache none("");
    ASSERT_TRUE(none.LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error)) << error;
    ASSERT_TRUE(none.LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error)) << error;
    EXPECT_TRUE(built);
}

}  // namespace
}  // namespace sky
