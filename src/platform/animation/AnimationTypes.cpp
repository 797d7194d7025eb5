#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace sky
