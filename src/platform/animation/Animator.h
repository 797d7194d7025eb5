#pragma once
// Plays an animator controller on a character: parameter values, per-layer state playback, the pose written
// to the bone objects (children of this object named after the bones, so hit boxes parented to hands and feet
// swing with the arms and legs), and root motion.
//
// The AnimationSystem updates it in the Animate phase (or in each fixed step in AnimatePhysics mode) while it
// is enabled on an active object; disabled, it holds its last pose. After each update the root motion of that
// update is offered to OnAnimatorMove of the other behaviours of this object; if none takes it (returns true)
// and applyRootMotion is on, the animator moves the object itself.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationFieldCodecs.h"
#include "platform/animation/AnimatorLayer.h"
#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

enum class AnimatorUpdateMode {
    Normal,          ///< once per frame, in the Animate phase, with the scaled frame time
    AnimatePhysics,  ///< in every fixed step, after FixedUpdate, with the step time
};

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<AnimatorUpdateMode, const char*> kValues[] = {
        {AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::AnimatePhysics, "AnimatePhysics"}};
};

class Animator final : public Behaviour {
    SKY_COMPONENT(Animator, Behaviour)

public:
    /// Content fields: "controller", "skeleton" (bones to create if missing), "applyRootMotion",
    /// "updateMode", "speed".
    static void Describe(TypeBuilder<Animator>& t);

    /// The hash by which parameters and states may be named in every call (hash once, use every frame).
    static int StringToHash(std::string_view name) { return HashAnimatorName(name); }

    /// The controller being played (null: the animator does nothing).
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_controller; }
    /// Plays another controller from its default states with its default parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Parameters. An unknown name or a parameter of another type logs a warning and changes nothing.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    /// Eases the parameter towards `value` (critically damped, smooth time `dampTime`) over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    void SetFloat(int hash, float value, float dampTime, float deltaTime);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    /// Sets a trigger: it stays set until a transition that tests it fires (and uses it up) or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    /// A bool's value, or whether a trigger is set.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;

    // States. layer −1 means the first layer that has the state; normalisedTime is where the state starts.
    /// Fades to the state over `normalizedDuration` lengths of the current state; 0 enters it at once (and
    /// the state info reports it straight away).
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTime = 0.0f) {
        CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTime);
    }
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTime = 0.0f);
    /// Fades to the state over `seconds`.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTime = 0.0f) {
        CrossFadeInFixedTime(StringToHash(state), seconds, layer, normalizedTime);
    }
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedTime = 0.0f);
    /// Enters the state at once.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);

    /// The state the layer plays (during a transition: the one being left).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being entered during a transition (an empty info otherwise).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// Whether the layer is fading between two states.
    bool IsInTransition(int layer) const;
    /// Number of layers of the controller.
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    /// The layer of this name, or −1.
    int GetLayerIndex(std::string_view name) const;
    /// The layer's weight (1 for the base layer, 0 for a layer that does not exist).
    float GetLayerWeight(int layer) const;
    /// How much a layer above the base one overrides the layers below it (0..1); the base layer is always 1.
    void SetLayerWeight(int layer, float weight);

    // Playback.
    /// Multiplies the playback rate of every layer (1 is normal; 0 holds the pose).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// Whether the animator moves its object by root motion no behaviour has taken.
    bool ApplyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    /// When the animator is updated (per frame or per fixed step).
    AnimatorUpdateMode UpdateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode);
    /// World-space displacement of the root in the last update.
    const Vector3& DeltaPosition() const { return m_deltaPosition; }
    /// World-space turn of the root in the last update (new rotation = DeltaRotation() × old rotation).
    const Quaternion& DeltaRotation() const { return m_deltaRotation; }
    /// Moves and turns this object by the last update's root motion.
    void ApplyBuiltinRootMotion();

    // Bones.
    /// The bone object (a descendant named after the bone), or null when the character has none.
    Transform* GetBoneTransform(HumanBone bone);
    /// Creates the bone objects this object lacks from its skeleton (the mannequin when none is set); false
    /// (with an error in the log) when the skeleton file cannot be read.
    bool BuildSkeletonObjects();
    /// Finds the bone objects again and takes their current rotations as the rest pose.
    void Rebind();

    /// One update of `deltaTime` seconds: playback, pose, root motion hand-over (the AnimationSystem calls
    /// it).
    void Evaluate(float deltaTime);

    void Awake() override;
    /// Poses the bones at once: an animator stepped with physics would otherwise show its rest pose until the
    /// first physics step, which a first frame shorter than a step does not reach.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindController();
    int ParameterIndex(int hash, AnimatorParameterType type, bool orTrigger = false) const;
    int ResolveLayer(int stateHash, int layer, int& state) const;
    void Fade(int stateHash, float duration, bool fixedDuration, int layer, float normalizedTime);
    void WritePose();
    void HandOverRootMotion(const RootMotion& motion);
    /// Logs a warning about a name hash unless the last warning was about the same one.
    void WarnOnce(int hash, std::string_view problem) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::shared_ptr<const Skeleton> m_skeleton;
    bool m_applyRootMotion = false;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    float m_speed = 1.0f;

    AnimatorParameters m_parameters;
    std::vector<AnimatorLayer> m_layers;
    bool m_bound = false;
    std::array<Ref<Transform>, kHumanBoneCount> m_bones;
    BoneRotations m_rest;
    PoseAccumulator m_base;
    PoseAccumulator m_overlay;
    Vector3 m_deltaPosition;
    Quaternion m_deltaRotation;
    bool m_registered = false;
    mutable int m_lastWarning = 0;  ///< the hash last warned about, so a call repeated every frame warns once
};

}  // namespace sky
