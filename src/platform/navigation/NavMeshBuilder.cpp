/*
 * Turns a list of triangles into a tiled Detour mesh. Build checks the input, prepares
 * per-triangle slope classes and bounding boxes, and lays a grid over the bounds; worker threads
 * then take tile numbers from a shared counter and run the Recast stages for each. Results land in
 * grid order, and the calling thread adds them to the NavMesh, giving up at the first tile error
 * it meets. The prepared geometry borrows the caller's vertices and indices, so both must stay
 * unchanged until Build returns. CacheKey hashes the same inputs without building anything.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/navigation/Hash64.h"

namespace sky {

namespace {

// Recast tuning that does not depend on the agent: region sizes in cells, edge limits, detail sampling.
constexpr int kMinRegionCells = 8 * 8;
// Regions below 400 cells are merged into a neighbour where Recast can; isolated ones below the
// 64-cell minimum are dropped.
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kMaxEdgeLength = 12.0f;  // metres
// Measured in cells, unlike the edge length above, so a finer cell size also makes contours follow
// the geometry more closely.
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;
// Extra cells beyond the agent radius, so that erosion and region building at a tile's edge still
// see the geometry on the other side.
constexpr int kBorderPaddingCells = 3;
constexpr int kMaxPolysPerTileBits = 15;
// Detour's default query filter only passes polygons that share a flag bit with it, so a polygon
// left at 0 would be ignored by path queries.
constexpr unsigned short kWalkFlag = 1;
// The machine is shared with the rest of the game's loading; a few threads already give most of the gain.
constexpr int kMaxBuildThreads = 4;
// Raises when the meaning of the cache key's inputs or of the built data changes.
constexpr uint32_t kBuildVersion = 1;

// Recast objects come from its own allocator and must go back through the matching rcFree
// function, not delete. Wrapping that in a deleter lets the early returns in TileBuild::Run
// release whatever was built so far.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

struct Bounds {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// The whole input, prepared once: flat vertices, per-triangle walkability and footprints.
struct PreparedGeometry {
    // The vertex and index pointers are borrowed from the caller's vectors; only the two
    // per-triangle lists are owned. Entry t of either list belongs to the three indices starting
    // at t * 3.
    const float* vertices = nullptr;
    int vertexCount = 0;
    const int* indices = nullptr;
    std::vector<unsigned char> areas;
    std::vector<Bounds> triangleBounds;
    Bounds bounds;
};

// The later stages index without checking, so every index and coordinate is checked here first.
// Passing also proves that there is at least one vertex, which Prepare relies on when it takes the
// address of the first.
bool ValidateInput(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                   std::string& error) {
    if (indices.empty() || indices.size() % 3 != 0) {
        error = Concat("navigation: mesh input: expected a non-empty multiple of 3 triangle indices, found ",
                       indices.size());
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            error = Concat("navigation: mesh input: index ", i, " is ", indices[i], ", expected 0..",
                           vertices.size() - 1);
            return false;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!vertices[i].IsFinite()) {
            error = Concat("navigation: mesh input: vertex ", i, " is not finite");
            return false;
        }
    }
    return true;
}

// Compares the upward part of the unit normal with the cosine of the steepest slope. With a 45
// degree limit the threshold is about 0.707: a face tilted 30 degrees gives 0.866 and is walkable,
// one tilted 60 degrees gives 0.5 and is not. The absolute value makes the winding irrelevant.
unsigned char AreaOf(const Vector3& a, const Vector3& b, const Vector3& c, float minUpCosine) {
    const Vector3 normal = Vector3::Cross(b - a, c - a);
    const float length = normal.Magnitude();
    // A sliver or collapsed triangle has no usable normal, and dividing by its length would give
    // garbage or NaN.
    if (length < Mathf::kEpsilon)
        return RC_NULL_AREA;
    return std::fabs(normal.y) / length >= minUpCosine ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

PreparedGeometry Prepare(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                         const NavMeshSettings& settings) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be three packed floats");
    PreparedGeometry geometry;
    // Recast wants a flat float array; the packing asserted above lets the vertex list serve as
    // one without a copy.
    geometry.vertices = &vertices[0].x;
    geometry.vertexCount = static_cast<int>(vertices.size());
    geometry.indices = indices.data();
    rcCalcBounds(geometry.vertices, geometry.vertexCount, geometry.bounds.min, geometry.bounds.max);
    const float minUpCosine = std::cos(settings.maxSlope * Mathf::kDeg2Rad);
    const size_t triangleCount = indices.size() / 3;
    geometry.areas.resize(triangleCount);
    geometry.triangleBounds.resize(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t) {
        const Vector3& a = vertices[static_cast<size_t>(indices[t * 3])];
        const Vector3& b = vertices[static_cast<size_t>(indices[t * 3 + 1])];
        const Vector3& c = vertices[static_cast<size_t>(indices[t * 3 + 2])];
        // Triangles that are too steep stay in the list with the null area, because they must
        // still be rasterised to block the space they occupy.
        geometry.areas[t] = AreaOf(a, b, c, minUpCosine);
        Bounds& box = geometry.triangleBounds[t];
        for (int axis = 0; axis < 3; ++axis) {
            box.min[axis] = std::min({a[axis], b[axis], c[axis]});
            box.max[axis] = std::max({a[axis], b[axis], c[axis]});
        }
    }
    return geometry;
}

// Converts metres to whole cells, rounding against the agent: height and radius go up, climb goes
// down. With 0.25 m cells both ways, a 1.8 m height becomes 8 cells, a 0.4 m climb 1 cell and a
// 0.4 m radius 2 cells. The border is then 2 + 3 = 5 cells, and a 32 m tile of 128 cells is
// rasterised 138 cells wide. The bounds are left for TileConfig to fill in per tile.
rcConfig BaseConfig(const NavMeshSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / settings.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / settings.cellSize);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kVertsPerPoly;
    config.tileSize = static_cast<int>(std::ceil(settings.tileSize / settings.cellSize));
    config.borderSize = config.walkableRadius + kBorderPaddingCells;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.width;
    config.detailSampleDist = settings.cellSize * kDetailSampleCells;
    config.detailSampleMaxError = settings.cellHeight * kDetailMaxErrorCells;
    return config;
}

// Builds one tile of the grid; the scratch lists are reused from tile to tile.
class TileBuild {
public:
    TileBuild(const PreparedGeometry& geometry, const NavMeshSettings& settings, const NavMeshLayout& layout)
        : m_geometry(geometry), m_settings(settings), m_layout(layout), m_base(BaseConfig(settings)) {}

    /// The tile's Detour data (empty when nothing is walkable there), or false with a message in `error`.
    bool Run(int tileX, int tileZ, std::vector<unsigned char>& data, std::string& error) {
        data.clear();
        m_tileX = tileX;
        m_tileZ = tileZ;
        rcConfig config = TileConfig();
        // A tile that no triangle reaches is a success with empty data, which Build later skips.
        if (!GatherTriangles(config))
            return true;
        HeightfieldPtr solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&m_context, *solid, config.width, config.height, config.bmin,
                                           config.bmax, config.cs, config.ch)) {
            return Fail("creating the height field", error);
        }
        if (!rcRasterizeTriangles(&m_context, m_geometry.vertices, m_geometry.vertexCount,
                                  m_tileIndices.data(), m_tileAreas.data(),
                                  static_cast<int>(m_tileAreas.size()), *solid, config.walkableClimb)) {
            return Fail("rasterising triangles", error);
        }
        // The order matters: this filter can turn spans walkable again, so run after the ledge
        // filter it would override that filter's result. The other two only take walkability away.
        rcFilterLowHangingWalkableObstacles(&m_context, config.walkableClimb, *solid);
        rcFilterLedgeSpans(&m_context, config.walkableHeight, config.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&m_context, config.walkableHeight, *solid);
        CompactPtr compact(rcAllocCompactHeightfield());
        if (!compact || !rcBuildCompactHeightfield(&m_context, config.walkableHeight, config.walkableClimb,
                                                   *solid, *compact)) {
            return Fail("compacting the height field", error);
        }
        // The compact field holds its own data, so the solid one can be freed before the stages
        // below allocate theirs.
        solid.reset();
        // Each step works on the result of the one before: erosion pulls the walkable area back by
        // the agent's radius, the distance field measures what is left, and the regions grow from
        // those distances. Passing the border size keeps the border cells out of the tile's own
        // regions.
        if (!rcErodeWalkableArea(&m_context, config.walkableRadius, *compact) ||
            !rcBuildDistanceField(&m_context, *compact) ||
            !rcBuildRegions(&m_context, *compact, config.borderSize, config.minRegionArea,
                            config.mergeRegionArea)) {
            return Fail("partitioning regions", error);
        }
        ContoursPtr contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&m_context, *compact, config.maxSimplificationError,
                                          config.maxEdgeLen, *contours)) {
            return Fail("tracing contours", error);
        }
        // Triangles were present but nothing walkable survived filtering and erosion, so the tile
        // is empty rather than failed.
        if (contours->nconts == 0)
            return true;
        PolyMeshPtr polys(rcAllocPolyMesh());
        if (!polys || !rcBuildPolyMesh(&m_context, *contours, config.maxVertsPerPoly, *polys)) {
            return Fail("building polygons", error);
        }
        DetailPtr detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&m_context, *polys, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detail)) {
            return Fail("building the height detail", error);
        }
        if (polys->npolys == 0)
            return true;
        // The layout reserves a fixed number of polygon numbers per tile, and Detour could not
        // address polygons beyond it. Smaller tiles hold fewer polygons each, hence the advice in
        // the message.
        if (polys->npolys > m_layout.maxPolysPerTile) {
            error =
                Concat("navigation: tile (", tileX, ", ", tileZ, ") has ", polys->npolys,
                       " polygons, expected at most ", m_layout.maxPolysPerTile, "; use a smaller tileSize");
            return false;
        }
        return CreateDetourData(config, *polys, *detail, data, error);
    }

private:
    // Widens the tile's square by the border on each side. With the origin at 0, 32 m tiles and a
    // border of 5 cells of 0.25 m, tile 1 runs from 32 - 1.25 = 30.75 to 65.25, which is the 138
    // cells BaseConfig asked for.
    rcConfig TileConfig() const {
        rcConfig config = m_base;
        const float border = static_cast<float>(config.borderSize) * config.cs;
        config.bmin[0] = m_layout.originX + static_cast<float>(m_tileX) * m_layout.tileSize - border;
        // Every tile starts at the same bottom height, so heights are rounded to the same steps on
        // both sides of a tile edge.
        config.bmin[1] = m_geometry.bounds.min[1];
        config.bmin[2] = m_layout.originZ + static_cast<float>(m_tileZ) * m_layout.tileSize - border;
        config.bmax[0] = config.bmin[0] + m_layout.tileSize + 2.0f * border;
        config.bmax[1] = m_geometry.bounds.max[1] + m_settings.agentHeight;
        config.bmax[2] = config.bmin[2] + m_layout.tileSize + 2.0f * border;
        return config;
    }

    // Collects the triangles whose footprint touches the tile with its border; false when there are none.
    bool GatherTriangles(const rcConfig& config) {
        m_tileIndices.clear();
        m_tileAreas.clear();
        for (size_t t = 0; t < m_geometry.areas.size(); ++t) {
            const Bounds& box = m_geometry.triangleBounds[t];
            // Strict comparisons keep a triangle that merely touches the edge. Height is not
            // tested because each tile spans the full vertical range.
            if (box.max[0] < config.bmin[0] || box.min[0] > config.bmax[0] || box.max[2] < config.bmin[2] ||
                box.min[2] > config.bmax[2]) {
                continue;
            }
            m_tileIndices.insert(m_tileIndices.end(), m_geometry.indices + t * 3,
                                 m_geometry.indices + t * 3 + 3);
            m_tileAreas.push_back(m_geometry.areas[t]);
        }
        return !m_tileAreas.empty();
    }

    bool CreateDetourData(const rcConfig& config, rcPolyMesh& polys, const rcPolyMeshDetail& detail,
                          std::vector<unsigned char>& data, std::string& error) {
        // Recast leaves polygon flags for the caller to fill in; without this loop the mesh would
        // load but queries with the default filter would find nothing to walk on.
        for (int i = 0; i < polys.npolys; ++i) {
            if (polys.areas[i] == RC_WALKABLE_AREA)
                polys.flags[i] = kWalkFlag;
        }
        dtNavMeshCreateParams params{};
        params.verts = polys.verts;
        params.vertCount = polys.nverts;
        params.polys = polys.polys;
        params.polyAreas = polys.areas;
        params.polyFlags = polys.flags;
        params.polyCount = polys.npolys;
        params.nvp = polys.nvp;
        params.detailMeshes = detail.meshes;
        params.detailVerts = detail.verts;
        params.detailVertsCount = detail.nverts;
        params.detailTris = detail.tris;
        params.detailTriCount = detail.ntris;
        // These three are in metres, whereas the matching config fields are in cells.
        params.walkableHeight = m_settings.agentHeight;
        params.walkableRadius = m_settings.agentRadius;
        params.walkableClimb = m_settings.maxClimb;
        params.tileX = m_tileX;
        // Detour's second grid axis is called y but lies along world z.
        params.tileY = m_tileZ;
        // The polygon mesh's bounds already have the border taken off, so they describe the tile
        // proper; the bounds in config would place it too wide.
        rcVcopy(params.bmin, polys.bmin);
        rcVcopy(params.bmax, polys.bmax);
        params.cs = config.cs;
        params.ch = config.ch;
        params.buildBvTree = true;
        unsigned char* out = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &out, &size)) {
            return Fail("creating Detour tile data", error);
        }
        data.assign(out, out + size);
        // Detour allocated the buffer, so Detour's own free must release it once the bytes are
        // copied.
        dtFree(out);
        return true;
    }

    // Returns false so that a stage can report and leave in one statement. The coordinates come
    // from the members Run sets first.
    bool Fail(std::string_view step, std::string& error) const {
        error = Concat("navigation: tile (", m_tileX, ", ", m_tileZ, "): Recast failed ", step,
                       " (out of memory or too many regions; expected a smaller tileSize or coarser cells)");
        return false;
    }

    // These three are references, so the objects passed to the constructor must outlive the
    // TileBuild.
    const PreparedGeometry& m_geometry;
    const NavMeshSettings& m_settings;
    const NavMeshLayout& m_layout;
    const rcConfig m_base;
    // Constructed with false to switch off Recast's logging and timers. Each TileBuild has its
    // own, so threads do not share one.
    rcContext m_context{false};
    int m_tileX = 0;
    int m_tileZ = 0;
    std::vector<int> m_tileIndices;
    std::vector<unsigned char> m_tileAreas;
};

// Anchors the grid at the lowest corner of the bounds and divides the polygon budget among the
// tiles. A 100 m extent with 32 m tiles gives 3.125, hence 4 tiles; the lower limit of 1 covers
// geometry with no extent along an axis.
NavMeshLayout LayoutFor(const PreparedGeometry& geometry, const NavMeshSettings& settings, int& tilesX,
                        int& tilesZ) {
    NavMeshLayout layout;
    layout.originX = geometry.bounds.min[0];
    layout.originY = geometry.bounds.min[1];
    layout.originZ = geometry.bounds.min[2];
    // Snap the tile edge to whole cells so neighbouring tiles share their border vertices exactly.
    layout.tileSize = std::ceil(settings.tileSize / settings.cellSize) * settings.cellSize;
    tilesX =
        std::max(1, static_cast<int>(std::ceil((geometry.bounds.max[0] - layout.originX) / layout.tileSize)));
    tilesZ =
        std::max(1, static_cast<int>(std::ceil((geometry.bounds.max[2] - layout.originZ) / layout.tileSize)));
    layout.maxTiles = tilesX * tilesZ;
    // Finds the bits needed to number the tiles; tile and polygon numbers then share 22 bits of a
    // Detour reference. 12 tiles need 4 bits, and the 18 left are capped at 15, allowing 32768
    // polygons; 1024 tiles need 10 bits and leave 12, allowing 4096.
    int tileBits = 0;
    while ((1 << tileBits) < layout.maxTiles)
        ++tileBits;
    layout.maxPolysPerTile = 1 << std::clamp(22 - tileBits, 1, kMaxPolysPerTileBits);
    return layout;
}

// Either the tile's bytes or the reason it failed; both empty means there is nothing to walk on in
// that tile.
struct TileResult {
    std::vector<unsigned char> data;
    std::string error;
};

// Tiles are independent, so a few worker threads build them; the results keep grid order, so the mesh does
// not depend on the thread count.
std::vector<TileResult> BuildTiles(const PreparedGeometry& geometry, const NavMeshSettings& settings,
                                   const NavMeshLayout& layout, int tilesX, int tilesZ) {
    // Sized once up front and not resized while threads run, so each writes its own element
    // without a lock.
    std::vector<TileResult> results(static_cast<size_t>(tilesX * tilesZ));
    std::atomic<int> next{0};
    const auto work = [&] {
        TileBuild tile(geometry, settings, layout);
        // The atomic counter hands each tile to exactly one thread, and a thread that gets cheap
        // tiles simply takes more. Numbers run row by row: with 4 tiles along x, number 6 is x 2,
        // z 1.
        for (int i = next++; i < tilesX * tilesZ; i = next++) {
            TileResult& result = results[static_cast<size_t>(i)];
            tile.Run(i % tilesX, i / tilesX, result.data, result.error);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread and avoids starting more threads than there are tiles.
    const int threadCount = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                       std::min(kMaxBuildThreads, tilesX * tilesZ));
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread does its own share in the work() call below.
    for (int t = 1; t < threadCount; ++t)
        workers.emplace_back(work);
    work();
    // The workers hold references to locals of this function, so all of them must finish before it
    // returns.
    for (std::thread& worker : workers)
        worker.join();
    return results;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const std::vector<Vector3>& vertices,
                                               const std::vector<int>& indices,
                                               const NavMeshSettings& settings, std::string& error) {
    if (!ValidateInput(vertices, indices, error))
        return nullptr;
    const PreparedGeometry geometry = Prepare(vertices, indices, settings);
    int tilesX = 0;
    int tilesZ = 0;
    const NavMeshLayout layout = LayoutFor(geometry, settings, tilesX, tilesZ);
    std::unique_ptr<NavMesh> mesh = NavMesh::Create(layout, error);
    if (!mesh)
        return nullptr;
    for (const TileResult& tile : BuildTiles(geometry, settings, layout, tilesX, tilesZ)) {
        // Tiles are visited in grid order, so the same failing tile is reported however the
        // threads were scheduled.
        if (!tile.error.empty()) {
            error = tile.error;
            return nullptr;
        }
        if (!tile.data.empty() && !mesh->AddTile(tile.data, error))
            return nullptr;
    }
    return mesh;
}

// The element counts go in before the elements, so that moving data between the two lists cannot
// produce the same byte sequence.
uint64_t NavMeshBuilder::CacheKey(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                  const NavMeshSettings& settings) {
    Hash64 hash;
    hash.AddValue(kBuildVersion);
    hash.AddValue(vertices.size());
    hash.AddRange(std::span<const Vector3>(vertices));
    hash.AddValue(indices.size());
    hash.AddRange(std::span<const int>(indices));
    // These are the settings the build reads; a new one that affects the result must be added, or
    // a stale mesh would be loaded. The tuning constants at the top are not hashed, so changing
    // one calls for a new kBuildVersion.
    const float buildInputs[] = {settings.agentRadius, settings.agentHeight, settings.maxClimb,
                                 settings.maxSlope,    settings.cellSize,    settings.cellHeight,
                                 settings.tileSize};
    hash.AddRange(std::span<const float>(buildInputs));
    return hash.Value();
}

}  // namespace sky
