#pragma once
// Built navigation meshes kept on disk, one file per cache key ("<dir>/<key>.navmesh"), so that loading the
// same scene again skips the build. A file is trusted only after its size, magic, version, key and checksum
// have been checked, and each tile's own counts and indices (NavTileCheck); anything else is reported and the
// mesh is rebuilt. Only a regular file within the size limit is read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Vector3.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"

namespace sky {

class NavMeshCache {
public:
    /// A cache in `directory` (created on the first store); an empty directory disables caching.
    explicit NavMeshCache(std::string directory, ReadLimits limits = {})
        : m_directory(std::move(directory)), m_limits(limits) {}

    /// The cached mesh of `key`; null when there is none, and then `problem` says why a file that exists
    /// could not be used (empty when there simply is no file).
    std::unique_ptr<NavMesh> Load(uint64_t key, std::string& problem) const;
    /// Writes the mesh under `key` (through a temporary file, so a crash never leaves half a file).
    bool Store(uint64_t key, const NavMesh& mesh, std::string& error) const;

    /// The cached mesh of this geometry and settings, or a new build that is then stored. `built` tells
    /// which; null with `error` only when the build itself fails. Logs what it did.
    std::unique_ptr<NavMesh> LoadOrBuild(const std::vector<Vector3>& vertices,
                                         const std::vector<int>& indices, const NavMeshSettings& settings,
                                         bool& built, std::string& error) const;

    /// The file that holds `key`.
    std::string PathOf(uint64_t key) const;

private:
    std::string m_directory;
    ReadLimits m_limits;  ///< only the file size applies
};

}  // namespace sky
