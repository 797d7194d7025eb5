/*
 * Gives fuzz targets a headless engine with the project's real settings and turns raw bytes into
 * files that ordinary file readers can open. Creating an engine first runs the once-per-process
 * setup, which silences the console log and registers the game types. SharedEngine keeps one
 * engine for the whole process, so state left by one input is still there for the next.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "GameTypes.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace sky::fuzz {

void PrepareProcess() {
    static std::once_flag once;
    std::call_once(once, [] {
        Log::SetConsoleLevel(LogLevel::Off);
        skyline::RegisterGameTypes(TypeRegistry::Instance());
    });
}

std::unique_ptr<Engine> NewEngine(const std::string& dataDir) {
    PrepareProcess();
    ProjectSettings settings;
    std::string error;
    if (!settings.Load(std::string(SKY_SOURCE_DIR) + "/content/settings/project.json", error))
        std::abort();  // the fuzz targets need the project's real settings
    settings.SetRoot(SKY_SOURCE_DIR);
    WorldOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    return Engine::CreateWithSettings(std::move(settings), options);
}

Engine& SharedEngine() {
    static const std::unique_ptr<Engine> engine = NewEngine();
    return *engine;
}

const std::filesystem::path& ProcessFolder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps fuzzers running side by side out of each other's files.
        auto path = std::filesystem::temp_directory_path() / ("skyline-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ProcessFolder(), ignored);
        });
        return path;
    }();
    return folder;
}

std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::filesystem::path path = ProcessFolder() / name;
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

}  // namespace sky::fuzz
