#pragma once
// The playback of one controller layer inside one animator: the state it plays, the transition under way,
// and the pose and root motion that come out of them. Called by Animator; nothing here allocates after Bind.
//
// An update first advances the playing states (and the transition), then looks for a transition to start:
// when none is under way, any-state transitions first, then the current state's; during a transition, only
// the transitions its interruption source allows. A transition that starts during another one (or a
// cross-fade issued during one) fades from the pose the layer had at that moment.

#include <vector>

#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/AnimatorStateInfo.h"

namespace sky {

class AnimatorLayer {
public:
    /// Plays `layer` of a controller from its default state. `parameters` outlives this object.
    void Bind(const AnimatorController::Layer& layer, AnimatorParameters& parameters);

    /// Advances by `deltaTime` seconds of animation time (animator speed applied) and starts due transitions.
    void Update(float deltaTime);
    /// Weighs the blend trees being played by the parameters as they are, without playing any time (for a
    /// pose sampled before the first update).
    void RefreshWeights();
    /// Starts a fade to a state over `duration` (in the current state's lengths, or seconds when fixed),
    /// entering it at `normalizedTime`; a duration of 0 enters it at once.
    void CrossFade(int state, float duration, bool fixedDuration, float normalizedTime);

    /// The layer's pose into `pose` (cleared first); pose.weight is how much of the layer is covered by
    /// states that have motion (0 for an empty state). Unit rotations where covered, for bones the mask lets
    /// through.
    void Sample(const BoneRotations& rest, PoseAccumulator& pose);
    /// The root motion of the last update (the root's own frame).
    const RootMotion& LastRootMotion() const { return m_rootMotion; }

    /// The state the layer plays (during a transition: the one being left).
    AnimatorStateInfo CurrentStateInfo() const { return InfoOf(m_current); }
    /// The state being entered during a transition (an empty info otherwise).
    AnimatorStateInfo NextStateInfo() const { return m_inTransition ? InfoOf(m_next) : AnimatorStateInfo{}; }
    /// Whether a fade between two states is under way.
    bool IsInTransition() const { return m_inTransition; }
    /// The bones the playing states drive (both states' during a transition); the layer's mask unless a
    /// state has its own.
    uint32_t ActiveMask() const {
        const uint32_t current = StateOf(m_current).boneMask;
        return m_inTransition ? current | StateOf(m_next).boneMask : current;
    }
    /// The controller layer being played.
    const AnimatorController::Layer& Definition() const { return *m_layer; }
    /// How much this layer overrides the ones below (0..1).
    float Weight() const { return m_weight; }
    /// Sets the weight, clamped to 0..1.
    void SetWeight(float weight) { m_weight = Mathf::Clamp01(weight); }

private:
    struct Playback {
        int state = 0;
        float normalizedTime = 0.0f;
        float previousNormalizedTime = 0.0f;
        float length = 1.0f;  ///< seconds of one play (weighted over a blend tree's clips)
        float speed = 1.0f;
        std::vector<float> weights;  ///< per blend-tree child
    };

    const AnimatorController::State& StateOf(const Playback& playback) const;
    void Enter(Playback& playback, int state, float normalizedTime);
    void Refresh(Playback& playback);
    void Advance(Playback& playback, float deltaTime);
    void AddRootMotion(const Playback& playback, float weight, PoseAccumulator& motion) const;
    void SamplePlayback(const Playback& playback, float weight, const BoneRotations& rest,
                        PoseAccumulator& pose) const;
    bool ExitTimeReached(const Playback& playback, float exitTime) const;
    bool TryTransitions(const std::vector<AnimatorController::Transition>& transitions,
                        const Playback* source);
    void BeginFade(int state, float seconds, float normalizedTime, TransitionInterruptionSource interruption);
    AnimatorStateInfo InfoOf(const Playback& playback) const;

    const AnimatorController::Layer* m_layer = nullptr;
    AnimatorParameters* m_parameters = nullptr;
    float m_weight = 1.0f;
    Playback m_current;
    Playback m_next;
    bool m_inTransition = false;
    float m_transitionProgress = 0.0f;  ///< 0..1
    float m_transitionSeconds = 0.0f;
    TransitionInterruptionSource m_interruption = TransitionInterruptionSource::None;
    bool m_sourceFrozen = false;  ///< the fade starts from m_frozen instead of the current state
    BoneRotations m_frozen;
    float m_frozenCoverage = 0.0f;
    BoneRotations m_lastPose;
    float m_lastCoverage = 0.0f;
    PoseAccumulator m_motion;
    RootMotion m_rootMotion;
};

}  // namespace sky
