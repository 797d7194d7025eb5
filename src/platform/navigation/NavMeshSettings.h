#pragma once
// How the navigation mesh is built and how many agents the crowd holds: the "navigation" section of the
// project settings. Every key is optional; the defaults below suit human-sized walkers in a city.

#include <string>

#include <nlohmann/json.hpp>

namespace sky {

struct NavMeshSettings {
    static constexpr float kMinTileSize = 1.0f;  ///< the smallest tileSize, metres

    float agentRadius = 0.4f;     ///< clearance kept from walls, metres [> 0]
    float agentHeight = 1.8f;     ///< headroom a walkable surface needs, metres [> 0]
    float maxClimb = 0.4f;        ///< highest ledge an agent steps up, metres [>= 0]
    float maxSlope = 45.0f;       ///< steepest walkable slope, degrees [0..89]
    float cellSize = 0.2f;        ///< horizontal voxel size, metres [0.05..2]
    float cellHeight = 0.1f;      ///< vertical voxel size, metres [0.02..1]
    float tileSize = 32.0f;       ///< edge of one square mesh tile, metres [>= 8 cells]
    int maxAgents = 128;          ///< agents and obstacles the crowd holds at once [1..1024]
    float maxAgentRadius = 2.0f;  ///< largest agent or obstacle radius, metres [> 0]

    /// Reads the keys of `section` over the defaults; false with a message naming the key and the expected
    /// range when a key has the wrong type or value (`file` names the settings file in that message).
    static bool FromSection(const nlohmann::json& section, const std::string& file, NavMeshSettings& out,
                            std::string& error);
};

}  // namespace sky
