#pragma once
// Registers every engine component type with the registry (the content files name them).

namespace sky {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace sky
