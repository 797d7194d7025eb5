#include "platform/EngineTypes.h"

#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterEngineTypes(TypeRegistry& registry) { registry.Register<Behaviour>(); }

}  // namespace sky
