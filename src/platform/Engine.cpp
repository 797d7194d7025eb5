#include "platform/Engine.h"

#include <algorithm>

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
    world->Scenes().SetSource(std::make_unique<SceneLoader>());
    return std::unique_ptr<Engine>(new Engine(std::move(world)));
}

bool Engine::LoadScene(const std::string& nameIndexOrPath, std::string& error) {
    SceneManager& scenes = m_world->Scenes();
    const bool isIndex =
        !nameIndexOrPath.empty() && std::all_of(nameIndexOrPath.begin(), nameIndexOrPath.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
    if (!isIndex)
        return scenes.LoadSceneNow(nameIndexOrPath, error);
    const int index = std::stoi(nameIndexOrPath);
    const auto& list = m_world->Settings().BuildList();
    if (index >= static_cast<int>(list.size())) {
        error = Concat("no scene at build index ", index, " (the build list has ", list.size(), " scenes)");
        return false;
    }
    return scenes.LoadSceneNow(list[static_cast<size_t>(index)], error);
}

}  // namespace sky
