/*
 * Passes the module's bodies, colliders, character controller, ragdoll and vehicle classes to the
 * type registry in a single call.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<CharacterController>();
    // Ragdoll describes just two fields, driver and mass; BuildLimbs adds its limb capsules and
    // bodies in code.
    registry.Register<Ragdoll>();
    registry.Register<RaycastVehicle>();
}

}  // namespace sky
