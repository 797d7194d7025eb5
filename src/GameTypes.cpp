#include "GameTypes.h"

#include "platform/scene/TypeBuilder.h"

namespace skyline {

void RegisterGameTypes(sky::TypeRegistry& /*registry*/) {}

}  // namespace skyline
