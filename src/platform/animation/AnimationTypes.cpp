/*
 * Hands the animation components to the type registry; RegisterEngineTypes calls it along with the
 * other modules' functions.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/BoneAttachment.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<BoneAttachment>();
}

}  // namespace sky
