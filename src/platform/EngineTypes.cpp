/*
 * Fills the type registry: Transform and Behaviour directly, the other types through one function
 * per module. CreateWithSettings calls it before building the world and its scene loader, so the
 * types are known by the time a scene loads. A new module's types need their own call here.
 */
#include "platform/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraRigTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/HouseAdService.h"
#include "platform/ui/UiTypes.h"

namespace sky {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Register<Transform>();
    registry.Register<Behaviour>();
    RegisterPhysicsTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterAudioTypes(registry);
    RegisterInputTypes(registry);
    RegisterRenderTypes(registry);
    RegisterCameraRigTypes(registry);
    RegisterUiTypes(registry);
    RegisterServiceTypes(registry);
}

}  // namespace sky
