#include "platform/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Log.h"

namespace sky {

namespace {

// The arrays of a tile, in the order and 4-byte alignment in which Detour lays them out after the header.
struct TileArrays {
    const float* verts = nullptr;
    const dtPoly* polys = nullptr;
    const dtPolyDetail* detailMeshes = nullptr;
    const float* detailVerts = nullptr;
    const unsigned char* detailTris = nullptr;
    const dtBVNode* bvTree = nullptr;
    const dtOffMeshConnection* offMeshCons = nullptr;
};

// Past kMaxNavCoordinate a query finds no nearest edge and reads through a null pointer.
bool IsPlausibleCoordinate(float value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxNavCoordinate;
}

bool HasBoundaryEdge(unsigned char triangleFlags) {
    for (int edge = 0; edge < 3; ++edge) {
        if ((dtGetDetailTriEdgeFlags(triangleFlags, edge) & DT_DETAIL_EDGE_BOUNDARY) != 0)
            return true;
    }
    return false;
}

int64_t Align4(int64_t bytes) {
    return (bytes + 3) & ~int64_t(3);
}

std::string CheckCounts(const dtMeshHeader& h, int maxPolys) {
    if (h.magic != DT_NAVMESH_MAGIC)
        return "expected the Detour tile magic";
    if (h.version != DT_NAVMESH_VERSION)
        return Concat("tile version ", h.version, ", expected ", DT_NAVMESH_VERSION);
    const int counts[] = {h.polyCount,       h.vertCount,     h.maxLinkCount,    h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,    h.offMeshConCount,
                          h.offMeshBase};
    for (int count : counts) {
        if (count < 0)
            return Concat("a negative count (", count, ") in the tile header");
    }
    if (h.polyCount > maxPolys)
        return Concat(h.polyCount, " polygons, expected at most ", maxPolys, " per tile");
    // Detour threads its free list through the links and writes the last one unconditionally.
    if (h.maxLinkCount < 1)
        return "no links, expected at least one";
    if (h.offMeshBase + int64_t(h.offMeshConCount) != h.polyCount)
        return Concat("off-mesh polygons from ", h.offMeshBase, " plus ", h.offMeshConCount,
                      " connections, expected them to end at the polygon count ", h.polyCount);
    // Height and closest-point queries read the detail mesh of every ground polygon.
    if (h.detailMeshCount < h.offMeshBase)
        return Concat(h.detailMeshCount, " detail meshes, expected one per ground polygon (", h.offMeshBase,
                      ")");
    const float bounds[] = {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]};
    for (float value : bounds) {
        if (!IsPlausibleCoordinate(value))
            return Concat("a tile bound of ", value, ", expected a number within ±", kMaxNavCoordinate, " m");
    }
    if (!(h.bvQuantFactor > 0.0f && std::isfinite(h.bvQuantFactor)))
        return Concat("a bounding-volume scale of ", h.bvQuantFactor, ", expected a positive number");
    return {};
}

// Lays the arrays over `data`; the size the header implies must be exactly the size given.
std::string LayOut(std::span<const unsigned char> data, const dtMeshHeader& h, TileArrays& arrays) {
    const unsigned char* base = data.data();
    int64_t offset = Align4(sizeof(dtMeshHeader));
    auto next = [&](int64_t bytes) {
        const unsigned char* at = base + offset;
        offset += Align4(bytes);
        return at;
    };
    arrays.verts = reinterpret_cast<const float*>(next(int64_t(sizeof(float)) * 3 * h.vertCount));
    arrays.polys = reinterpret_cast<const dtPoly*>(next(int64_t(sizeof(dtPoly)) * h.polyCount));
    next(int64_t(sizeof(dtLink)) * h.maxLinkCount);  // written by Detour, never read from the file
    arrays.detailMeshes =
        reinterpret_cast<const dtPolyDetail*>(next(int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount));
    arrays.detailVerts = reinterpret_cast<const float*>(next(int64_t(sizeof(float)) * 3 * h.detailVertCount));
    arrays.detailTris = next(int64_t(4) * h.detailTriCount);
    arrays.bvTree = reinterpret_cast<const dtBVNode*>(next(int64_t(sizeof(dtBVNode)) * h.bvNodeCount));
    arrays.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(
        next(int64_t(sizeof(dtOffMeshConnection)) * h.offMeshConCount));
    if (offset != static_cast<int64_t>(data.size()))
        return Concat(data.size(), " bytes of tile data, but its header describes ", offset);
    return {};
}

std::string CheckPoints(const float* values, int64_t count, const char* what) {
    for (int64_t i = 0; i < count; ++i) {
        if (!IsPlausibleCoordinate(values[i]))
            return Concat(what, " ", i / 3, " is not a point within ±", kMaxNavCoordinate, " m");
    }
    return {};
}

std::string CheckPolygons(const dtMeshHeader& h, const TileArrays& a) {
    for (int p = 0; p < h.polyCount; ++p) {
        const dtPoly& poly = a.polys[p];
        const bool offMesh = p >= h.offMeshBase;
        if (poly.vertCount < (offMesh ? 2 : 3) || poly.vertCount > DT_VERTS_PER_POLYGON)
            return Concat("polygon ", p, " has ", int(poly.vertCount), " corners, expected ",
                          offMesh ? "2" : "3..6");
        if (offMesh != (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION))
            return Concat("polygon ", p, " is of the wrong type for its place in the tile");
        for (int v = 0; v < poly.vertCount; ++v) {
            if (poly.verts[v] >= h.vertCount)
                return Concat("polygon ", p, " uses vertex ", poly.verts[v], " of ", h.vertCount);
            const unsigned short neighbour = poly.neis[v];
            const bool external = (neighbour & DT_EXT_LINK) != 0;
            if (external ? (neighbour & 0xff) > 7 : neighbour > h.polyCount)
                return Concat("polygon ", p, " has an edge to neighbour ", neighbour, " outside the tile");
        }
    }
    return {};
}

// Queries walk from polygon to polygon through shared edges and trust that crossing one leads on: an edge that
// names a neighbour inside the tile must be that neighbour's edge too, the same two corners the other way
// round, naming this polygon back (a ray through a tile whose neighbours do not agree can walk in a circle
// for ever).
std::string CheckNeighbours(const dtMeshHeader& h, const TileArrays& a) {
    for (int p = 0; p < h.offMeshBase; ++p) {
        const dtPoly& poly = a.polys[p];
        for (int v = 0; v < poly.vertCount; ++v) {
            const unsigned short neighbour = poly.neis[v];
            if (neighbour == 0 || (neighbour & DT_EXT_LINK) != 0)
                continue;
            const int other = neighbour - 1;
            const unsigned short from = poly.verts[v];
            const unsigned short to = poly.verts[(v + 1) % poly.vertCount];
            bool shared = false;
            if (other != p && other < h.offMeshBase) {
                const dtPoly& next = a.polys[other];
                for (int w = 0; w < next.vertCount && !shared; ++w) {
                    shared = next.neis[w] == p + 1 && next.verts[w] == to &&
                             next.verts[(w + 1) % next.vertCount] == from;
                }
            }
            if (!shared)
                return Concat("polygon ", p, " names polygon ", other,
                              " as its neighbour across an edge that polygon does not share back");
        }
    }
    return {};
}

std::string CheckDetail(const dtMeshHeader& h, const TileArrays& a) {
    for (int p = 0; p < h.offMeshBase; ++p) {
        const dtPolyDetail& detail = a.detailMeshes[p];
        if (int64_t(detail.vertBase) + detail.vertCount > h.detailVertCount ||
            int64_t(detail.triBase) + detail.triCount > h.detailTriCount)
            return Concat("the detail mesh of polygon ", p, " runs past the detail arrays");
        // Closest-point queries walk the detail triangles and assume they find one.
        if (detail.triCount == 0)
            return Concat("the detail mesh of polygon ", p, " has no triangles, expected at least one");
        const int corners = a.polys[p].vertCount + detail.vertCount;
        const unsigned char* triangles = a.detailTris + int64_t(detail.triBase) * 4;
        bool boundary = false;
        for (int t = 0; t < detail.triCount * 4; ++t) {
            if (t % 4 != 3 && triangles[t] >= corners)
                return Concat("a detail triangle of polygon ", p, " uses a corner it does not have");
            if (t % 4 == 3)
                boundary = boundary || HasBoundaryEdge(triangles[t]);
        }
        // The nearest point on a polygon from outside it is sought along the edges flagged as its boundary;
        // a polygon without one leaves that search with no edge, and Detour reads through a null pointer.
        if (!boundary)
            return Concat("the detail mesh of polygon ", p, " has no boundary edge, expected its outline");
    }
    return {};
}

std::string CheckTreeAndLinks(const dtMeshHeader& h, const TileArrays& a) {
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const int index = a.bvTree[n].i;
        // A leaf names a polygon; an inner node's negative index is how many nodes to skip past its subtree.
        if (index >= 0 ? index >= h.polyCount : n - int64_t(index) > h.bvNodeCount)
            return Concat("bounding-volume node ", n, " points outside the tile (", index, ")");
    }
    for (int c = 0; c < h.offMeshConCount; ++c) {
        const dtOffMeshConnection& con = a.offMeshCons[c];
        if (con.poly < h.offMeshBase || con.poly >= h.polyCount)
            return Concat("off-mesh connection ", c, " names polygon ", con.poly,
                          ", expected one of the tile's off-mesh polygons");
        if (std::string fault = CheckPoints(con.pos, 6, "off-mesh connection end"); !fault.empty())
            return fault;
        if (!(con.rad >= 0.0f && con.rad <= kMaxNavCoordinate))
            return Concat("off-mesh connection ", c, " has a radius of ", con.rad, ", expected 0..",
                          kMaxNavCoordinate);
    }
    return {};
}

}  // namespace

std::string CheckNavTile(std::span<const unsigned char> data, int maxPolys) {
    if (data.size() < sizeof(dtMeshHeader))
        return Concat("tile data of ", data.size(), " bytes, expected at least a tile header");
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    TileArrays arrays;
    std::string fault = CheckCounts(header, maxPolys);
    if (fault.empty())
        fault = LayOut(data, header, arrays);
    if (fault.empty())
        fault = CheckPoints(arrays.verts, int64_t(header.vertCount) * 3, "vertex");
    if (fault.empty())
        fault = CheckPoints(arrays.detailVerts, int64_t(header.detailVertCount) * 3, "detail vertex");
    if (fault.empty())
        fault = CheckPolygons(header, arrays);
    if (fault.empty())
        fault = CheckNeighbours(header, arrays);
    if (fault.empty())
        fault = CheckDetail(header, arrays);
    if (fault.empty())
        fault = CheckTreeAndLinks(header, arrays);
    return fault;
}

}  // namespace sky
