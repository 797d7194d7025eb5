#pragma once
// What the fuzz targets share: a headless engine on the project's own settings, and a scratch file that holds
// each input, so that every target reads it through the same file reader the game uses.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Engine.h"

namespace sky::fuzz {

/// The engine every input of this process runs in (made on first use, logging off).
Engine& SharedEngine();

/// Writes the input to this process's scratch file named `name` and returns its path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name);

}  // namespace sky::fuzz
