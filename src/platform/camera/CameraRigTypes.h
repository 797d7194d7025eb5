#pragma once
// Registers the camera rig components with the type registry.

namespace sky {

class TypeRegistry;

void RegisterCameraRigTypes(TypeRegistry& registry);

}  // namespace sky
