#pragma once
// The state dump written at exit by --dump-state:
//   {"scene": name, "time": seconds, "objects": [ {"path": "City/Bus01", "name", "tag", "layer", "active",
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "components": {"Type": {field: value}}} ]}
// Objects are listed depth first from the roots; references are written as paths. The game's command line
// adds "preferences": {key: value} (the saved progress of the run) before writing.

#include <string>

#include <nlohmann/json.hpp>

namespace sky {

class World;

class StateDump {
public:
    static nlohmann::json Capture(const World& world);
    /// Writes the dump; false with a message when the file cannot be written.
    static bool Write(const World& world, const std::string& path, std::string& error);
    /// Writes a dump made by Capture (and added to); false with a message when the file cannot be written.
    static bool Write(const nlohmann::json& dump, const std::string& path, std::string& error);
};

}  // namespace sky
