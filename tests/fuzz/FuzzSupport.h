#pragma once
// What the fuzz targets share: a headless engine on the project's own settings, and a scratch file that holds
// each input, so that every target reads it through the same file reader the game uses.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Engine.h"

namespace sky::fuzz {

/// Registers the game's types and turns logging off, once per process.
void PrepareProcess();
/// A new headless engine on the project's settings (logging off, the game's types registered), keeping its
/// caches in `dataDir` when one is given.
std::unique_ptr<Engine> NewEngine(const std::string& dataDir = {});
/// One engine for every input of this process, for targets whose inputs leave no state behind.
Engine& SharedEngine();

/// This process's scratch folder under the system's temporary folder, removed when the process exits.
const std::filesystem::path& ProcessFolder();
/// Writes the input to this process's scratch file named `name` and returns its path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name);

}  // namespace sky::fuzz
