#pragma once
// Sets up a running game: the project settings, every registered component type, the scene loader and the
// world. The app and the test harness both start here.

#include <memory>
#include <string>

#include "platform/scene/World.h"

namespace sky {

struct EngineOptions {
    std::string projectRoot = ".";                               ///< the folder that holds content/
    std::string settingsFile = "content/settings/project.json";  ///< relative to the project root
    WorldOptions world;
};

class Engine {
public:
    /// Null with a message when the settings cannot be read.
    static std::unique_ptr<Engine> Create(const EngineOptions& options, std::string& error);
    /// For tests: settings given in memory instead of read from a file.
    static std::unique_ptr<Engine> CreateWithSettings(ProjectSettings settings, const WorldOptions& options);

    World& GetWorld() { return *m_world; }
    /// Loads a scene by build-list name, build index (digits) or file path, now.
    bool LoadScene(const std::string& nameIndexOrPath, std::string& error);

private:
    explicit Engine(std::unique_ptr<World> world) : m_world(std::move(world)) {}
    std::unique_ptr<World> m_world;
};

}  // namespace sky
