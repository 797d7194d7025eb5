#pragma once
// Registers the game's own component types with the registry.

namespace sky {
class TypeRegistry;
}

namespace skyline {

void RegisterGameTypes(sky::TypeRegistry& registry);

}  // namespace skyline
