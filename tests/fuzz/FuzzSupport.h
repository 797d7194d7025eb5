#pragma once
// What the fuzz targets share: a headless engine on the project's own settings, and a scratch file that holds
// each input, so that every target reads it through the same file reader the game uses.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Engine.h"

namespace sky::fuzz {

/// Registers the game's types and turns logging off, once per process.
void PrepareProcess();
/// A new headless engine on the project's settings (logging off, the game's types registered).
std::unique_ptr<Engine> NewEngine();
/// One engine for every input of this process, for targets whose inputs leave no state behind.
Engine& SharedEngine();

/// Writes the input to this process's scratch file named `name` and returns its path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name);

}  // namespace sky::fuzz
