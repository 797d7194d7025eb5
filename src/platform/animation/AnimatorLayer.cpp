/*
 * Plays one controller layer with two playback slots: the state being played and, during a fade,
 * the state being entered. Update moves both through time, blends their root motion, hands over a
 * finished fade and then looks for the next transition, while Sample turns the same slots into a
 * pose. The two are linked: Sample remembers its result, and a fade that cuts into another starts
 * from that remembered pose. Bind has to come first, because playback reads the layer and
 * parameters it stores and the weight buffers it sizes.
 */
#include "platform/animation/AnimatorLayer.h"

#include <cmath>
#include <span>
#include <utility>

namespace sky {

namespace {

/// Shortest play a state is given, so normalised time never divides by zero.
constexpr float kMinimumLength = 1e-4f;

float ClipTime(float normalizedTime, float length, bool loop) {
    return (loop ? Mathf::Repeat(normalizedTime, 1.0f) : Mathf::Clamp01(normalizedTime)) * length;
}

}  // namespace

// Only pointers to the layer and the parameters are kept, so both must stay alive and in place
// while the layer plays.
void AnimatorLayer::Bind(const AnimatorController::Layer& layer, AnimatorParameters& parameters) {
    m_layer = &layer;
    m_parameters = &parameters;
    m_weight = layer.weight;
    // Both buffers get room for the layer's largest blend tree now, so Refresh can fill them for
    // any state without allocating.
    m_current.weights.assign(layer.maxBlendChildren, 0.0f);
    m_next.weights.assign(layer.maxBlendChildren, 0.0f);
    m_inTransition = false;
    m_sourceFrozen = false;
    m_lastPose.fill(Quaternion::Identity());
    m_lastCoverage = 0.0f;
    m_rootMotion = {};
    Enter(m_current, layer.defaultState, 0.0f);
}

const AnimatorController::State& AnimatorLayer::StateOf(const Playback& playback) const {
    return m_layer->states[static_cast<size_t>(playback.state)];
}

// Previous and present time start out equal, so entering at an offset such as 0.3 doesn't count as
// having played the first 0.3 of the state.
void AnimatorLayer::Enter(Playback& playback, int state, float normalizedTime) {
    playback.state = state;
    playback.normalizedTime = normalizedTime;
    playback.previousNormalizedTime = normalizedTime;
    Refresh(playback);
}

// Recomputes what depends on parameters: the speed, the blend weights and the length.
// AddRootMotion and SamplePlayback reuse these weights instead of computing their own.
void AnimatorLayer::Refresh(Playback& playback) {
    const AnimatorController::State& state = StateOf(playback);
    playback.speed =
        state.speed * (state.speedParameter >= 0 ? m_parameters->GetFloat(state.speedParameter) : 1.0f);
    if (state.clip) {
        playback.length = state.clip->Length();
    } else if (state.blendTree) {
        const BlendTree& tree = *state.blendTree;
        // The buffer may be longer than this tree needs, so the tree sees only its first entries,
        // one per child.
        const std::span<float> weights(playback.weights.data(), tree.Children().size());
        const float y = tree.ParameterY() >= 0 ? m_parameters->GetFloat(tree.ParameterY()) : 0.0f;
        tree.ComputeWeights(m_parameters->GetFloat(tree.ParameterX()), y, weights);
        // A tree's length is the weighted mean of its clips' lengths: weights 0.25 and 0.75 on
        // clips of 1 s and 2 s give 1.75 s.
        playback.length = 0.0f;
        for (size_t i = 0; i < weights.size(); ++i)
            playback.length += weights[i] * tree.Children()[i].clip->Length();
    } else {
        playback.length = 1.0f;  // an empty state counts its time in seconds
    }
    playback.length = std::max(playback.length, kMinimumLength);
}

// Refresh runs first so that the step uses the present speed and length. For example, 0.1 s at
// speed 2 in a state 0.5 s long adds 0.4.
void AnimatorLayer::Advance(Playback& playback, float deltaTime) {
    Refresh(playback);
    playback.previousNormalizedTime = playback.normalizedTime;
    playback.normalizedTime += deltaTime * playback.speed / playback.length;
    // Looping time isn't wrapped here: it keeps counting plays, which ExitTimeReached and
    // AddRootMotion rely on to see a loop boundary being crossed.
    if (!StateOf(playback).loop)
        playback.normalizedTime = Mathf::Clamp01(playback.normalizedTime);
}

void AnimatorLayer::RefreshWeights() {
    Refresh(m_current);
    if (m_inTransition)
        Refresh(m_next);
}

void AnimatorLayer::Update(float deltaTime) {
    // Phase 1: time runs for the states being played and for the transition between them.
    Advance(m_current, deltaTime);
    if (m_inTransition) {
        Advance(m_next, deltaTime);
        // The absolute value lets a fade go on when time runs backwards. BeginFade lets only
        // positive durations get this far, so the division is defined.
        m_transitionProgress += std::fabs(deltaTime) / m_transitionSeconds;
    }
    // Phase 2: the root motion of that time, blended like the poses.
    m_motion.Clear();
    const float nextWeight = m_inTransition ? Mathf::Clamp01(m_transitionProgress) : 0.0f;
    // A frozen source is a still pose, so it adds no root motion even though m_current keeps
    // advancing.
    if (!m_sourceFrozen)
        AddRootMotion(m_current, 1.0f - nextWeight, m_motion);
    if (m_inTransition)
        AddRootMotion(m_next, nextWeight, m_motion);
    m_rootMotion = m_motion.FinishRootMotion();
    // Phase 3: a finished transition hands over; then the next transition may start.
    if (m_inTransition && m_transitionProgress >= 1.0f) {
        // The swap also exchanges the weight buffers, so the state just entered keeps its weights
        // and nothing is allocated.
        std::swap(m_current, m_next);
        m_inTransition = false;
        m_sourceFrozen = false;
    }
    // This tests the flag after the handover, so a new transition can start in the same update
    // that ends the previous one.
    if (!m_inTransition) {
        if (!TryTransitions(m_layer->anyStateTransitions, nullptr)) {
            TryTransitions(StateOf(m_current).transitions, &m_current);
        }
    } else if (m_interruption == TransitionInterruptionSource::Current) {
        TryTransitions(StateOf(m_current).transitions, &m_current);
    } else if (m_interruption == TransitionInterruptionSource::Next) {
        TryTransitions(StateOf(m_next).transitions, &m_next);
    }
}

bool AnimatorLayer::ExitTimeReached(const Playback& playback, float exitTime) const {
    if (!StateOf(playback).loop)
        return playback.normalizedTime >= exitTime;
    if (exitTime >= 1.0f)
        return playback.previousNormalizedTime < exitTime && playback.normalizedTime >= exitTime;
    // Below 1 the exit time comes round once in every loop.
    return std::floor(playback.normalizedTime - exitTime) >
           std::floor(playback.previousNormalizedTime - exitTime);
}

// Starts the first transition in list order that passes every check. A null source means the
// any-state list.
bool AnimatorLayer::TryTransitions(const std::vector<AnimatorController::Transition>& transitions,
                                   const Playback* source) {
    for (const AnimatorController::Transition& transition : transitions) {
        if (!source && transition.destination == m_current.state && !transition.canTransitionToSelf)
            continue;
        // A fade already heading for this state is left alone; otherwise conditions that stay true
        // would restart it in each update.
        if (m_inTransition && transition.destination == m_next.state)
            continue;
        if (transition.hasExitTime && !ExitTimeReached(*source, transition.exitTime))
            continue;
        if (!m_parameters->Allows(transition))
            continue;
        // Triggers are used up only once every check has passed, so a refused transition leaves
        // them set.
        m_parameters->ConsumeTriggers(transition);
        const Playback& leaving = source ? *source : m_current;
        // A relative duration counts plays of the state being left: 0.25 of a 2 s state at speed
        // 0.5 lasts 1 s. It must be worked out before BeginFade, which overwrites m_next, possibly
        // the very source measured here.
        const float seconds = transition.fixedDuration ? transition.duration
                                                       : transition.duration * leaving.length /
                                                             std::max(std::fabs(leaving.speed), 1e-3f);
        BeginFade(transition.destination, seconds, transition.offset, transition.interruptionSource);
        return true;
    }
    return false;
}

void AnimatorLayer::CrossFade(int state, float duration, bool fixedDuration, float normalizedTime) {
    const float seconds =
        fixedDuration ? duration : duration * m_current.length / std::max(std::fabs(m_current.speed), 1e-3f);
    // With no interruption source, the controller's transitions can't cut into this fade; another
    // CrossFade can.
    BeginFade(state, seconds, normalizedTime, TransitionInterruptionSource::None);
}

void AnimatorLayer::BeginFade(int state, float seconds, float normalizedTime,
                              TransitionInterruptionSource interruption) {
    if (seconds <= 0.0f) {
        Enter(m_current, state, normalizedTime);
        m_inTransition = false;
        m_sourceFrozen = false;
        return;
    }
    // Cutting into a fade: start the new one from the pose on screen, so nothing jumps.
    m_sourceFrozen = m_inTransition;
    if (m_sourceFrozen) {
        // A copy is needed because Sample goes on overwriting m_lastPose while the new fade runs.
        m_frozen = m_lastPose;
        m_frozenCoverage = m_lastCoverage;
    }
    Enter(m_next, state, normalizedTime);
    m_inTransition = true;
    m_transitionProgress = 0.0f;
    m_transitionSeconds = seconds;
    m_interruption = interruption;
}

void AnimatorLayer::AddRootMotion(const Playback& playback, float weight, PoseAccumulator& motion) const {
    if (weight <= 0.0f)
        return;
    const AnimatorController::State& state = StateOf(playback);
    // Each clip covers the same normalised interval in its own seconds: 0.9 to 1.1 is 1.8 s to 2.2
    // s in a 2 s clip.
    const auto add = [&](const AnimationClip& clip, float w) {
        const float length = clip.Length();
        motion.AddRootMotion(clip.RootMotionBetween(playback.previousNormalizedTime * length,
                                                    playback.normalizedTime * length, state.loop),
                             w);
    };
    if (state.clip) {
        add(*state.clip, weight);
    } else if (state.blendTree) {
        const auto& children = state.blendTree->Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (playback.weights[i] > 0.0f)
                add(*children[i].clip, weight * playback.weights[i]);
        }
    }
}

