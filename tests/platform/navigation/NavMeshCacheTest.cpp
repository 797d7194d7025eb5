/*
 * Checks that a built mesh is stored on disk, read back byte for byte, and refused and rebuilt
 * when its file is damaged. A test first builds a good file, then changes its bytes, writes them
 * back and loads again, looking at the returned problem and the captured log lines. Simple damage
 * is caught by the header and checksum. For damage deeper in a tile the checksum is made to match
 * again, so that the checks on the tile's own content have to find it. The offset helpers follow
 * Detour's tile layout and must change along with it.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/navigation/Hash64.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/TestGeometry.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: the same test may run in another build tree at the same time.
        m_scratch.emplace("navcache");
        m_directory = m_scratch->Path() / "cache";
        m_geometry.Ground(-10, -10, 10, 10).Box(2, 2, 3, 3, 4);
        // Records are kept as level and message in one string, so a test can search for both at
        // once, as in "warning navigation: ...". The sink captures this fixture, so TearDown must
        // remove it before the fixture is gone.
        m_sink = Log::AddSink([this](const LogRecord& record) {
            m_lines.push_back(std::string(Log::LevelName(record.level)) + " " + std::string(record.message));
        });
    }
    void TearDown() override {
        Log::RemoveSink(m_sink);
        m_scratch.reset();
    }

    // Makes a new cache object for each call, so a mesh found the second time comes from the
    // folder and not from the object.
    std::unique_ptr<NavMesh> LoadOrBuild(bool& built) {
        std::string error;
        auto mesh = NavMeshCache(m_directory.string())
                        .LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error);
        EXPECT_TRUE(mesh) << error;
        return mesh;
    }
    // Depends on the current geometry and settings: after a test changes m_settings this names
    // another file.
    std::string CacheFile() const {
        return NavMeshCache(m_directory.string())
            .PathOf(NavMeshBuilder::CacheKey(m_geometry.vertices, m_geometry.indices, m_settings));
    }
    std::vector<char> ReadCacheBytes() const {
        std::ifstream in(CacheFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream closes at the end of the statement, so the bytes are flushed before the
    // next load opens the file.
    void WriteCacheBytes(const std::vector<char>& bytes) const {
        std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    uint64_t Key() const { return NavMeshBuilder::CacheKey(m_geometry.vertices, m_geometry.indices, m_settings); }
    // Loads the damaged cache: refused with `problem` naming the file, then rebuilt and stored anew.
    void ExpectRefusedAndRebuilt(const char* name, const char* expected) {
        // Earlier cases leave the same warning behind; without clearing, the last check could pass
        // on an old line.
        m_lines.clear();
        std::string problem;
        // Load is called directly first, because LoadOrBuild hides the problem by building a new
        // mesh. It leaves the file as it is, so the second call meets the same damage.
        EXPECT_FALSE(NavMeshCache(m_directory.string()).Load(Key(), problem)) << name;
        EXPECT_NE(problem.find(CacheFile()), std::string::npos) << name << ": " << problem;
        EXPECT_NE(problem.find(expected), std::string::npos) << name << ": " << problem;
        bool built = false;
        ASSERT_TRUE(LoadOrBuild(built)) << name;
        EXPECT_TRUE(built) << name;
        EXPECT_TRUE(Logged("warning navigation: ignoring corrupt mesh cache")) << name;
    }
    bool Logged(std::string_view text) const {
        for (const auto& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // Optional, so that the folder is made in SetUp and given up in TearDown rather than with the
    // fixture object.
    std::optional<test::ScratchFolder> m_scratch;
    std::filesystem::path m_directory;
    test::TestGeometry m_geometry;
    NavMeshSettings m_settings;
    std::vector<std::string> m_lines;
    int m_sink = 0;
};

// Joins the tiles in visiting order, so two meshes compare equal only if the order of their tiles
// matches too.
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
    // The radius is part of the cache key, so the stored file is not found under the new key.
    m_settings.agentRadius = 0.6f;
    ASSERT_TRUE(LoadOrBuild(built));
    EXPECT_TRUE(built);
}

TEST_F(NavMeshCacheTest, CorruptFileIsReportedAndRebuilt) {
    // The flipped byte 20 lies in the header, ahead of the checksum field at 52, and shows that
    // the sum covers the header as well as the tiles. Magic and version are damaged without
    // mending the sum, yet must be reported as themselves, so they have to be looked at before it.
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
    const std::vector<char> good = ReadCacheBytes();
    // Each case starts from the good bytes, so damage does not add up.
    for (const auto& c : cases) {
        std::vector<char> bytes = good;
        c.damage(bytes);
        WriteCacheBytes(bytes);
        ExpectRefusedAndRebuilt(c.name, c.problem);
        std::string problem;
        // Loads once more to show that the rebuild replaced the damaged file and did not just
        // return a mesh.
        EXPECT_TRUE(NavMeshCache(m_directory.string()).Load(Key(), problem))
            << c.name << ": rebuilt file " << problem;
    }
}

// The cache file: a 60-byte header whose last field is the checksum, then per tile a u32 size and the tile.
constexpr size_t kFileHeader = 60;
// The first tile starts at byte 64: the 60-byte header and the tile's own 4-byte size.
constexpr size_t kFirstTile = kFileHeader + 4;

// Makes the checksum match the damaged bytes again, as a hand edit that knows the format would.
void Reseal(std::vector<char>& bytes) {
    // The checksum sits in bytes 52 to 59. The hash takes bytes 0 to 51 and then everything from
    // 60 on, leaving out the field that holds the result.
    Hash64 hash;
    hash.Add(bytes.data(), kFileHeader - 8);
    hash.Add(bytes.data() + kFileHeader, bytes.size() - kFileHeader);
    const uint64_t sum = hash.Value();
    std::memcpy(bytes.data() + kFileHeader - 8, &sum, sizeof sum);
}

// Copied out rather than cast, since byte 64 of a char buffer need not be aligned for the struct.
dtMeshHeader TileHeader(const std::vector<char>& bytes) {
    dtMeshHeader header;
    std::memcpy(&header, bytes.data() + kFirstTile, sizeof header);
    return header;
}

// Rounds up to a multiple of 4: 61 becomes 64, and 64 stays 64. Detour pads each section of a tile
// this way.
constexpr size_t Align4(size_t bytes) {
    return (bytes + 3) & ~size_t(3);
}

// Where the first tile's polygons, detail meshes and bounding-volume nodes start in the file.
size_t PolygonsAt(const dtMeshHeader& h) {
    // A vertex is three floats, so 10 vertices take 120 bytes after the tile header.
    return kFirstTile + Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * h.vertCount);
}
// The links lie between polygons and detail meshes, and their room counts by maxLinkCount even
// where links are unused.
size_t DetailAt(const dtMeshHeader& h) {
    return PolygonsAt(h) + Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
}
size_t DetailTrianglesAt(const dtMeshHeader& h) {
    return DetailAt(h) + Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
           Align4(sizeof(float) * 3 * h.detailVertCount);
}
// A detail triangle takes 4 bytes: three corner indices and one byte of edge flags.
size_t TreeAt(const dtMeshHeader& h) {
    return DetailTrianglesAt(h) + Align4(4 * h.detailTriCount);
}

// The type of value decides how many bytes are overwritten. Callers name it for 8-bit and 16-bit
// fields, because a plain int would also change the fields that follow. The caller must keep the
// write inside the buffer.
template <typename T>
void Put(std::vector<char>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST_F(NavMeshCacheTest, DamagedTilesWithAMatchingChecksumAreRefusedBeforeDetourReadsThem) {
    bool built = false;
    ASSERT_TRUE(LoadOrBuild(built));
    const std::vector<char> good = ReadCacheBytes();
    const dtMeshHeader h = TileHeader(good);
    // The cases below edit a first polygon and a first tree node, so the good tile must have them.
    ASSERT_GT(h.polyCount, 1);
    ASSERT_GT(h.bvNodeCount, 0);
    const size_t header = kFirstTile;
    const size_t poly = PolygonsAt(h);
    // Some values rest on Detour's encoding. A neighbour is stored as polygon index plus one, with
    // 0 for none, so 1 in polygon 0 points to itself. A tree node's i is a polygon index when it
    // is not negative; a negative one says how many nodes to skip, so -(bvNodeCount + 9) leads
    // past the end.
    const struct {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
        const char* problem;
    } cases[] = {
        {"more vertices than the tile holds",
         [&](auto& b) { Put(b, header + offsetof(dtMeshHeader, vertCount), h.vertCount + 1000); },
         "its header describes"},
        {"a negative count", [&](auto& b) { Put(b, header + offsetof(dtMeshHeader, offMeshConCount), -1); },
         "negative count"},
        {"no links", [&](auto& b) { Put(b, header + offsetof(dtMeshHeader, maxLinkCount), 0); }, "no links"},
        {"off-mesh base past the polygons",
         [&](auto& b) { Put(b, header + offsetof(dtMeshHeader, offMeshBase), h.polyCount + 5); }, "off-mesh"},
        {"a corner past the vertices",
         [&](auto& b) { Put<unsigned short>(b, poly + offsetof(dtPoly, verts), 0xfff0); }, "uses vertex"},
        {"a neighbour past the polygons",
         [&](auto& b) { Put<unsigned short>(b, poly + offsetof(dtPoly, neis), h.polyCount + 7); },
         "outside the tile"},
        {"a neighbour that does not share the edge back",
         [&](auto& b) { Put<unsigned short>(b, poly + offsetof(dtPoly, neis), 1); },  // polygon 0 itself
         "does not share back"},
        {"a vertex that is not a number",
         [&](auto& b) { Put(b, header + sizeof(dtMeshHeader) + 4, std::numeric_limits<float>::quiet_NaN()); },
         "is not a point within"},
        {"a vertex far beyond any level", [&](auto& b) { Put(b, header + sizeof(dtMeshHeader) + 4, 3e37f); },
         "is not a point within"},
        {"a polygon without detail triangles",
         [&](auto& b) { Put<unsigned char>(b, DetailAt(h) + offsetof(dtPolyDetail, triCount), 0); },
         "has no triangles"},
        {"a polygon whose detail triangles mark no edge of its outline",
         [&](auto& b) {
             // Clears the flag byte of each triangle of the first polygon. With triBase 0 these
             // are bytes 3, 7, 11 and so on of the triangle section. The count and base are read
             // from the damaged copy, which still equals the good file here.
             dtPolyDetail detail;
             std::memcpy(&detail, b.data() + DetailAt(h), sizeof detail);
             for (unsigned t = 0; t < detail.triCount; ++t)
                 Put<unsigned char>(b, DetailTrianglesAt(h) + (detail.triBase + t) * 4 + 3, 0);
         },
         "has no boundary edge"},
        {"a detail triangle past the detail arrays",
         [&](auto& b) { Put<uint32_t>(b, DetailAt(h) + offsetof(dtPolyDetail, triBase), h.detailTriCount); },
         "runs past the detail arrays"},
        {"a tree leaf past the polygons",
         [&](auto& b) { Put(b, TreeAt(h) + offsetof(dtBVNode, i), h.polyCount + 3); },
         "bounding-volume node"},
        {"a tree skip past the end",
         [&](auto& b) { Put(b, TreeAt(h) + offsetof(dtBVNode, i), -(h.bvNodeCount + 9)); },
         "bounding-volume node"},
        {"more tiles than the grid", [&](auto& b) { Put<uint32_t>(b, 4 + 4 + 8 + 16 + 4 + 4, 1u << 30); },
         "tiles in a grid of"},
        // A query would visit millions of tiles a millimetre wide (found by fuzzing: it never finished).
        {"tiles a millimetre wide", [&](auto& b) { Put(b, 4 + 4 + 8 + 12, 0.001f); }, "a tile size of"},
        {"an origin far beyond any level", [&](auto& b) { Put(b, 4 + 4 + 8, 3e37f); }, "an origin within"},
    };
    for (const auto& c : cases) {
        std::vector<char> bytes = good;
        c.damage(bytes);
        // Without this the checksum would refuse every case, and the tile checks would not be
        // reached.
        Reseal(bytes);
        WriteCacheBytes(bytes);
        ExpectRefusedAndRebuilt(c.name, c.problem);
    }
}

TEST_F(NavMeshCacheTest, ACacheFileThatIsNoFileIsRefusedWithoutWaiting) {
    bool built = false;
    ASSERT_TRUE(LoadOrBuild(built));
    // mkfifo fails on a path that exists, so the cache file has to go first.
    std::filesystem::remove(CacheFile());
    ASSERT_EQ(0, mkfifo(CacheFile().c_str(), 0600));  // opening it for reading would wait for a writer
    ExpectRefusedAndRebuilt("FIFO", "is a FIFO, expected a regular file");
    // The name must be free again before a folder can take it, whatever the rebuild left there.
    std::filesystem::remove(CacheFile());
    std::filesystem::create_directory(CacheFile());
    ExpectRefusedAndRebuilt("folder", "is a folder, expected a regular file");
    EXPECT_TRUE(Logged("warning navigation: could not move"));  // the folder stays; the mesh is still used
}

TEST(NavMeshGridTest, TileAndPolygonCountsUpToTheLargestIntegerAreWeighedWithoutOverflow) {
    // A cache file names these counts; the largest once shifted an int past its width (found by fuzzing).
    struct Case {
        int tiles;
        int polygons;
        bool fits;
    } cases[] = {{1, 1, true},
                 {1 << 11, 1 << 11, true},
                 {(1 << 11) + 1, 1 << 11, false},
                 {std::numeric_limits<int>::max(), 1, false},
                 {1, std::numeric_limits<int>::max(), false},
                 {(1 << 30) + 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tiles << " tiles, " << c.polygons << " polygons");
        NavMeshLayout layout;
        layout.maxTiles = c.tiles;
        layout.maxPolysPerTile = c.polygons;
        std::string error;
        const auto mesh = NavMesh::Create(layout, error);
        EXPECT_EQ(c.fits, mesh != nullptr) << error;
        // Create must fail for this reason and not for some other fault in the otherwise default
        // layout.
        if (!c.fits) {
            EXPECT_NE(std::string::npos, error.find("do not fit 32-bit polygon ids")) << error;
        }
    }
}

TEST_F(NavMeshCacheTest, NoDirectoryMeansNoCaching) {
    std::string error;
    bool built = false;
    const NavMeshCache none("");
    ASSERT_TRUE(none.LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error)) << error;
    // The same input again: a stored mesh would set built to false, so true after this second call
    // shows that nothing was kept.
    ASSERT_TRUE(none.LoadOrBuild(m_geometry.vertices, m_geometry.indices, m_settings, built, error)) << error;
    EXPECT_TRUE(built);
}

}  // namespace
}  // namespace sky
