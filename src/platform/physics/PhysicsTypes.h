#pragma once
// Registration of the physics module's component classes with the content registry.

namespace sky {

class TypeRegistry;

/// Registers Rigidbody, the colliders and CharacterController.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sky