void AnimatorLayer::Sample(const BoneRotations& rest, PoseAccumulator& pose) {
    pose.Clear();
    const float nextWeight = m_inTransition ? Mathf::Clamp01(m_transitionProgress) : 0.0f;
    if (m_sourceFrozen) {
        // A frozen pose that covered only part of the layer keeps that share: coverage 0.8, a
        // quarter into the fade, weighs 0.6.
        const float w = (1.0f - nextWeight) * m_frozenCoverage;
        for (size_t i = 0; i < kHumanBoneCount; ++i)
            AccumulateRotation(pose.rotations[i], m_frozen[i], w, rest[i]);
        pose.weight += w;
    } else {
        SamplePlayback(m_current, 1.0f - nextWeight, rest, pose);
    }
    if (m_inTransition)
        SamplePlayback(m_next, nextWeight, rest, pose);
    // A weighted sum of rotations isn't of unit length. With no weight there is nothing to
    // normalise.
    if (pose.weight > 0.0f) {
        for (Quaternion& q : pose.rotations)
            q = q.Normalized();
    }
    m_lastPose = pose.rotations;
    m_lastCoverage = pose.weight;
}

// Blend-tree children share one normalised time, so clips of different lengths stay in step: at
// 0.5, clips of 1 s and 2 s are read at 0.5 s and 1 s. A state without motion adds no weight.
void AnimatorLayer::SamplePlayback(const Playback& playback, float weight, const BoneRotations& rest,
                                   PoseAccumulator& pose) const {
    if (weight <= 0.0f)
        return;
    const AnimatorController::State& state = StateOf(playback);
    if (state.clip) {
        state.clip->SamplePose(ClipTime(playback.normalizedTime, state.clip->Length(), state.loop), weight,
                               rest, pose);
    } else if (state.blendTree) {
        const auto& children = state.blendTree->Children();
        for (size_t i = 0; i < children.size(); ++i) {
            const float w = weight * playback.weights[i];
            if (w <= 0.0f)
                continue;
            const AnimationClip& clip = *children[i].clip;
            clip.SamplePose(ClipTime(playback.normalizedTime, clip.Length(), state.loop), w, rest, pose);
        }
    }
}

AnimatorStateInfo AnimatorLayer::InfoOf(const Playback& playback) const {
    const AnimatorController::State& state = StateOf(playback);
    return {state.nameHash,  state.fullPathHash, playback.normalizedTime,
            playback.length, playback.speed,     state.loop};
}

}  // namespace sky
