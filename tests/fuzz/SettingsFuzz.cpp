// Reads arbitrary bytes as the project settings and as the pages file, the way the game reads them at start,
// and starts a world on settings that load, so every section's reader sees them: bad settings must be
// refused with an error, never crash.
#include "FuzzSupport.h"
#include "platform/scene/World.h"
#include "platform/services/PageOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::fuzz::PrepareProcess();
    const std::string path = sky::fuzz::WriteInput(data, size, "settings.json");
    std::string error;
    sky::PageOpener pages([](const std::vector<std::string>&, std::string&) { return true; });
    pages.LoadPages(path, error);
    sky::ProjectSettings settings;
    if (!settings.Load(path, error))
        return 0;
    settings.SetRoot(SKY_SOURCE_DIR);
    sky::WorldOptions options;
    options.headless = true;
    const auto engine = sky::Engine::CreateWithSettings(std::move(settings), options);
    engine->GetWorld().RunFrame(1.0f / 60.0f);
    return 0;
}
