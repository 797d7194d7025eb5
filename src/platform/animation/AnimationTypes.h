#pragma once
// Registers the animation module's component types (Animator, BoneAttachment) with the registry.

namespace sky {

class TypeRegistry;

/// Makes the animation components creatable by name from content files.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace sky
