#include "platform/EngineTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Register<Transform>();
    registry.Register<Behaviour>();
    RegisterAudioTypes(registry);
}

}  // namespace sky
