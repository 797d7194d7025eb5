#pragma once
// A built navigation mesh: square tiles of walkable polygons on a grid. Made by NavMeshBuilder or read back
// by NavMeshCache; agents walk it through NavCrowd.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class dtNavMesh;

namespace sky {

/// Where the tile grid lies and how many tiles and polygons per tile it can hold.
struct NavMeshLayout {
    float originX = 0.0f;     ///< world x of the grid's corner, metres
    float originY = 0.0f;     ///< world y of the grid's corner, metres
    float originZ = 0.0f;     ///< world z of the grid's corner, metres
    float tileSize = 32.0f;   ///< edge of a tile, metres [> 0]
    int maxTiles = 1;         ///< tiles the grid can hold [>= 1]
    int maxPolysPerTile = 1;  ///< polygons one tile can hold [>= 1]
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// An empty mesh with the given grid, or null with a message when the grid does not fit the polygon ids.
    static std::unique_ptr<NavMesh> Create(const NavMeshLayout& layout, std::string& error);

    /// Adds one tile from its serialised data (copied); false with a message when the data is not a tile.
    bool AddTile(std::span<const unsigned char> data, std::string& error);

    const NavMeshLayout& Layout() const { return m_layout; }
    /// Tiles that hold at least one polygon.
    int TileCount() const;
    /// Walkable polygons over all tiles.
    int PolygonCount() const;
    /// Visits the serialised data of every tile, in tile-slot order.
    template <typename Visit>
    void ForEachTileData(Visit visit) const {
        for (int i = 0; i < TileSlots(); ++i) {
            const std::span<const unsigned char> data = TileData(i);
            if (!data.empty())
                visit(data);
        }
    }

    /// The Detour mesh, for the rest of the navigation module.
    dtNavMesh& Detour() const { return *m_mesh; }

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    NavMesh() = default;
    int TileSlots() const;
    std::span<const unsigned char> TileData(int slot) const;

    NavMeshLayout m_layout;
    std::unique_ptr<dtNavMesh, DetourDeleter> m_mesh;
};

}  // namespace sky
