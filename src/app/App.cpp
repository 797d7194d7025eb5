#include "app/App.h"

#include <cstdlib>
#include <filesystem>

#include "GameTypes.h"
#include "app/AppOptions.h"
#include "platform/Engine.h"
#include "platform/content/StateDump.h"
#include "platform/core/Log.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/services/PageOpener.h"

namespace skyline {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

std::string FindProjectRoot(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (std::filesystem::exists("content/settings/project.json")) return ".";
    return SKY_SOURCE_DIR;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// The preference store, analytics log and page opener that game code reaches through their defaults.
// Returns the data folder ("" when there is none: the store then lives in memory); false on bad page settings.
bool InstallServices(const AppOptions& options, const std::string& root, std::string& dataDir, std::string& error) {
    std::optional<std::filesystem::path> requested;
    if (!options.dataDir.empty()) requested = options.dataDir;
    if (auto dir = sky::DataDirectory::Resolve(requested)) {
        dataDir = dir->string();
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>(*dir / sky::PreferenceStore::kFileName));
        sky::AnalyticsLogger::InstallDefault(std::make_unique<sky::AnalyticsLogger>(*dir / sky::AnalyticsLogger::kFileName));
    }
    auto opener = std::make_unique<sky::PageOpener>();
    if (!opener->LoadPages(std::filesystem::path(root) / sky::PageOpener::kSettingsFile, error)) return false;
    sky::PageOpener::InstallDefault(std::move(opener));
    return true;
}

bool ShouldStop(const AppOptions& options, const sky::World& world) {
    const sky::Time& time = world.GetTime();
    if (options.frames && time.frameCount >= *options.frames) return true;
    return options.seconds && time.time >= *options.seconds - 1e-9;
}

}  // namespace

int RunApp(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseAppOptions(argc, argv, options)) return *exitCode;

    sky::LogLevel level = sky::LogLevel::Info;
    sky::Log::ParseLevel(options.logLevel, level);
    sky::Log::SetConsoleLevel(level);

    if (!options.headless && !HasDisplay()) {
        sky::Log::Error("skyline: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless "
                        "to play without a window, or start it under a desktop session or xvfb-run");
        return 1;
    }

    RegisterGameTypes(sky::TypeRegistry::Instance());
    sky::EngineOptions engineOptions;
    engineOptions.projectRoot = FindProjectRoot(options.projectRoot);
    engineOptions.world.seed = options.seed;
    engineOptions.world.headless = options.headless;
    std::string error;
    if (!InstallServices(options, engineOptions.projectRoot, engineOptions.world.dataDir, error)) {
        sky::Log::Error(error);
        return 1;
    }
    auto engine = sky::Engine::Create(engineOptions, error);
    if (!engine) {
        sky::Log::Error(error);
        return 1;
    }
    sky::World& world = engine->GetWorld();
    sky::Log::SetClock([&world] { return world.GetTime().time; });

    const std::string scene = options.scene.empty() ? "0" : options.scene;
    if (!engine->LoadScene(scene, error)) {
        sky::Log::Error(sky::Concat("skyline: cannot start scene ", scene, ":\n", error));
        sky::Log::SetClock(nullptr);
        return 1;
    }

    while (!ShouldStop(options, world)) world.RunFrame(kHeadlessFrameTime);

    int exitCode = 0;
    if (!options.dumpState.empty() && !sky::StateDump::Write(world, options.dumpState, error)) {
        sky::Log::Error(error);
        exitCode = 1;
    }
    sky::Log::SetClock(nullptr);
    return exitCode;
}

}  // namespace skyline
