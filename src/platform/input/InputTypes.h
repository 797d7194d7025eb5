#pragma once
// Registers the input module's component classes (the on-screen widgets) with the registry.

namespace sky {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

}  // namespace sky
