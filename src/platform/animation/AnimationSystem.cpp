/*
 * Keeps animators in two lists by update mode and evaluates each list in the order its animators
 * joined. Hooks run by an evaluation may change a list, so removals during the loop leave blanks
 * that are cleared afterwards.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

namespace sky {

void AnimationSystem::Add(Animator& animator) {
    Group& group = GroupOf(animator);
    if (std::find(group.animators.begin(), group.animators.end(), &animator) == group.animators.end()) {
        group.animators.emplace_back(animator);
    }
}

void AnimationSystem::Remove(Animator& animator) {
    Group& group = GroupOf(animator);
    const auto it = std::find(group.animators.begin(), group.animators.end(), &animator);
    if (it == group.animators.end())
        return;
    // Erasing now would shift later entries and make the running loop skip one.
    if (group.updating) {
        *it = nullptr;
        group.hasGaps = true;
    } else {
        group.animators.erase(it);
    }
}

void AnimationSystem::UpdateAll(Group& group, float deltaTime) {
    group.updating = true;
    // Animators added by a hook during the loop wait for the next update.
    const size_t count = group.animators.size();
    // Walked by index, since an addition may reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = group.animators[i].Get())
            animator->Evaluate(deltaTime);
    }
    group.updating = false;
    if (group.hasGaps) {
        std::erase_if(group.animators, [](const Ref<Animator>& ref) { return !ref; });
        group.hasGaps = false;
    }
}

}  // namespace sky
