#pragma once
// Updates the world's animators: those in Normal mode once per frame (Animate phase, scaled frame time),
// those in AnimatePhysics mode in every fixed step (FixedAnimate phase, step time). Animators join in
// OnEnable and leave in OnDisable; a hook run by an update may enable, disable or remove animators safely.

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class AnimationSystem final : public Subsystem {
public:
    explicit AnimationSystem(World& world) : Subsystem(world) {}

    /// Starts updating the animator (in the list of its update mode).
    void Add(Animator& animator);
    /// Stops updating it.
    void Remove(Animator& animator);
    /// Animators updated per frame and per fixed step.
    size_t Count() const { return m_normal.animators.size() + m_physics.animators.size(); }

    void FixedAnimate(float stepTime) override { UpdateAll(m_physics, stepTime); }
    void Animate(float deltaTime) override { UpdateAll(m_normal, deltaTime); }

private:
    struct Group {
        std::vector<Ref<Animator>> animators;
        bool updating = false;  ///< removals only blank their entry while the group is being updated
        bool hasGaps = false;
    };
    Group& GroupOf(const Animator& animator) {
        return animator.UpdateMode() == AnimatorUpdateMode::AnimatePhysics ? m_physics : m_normal;
    }
    static void UpdateAll(Group& group, float deltaTime);

    Group m_normal;
    Group m_physics;
};

}  // namespace sky
