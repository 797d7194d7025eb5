/*
 * Makes the navigation component classes known to the type registry, with one Register call each.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"

namespace sky {

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Register<NavMeshAgent>();
    registry.Register<NavMeshObstacle>();
}

}  // namespace sky
