/*
 * Adds the free-look orbit rig to the component types a registry knows.
 */
#include "platform/camera/CameraRigTypes.h"

#include "platform/camera/FreeLookRig.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterCameraRigTypes(TypeRegistry& registry) {
    registry.Register<FreeLookRig>();
}

}  // namespace sky
