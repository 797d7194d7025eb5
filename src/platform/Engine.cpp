/*
 * Turns project settings into a world and the Engine that owns it. Create reads the settings from
 * disk and then follows the same path as CreateWithSettings, which registers the component types,
 * builds the world and gives it a scene loader. LoadScene passes requests on to the world's
 * scenes.
 */
#include "platform/Engine.h"

#include "platform/EngineTypes.h"
#include "platform/content/ContentFile.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

std::unique_ptr<Engine> Engine::Create(const EngineOptions& options, std::string& error) {
    ProjectSettings settings;
    if (!settings.Load(ContentFile::Resolve(options.projectRoot, options.settingsFile), error))
        return nullptr;
    settings.SetRoot(options.projectRoot);
    return CreateWithSettings(std::move(settings), options.world);
}

std::unique_ptr<Engine> Engine::CreateWithSettings(ProjectSettings settings, const WorldOptions& options) {
    RegisterEngineTypes(TypeRegistry::Instance());
    auto world = std::make_unique<World>(std::move(settings), options);
    // The settings were moved into the world, so their limits are read from there.
    world->Scenes().SetSource(std::make_unique<SceneLoader>(world->Settings().Limits()));
    return std::unique_ptr<Engine>(new Engine(std::move(world)));
}

bool Engine::LoadScene(const std::string& nameIndexOrPath, std::string& error) {
    return m_world->Scenes().LoadSceneNow(nameIndexOrPath, error);
}

}  // namespace sky
