/*
 * Turns the navigation section of the settings into a checked NavMeshSettings. Float keys are read
 * through a table that pairs each name with its member and limits, while maxAgents, an integer, is
 * read separately. A last check compares tile and cell size, and the first fault ends the reading
 * with a message.
 */
#include "platform/navigation/NavMeshSettings.h"

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

struct FloatKey {
    const char* name;
    // Pointer to member, so one loop can write any of the float settings; a new float key needs
    // only a table row.
    float NavMeshSettings::*member;
    float minimum;
    float maximum;
};

constexpr float kUnbounded = 1e9f;

constexpr FloatKey kFloatKeys[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0.01f, 10.0f},
    {"agentHeight", &NavMeshSettings::agentHeight, 0.1f, 20.0f},
    {"maxClimb", &NavMeshSettings::maxClimb, 0.0f, 10.0f},
    {"maxSlope", &NavMeshSettings::maxSlope, 0.0f, 89.0f},
    {"cellSize", &NavMeshSettings::cellSize, 0.05f, 2.0f},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.02f, 1.0f},
    {"tileSize", &NavMeshSettings::tileSize, NavMeshSettings::kMinTileSize, kUnbounded},
    {"maxAgentRadius", &NavMeshSettings::maxAgentRadius, 0.01f, 50.0f},
};

constexpr int kMinTileCells = 8;
constexpr int kMaxAgentsLimit = 1024;

std::string KeyError(const std::string& file, std::string_view key, std::string_view expected,
                     const nlohmann::json& found) {
    return Concat(file, ": /navigation/", key, ": expected ", expected, ", found ", JsonPreview(found));
}

}  // namespace

bool NavMeshSettings::FromSection(const nlohmann::json& section, const std::string& file,
                                  NavMeshSettings& out, std::string& error) {
    if (!section.is_object()) {
        error = KeyError(file, "", "an object", section);
        return false;
    }
    NavMeshSettings settings;
    for (const FloatKey& key : kFloatKeys) {
        const auto it = section.find(key.name);
        if (it == section.end())
            continue;
        // The type is tested first because get<float>() throws on a value such as a string. Both
        // limits are inclusive: a maxSlope of 89 passes.
        if (!it->is_number() || it->get<float>() < key.minimum || it->get<float>() > key.maximum) {
            error = KeyError(file, key.name, Concat("a number in ", key.minimum, "..", key.maximum), *it);
            return false;
        }
        settings.*key.member = it->get<float>();
    }
    if (const auto it = section.find("maxAgents"); it != section.end()) {
        int64_t agents = 0;
        if (!JsonWholeNumber(*it, 1, kMaxAgentsLimit, agents)) {
            error = KeyError(file, "maxAgents", Concat("an integer in 1..", kMaxAgentsLimit), *it);
            return false;
        }
        settings.maxAgents = static_cast<int>(agents);
    }
    // Checked after all keys are read, since either size may come from the file or the defaults.
    // With the default cellSize of 0.2 the tile must be at least 1.6 m, so a tileSize of 1.5
    // passes its own range but fails here.
    if (settings.tileSize < settings.cellSize * kMinTileCells) {
        error = KeyError(file, "tileSize", Concat("at least ", kMinTileCells, " cells of cellSize"),
                         nlohmann::json(settings.tileSize));
        return false;
    }
    // Written only on success, so a caller that gets false keeps what it had.
    out = settings;
    return true;
}

}  // namespace sky
