#include "platform/Engine.h"

#include <algorithm>
#include <charconv>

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
    world->Scenes().SetSource(std::make_unique<SceneLoader>(world->Settings().Limits()));
    return std::unique_ptr<Engine>(new Engine(std::move(world)));
}

bool Engine::LoadScene(const std::string& nameIndexOrPath, std::string& error) {
    SceneManager& scenes = m_world->Scenes();
    const bool isIndex =
        !nameIndexOrPath.empty() && std::all_of(nameIndexOrPath.begin(), nameIndexOrPath.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
    if (!isIndex)
        return scenes.LoadSceneNow(nameIndexOrPath, error);
    const auto& list = m_world->Settings().BuildList();
    size_t index = 0;
    const char* first = nameIndexOrPath.data();
    const char* last = first + nameIndexOrPath.size();
    const auto [end, failure] = std::from_chars(first, last, index);
    if (failure != std::errc() || end != last || index >= list.size()) {
        error = list.empty()
                    ? Concat("no scene at build index ", nameIndexOrPath, " (the build list is empty)")
                    : Concat("no scene at build index ", nameIndexOrPath, " (expected 0..", list.size() - 1,
                             ": the build list has ", list.size(), " scenes)");
        return false;
    }
    return scenes.LoadSceneNow(list[index], error);
}

}  // namespace sky
