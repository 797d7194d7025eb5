#pragma once
// The navigation module's component classes, for content files.

namespace sky {

class TypeRegistry;

/// Registers NavMeshAgent and NavMeshObstacle.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace sky
