// Feeds arbitrary bytes to the scene loader: it must refuse bad input with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameTypes.h"
#include "platform/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<sky::Engine> engine = [] {
        sky::Log::SetConsoleLevel(sky::LogLevel::Off);
        skyline::RegisterGameTypes(sky::TypeRegistry::Instance());
        sky::ProjectSettings settings;
        std::string error;
        settings.Load(std::string(SKY_SOURCE_DIR) + "/content/settings/project.json", error);
        settings.SetRoot(SKY_SOURCE_DIR);
        sky::WorldOptions options;
        options.headless = true;
        return sky::Engine::CreateWithSettings(std::move(settings), options);
    }();
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    sky::World& world = engine->GetWorld();
    std::string error;
    sky::SceneLoader::BuildFromJson(world, document, "fuzz input", error);
    world.RunFrame(1.0f / 60.0f);
    world.DestroyAllNow();
    return 0;
}
