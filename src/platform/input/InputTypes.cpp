/*
 * Adds the on-screen stick, touch pad and button classes to the type registry that the caller
 * passes in.
 */
#include "platform/input/InputTypes.h"

#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/input/OnScreenTouchPad.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.Register<OnScreenStick>();
    registry.Register<OnScreenTouchPad>();
    registry.Register<OnScreenButton>();
}

}  // namespace sky
