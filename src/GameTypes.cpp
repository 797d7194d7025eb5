#include "GameTypes.h"

#include "missions/CityBuilder.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void RegisterGameTypes(sky::TypeRegistry& registry) {
    registry.Register<CityBuilder>();
}

}  // namespace skyline
