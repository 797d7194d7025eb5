#include "platform/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavTileCheck.h"

namespace sky {

namespace {

// With 32-bit polygon ids the tile and polygon bits share 22 bits; the rest is the salt Detour needs.
constexpr int kTileAndPolyBits = 22;

/// The bits that number `count` (>= 1) items: 2^bits >= count, for every count up to INT32_MAX (a doubling
/// loop would shift past the width of int for the largest ones a cache file can name).
int BitsFor(int count) {
    return static_cast<int>(std::bit_width(static_cast<uint32_t>(count) - 1u));
}

}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Create(const NavMeshLayout& layout, std::string& error) {
    // Written so that NaN fails too. A query visits every tile its box overlaps: a grid of tiles smaller than
    // any settings allow would have it visit millions of them, for ever as far as the game is concerned.
    const auto plausible = [](float value) { return std::fabs(value) <= kMaxNavCoordinate; };
    const bool origin = plausible(layout.originX) && plausible(layout.originY) && plausible(layout.originZ);
    if (!origin || !(layout.tileSize >= NavMeshSettings::kMinTileSize && plausible(layout.tileSize)) ||
        layout.maxTiles < 1 || layout.maxPolysPerTile < 1) {
        error = Concat("navigation: mesh grid: expected an origin within ±", kMaxNavCoordinate, " m, a tile size of ",
                       NavMeshSettings::kMinTileSize, " to ", kMaxNavCoordinate,
                       " m and positive tile and polygon counts, found an origin of (", layout.originX, ", ",
                       layout.originY, ", ", layout.originZ, "), ", layout.tileSize, " m, ", layout.maxTiles,
                       " tiles, ", layout.maxPolysPerTile, " polygons");
        return nullptr;
    }
    if (BitsFor(layout.maxTiles) + BitsFor(layout.maxPolysPerTile) > kTileAndPolyBits) {
        error = Concat("navigation: mesh grid: ", layout.maxTiles, " tiles of up to ", layout.maxPolysPerTile,
                       " polygons do not fit 32-bit polygon ids; expected fewer tiles (a larger tileSize)");
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->m_layout = layout;
    mesh->m_mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = layout.originX;
    params.orig[1] = layout.originY;
    params.orig[2] = layout.originZ;
    params.tileWidth = layout.tileSize;
    params.tileHeight = layout.tileSize;
    params.maxTiles = layout.maxTiles;
    params.maxPolys = layout.maxPolysPerTile;
    if (!mesh->m_mesh || dtStatusFailed(mesh->m_mesh->init(&params))) {
        error = "navigation: mesh grid: Detour could not set up the tile grid (out of memory)";
        return nullptr;
    }
    return mesh;
}

bool NavMesh::AddTile(std::span<const unsigned char> data, std::string& error) {
    if (data.empty() || data.size() > INT32_MAX) {
        error = Concat("navigation: tile data of ", data.size(), " bytes, expected 1..", INT32_MAX);
        return false;
    }
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) {
        error = "navigation: out of memory for a mesh tile";
        return false;
    }
    std::memcpy(copy, data.data(), data.size());
    // Checked in the copy, which is aligned as Detour will read it.
    if (std::string fault = CheckNavTile({copy, data.size()}, m_layout.maxPolysPerTile); !fault.empty()) {
        dtFree(copy);
        error = Concat("navigation: ", fault);
        return false;
    }
    const dtStatus status =
        m_mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) {
        dtFree(copy);
        error = Concat("navigation: tile data rejected by Detour (status 0x", std::hex, status,
                       "): expected a tile of this mesh version inside the grid and not already present");
        return false;
    }
    return true;
}

int NavMesh::TileSlots() const {
    return static_cast<const dtNavMesh&>(*m_mesh).getMaxTiles();
}

std::span<const unsigned char> NavMesh::TileData(int slot) const {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*m_mesh).getTile(slot);
    if (!tile || !tile->header || tile->dataSize <= 0)
        return {};
    return {tile->data, static_cast<size_t>(tile->dataSize)};
}

int NavMesh::TileCount() const {
    int count = 0;
    ForEachTileData([&count](std::span<const unsigned char>) { ++count; });
    return count;
}

int NavMesh::PolygonCount() const {
    int count = 0;
    for (int i = 0; i < TileSlots(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh&>(*m_mesh).getTile(i);
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

}  // namespace sky
