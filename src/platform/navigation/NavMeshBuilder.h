#pragma once
// Builds a tiled navigation mesh from world-space triangles with Recast. Pure library: it knows nothing of
// scenes. Triangles count from both sides: a face is walkable when it is no steeper than maxSlope, whichever
// way it is wound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

namespace sky {

class NavMeshBuilder {
public:
    /// The mesh of the triangles (three indices into `vertices` each), or null with a message naming what is
    /// wrong with the input or which tile failed.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vector3>& vertices,
                                          const std::vector<int>& indices, const NavMeshSettings& settings,
                                          std::string& error);

    /// Identifies a build: the same geometry and settings give the same key (the cache file's name).
    static uint64_t CacheKey(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                             const NavMeshSettings& settings);
};

}  // namespace sky
